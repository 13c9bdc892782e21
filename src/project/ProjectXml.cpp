/*
 * Turns XML text into typed values and documents into bytes, and back. The attribute readers hand
 * the text to the parsers, which return nothing for unusable input, and the readers then
 * substitute the caller's default; Boolean and integer parsing fall back on the decimal parser.
 * Both save functions print through one writer that changes line ends, so a node saved alone has
 * the same layout as within its document. Two checks decide which ids and image keys may become
 * parts of file and entry names.
 */
#include "project/ProjectXml.h"

#include "foundation/core/GlobalTypes.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <sstream>

namespace ProjectXml {

QString Text(const pugi::xml_node& node)
{
    // pugixml gives the first text or CDATA child, so text after a nested element is not included.
    return QString::fromUtf8(node.text().get());
}

bool HasAttr(const pugi::xml_node& node, const char* name)
{
    // An attribute with an empty value still counts as present.
    return static_cast<bool>(node.attribute(name));
}

void SetText(pugi::xml_node node, const QString& value)
{
    // A reader turns CR LF and lone CR into LF; store the text the way it reads back.
    QString text = value;
    // CR LF goes first: replacing lone CR before it would turn one line end into two LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (pugi::xml_node child = node.first_child())
        node.remove_child(child);
    // Empty text leaves the element without children, which Text reads back as empty.
    if (!text.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

pugi::xml_node ForceChild(pugi::xml_node node, const char* name)
{
    return XmlForceChild(node, name);
}

void CopyNodeContent(pugi::xml_node target, const pugi::xml_node& source)
{
    // The target is emptied before copying, so source must be neither target nor a node inside it.
    XmlClearNode(target);
    for (pugi::xml_attribute attr : source.attributes())
        target.append_copy(attr);
    for (pugi::xml_node child : source.children())
        target.append_copy(child);
}

std::optional<bool> ParseBool(const QString& text)
{
    bool value = false;
    if (TryXmlTextToBool(text, value))
        return value;
    // Reached for text such as "0,0", which gives false; text that is no number ends as nullopt.
    if (const std::optional<double> number = ParseDecimal(text))
        return *number != 0.0;
    return std::nullopt;
}

bool ReadBool(const pugi::xml_node& node, const char* name, bool defaultValue)
{
    return ReadBool(node.attribute(name), defaultValue);
}

bool ReadBool(const pugi::xml_attribute& attr, bool defaultValue)
{
    if (!attr)
        return defaultValue;
    // Missing and unreadable values both give the default; HasAttr tells the first case apart.
    return ParseBool(QString::fromUtf8(attr.value())).value_or(defaultValue);
}

std::optional<double> ParseDecimal(const QString& text)
{
    // Infinities and NaN are no sizes or scales: project files reject them.
    double value = 0;
    if (!TryTextToFloat(text, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> ParseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Whole numbers are read directly because a double is exact only up to 2^53: 9007199254740993
    // would lose its last digit.
    const qint64 value = t.toLongLong(&ok);
    if (ok)
        return value;
    const std::optional<double> d = ParseDecimal(t);
    // The bound lies below the qint64 maximum of about 9.22e18, so the rounded value fits.
    if (!d || std::fabs(*d) > 9.0e18)
        return std::nullopt;
    // "2.5" gives 2 and "3.5" gives 4.
    return RoundHalfEven<qint64>(*d);
}

int ReadInt(const pugi::xml_node& node, const char* name, int defaultValue)
{
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        return defaultValue;
    const std::optional<qint64> value = ParseInteger(QString::fromUtf8(attr.value()));
    // A number outside int gives the default instead of wrapping: "3000000000" is treated like
    // unreadable text.
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return defaultValue;
    return static_cast<int>(*value);
}

double ReadDecimal(const pugi::xml_node& node, const char* name, double defaultValue)
{
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        return defaultValue;
    return ParseDecimal(QString::fromUtf8(attr.value())).value_or(defaultValue);
}

int CompareVersion(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

void LoadDocument(pugi::xml_document& doc, const QByteArray& bytes)
{
    QString error;
    if (!XmlLoadBounded(doc, bytes.constData(), static_cast<size_t>(bytes.size()), pugi::encoding_auto, &error))
        throw EFormatError(error);
}

namespace {
    // pugixml delivers its output in pieces. No state is carried between calls, since each LF is
    // replaced on its own. The byte array is held by reference and must outlive the writer.
    class TCrLfWriter : public pugi::xml_writer {
    public:
        explicit TCrLfWriter(QByteArray& out) : FOut(out) {}
        void write(const void* data, size_t size) override
        {
            // Whole runs between line ends: byte by byte, appending cost more than the
            // rest of writing a page.
            const char* p = static_cast<const char*>(data);
            const char* end = p + size;
            while (p < end) {
                const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                if (!lf) {
                    FOut.append(p, qsizetype(end - p));
                    break;
                }
                // The run may be empty, as between two successive LF.
                FOut.append(p, qsizetype(lf - p)).append("\r\n", 2);
                p = lf + 1;
            }
        }

    private:
        QByteArray& FOut;
    };
} // namespace

QByteArray SaveDocument(const pugi::xml_document& doc, bool withBom, const pugi::xml_node& except)
{
    QByteArray out;
    if (withBom)
        out.append("\xEF\xBB\xBF");
    out.append("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    TCrLfWriter writer(out);
    for (pugi::xml_node child : doc.children()) {
        // The declaration is already written above, so the document's own would be a second one.
        // The default except is a null node, which equals no child.
        if (child.type() == pugi::node_declaration || child == except)
            continue;
        child.print(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    }
    return out;
}

QByteArray SaveNode(const pugi::xml_node& node, unsigned depth)
{
    QByteArray out;
    TCrLfWriter writer(out);
    // The depth sets only the indentation: at depth 2 the node starts after four spaces. No
    // declaration or byte-order mark is written.
    node.print(writer, "  ", pugi::format_indent, pugi::encoding_utf8, depth);
    return out;
}

bool IsValidItemID(const QString& id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (const QChar c : id) {
        const ushort u = c.unicode();
        // Explicit ASCII ranges, because ReadThumb narrows each character of an id to one byte.
        // Without "/" and "." an id cannot change the folder of a path built from it.
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool IsValidImageKey(const QString& key)
{
    // Anchored, so the whole key must match. A file without a suffix makes ImageKeyOfFile try its
    // MD5 followed by a bare "."; that fails here, and the MD5 alone becomes the key.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9{}_\\-]+(\\.[A-Za-z0-9]{1,10})?")));
    return pattern.match(key).hasMatch();
}

std::vector<pugi::xml_node> Descendants(const pugi::xml_node& ANode, const char* AName)
{
    // Names are compared with letter case: "URL" does not find "url".
    return Descendants(ANode, [AName](const pugi::xml_node& N) { return std::strcmp(N.name(), AName) == 0; });
}

} // namespace ProjectXml
