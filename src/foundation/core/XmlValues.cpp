/*
 * Turns values into the text that XML attributes and elements hold and back again, and wraps the
 * pugixml edits, printing and parsing that go with it. The bool, integer and colour readers for
 * UTF-8 bytes try the common spellings in place and hand anything else to the QString readers, so
 * a shortcut must give the value the QString reader would give. The TryXml readers write their
 * output only when they return true, and the attribute readers turn a failure into the caller's
 * default. Rectangles and points are cut at separators and narrowed to single precision.
 * XmlLoadBounded joins the parse to a depth walk and empties the document when either fails.
 */
#include "foundation/core/XmlValues.h"

#include <QByteArrayAlgorithms>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <sstream>
#include <system_error>
#include <type_traits>

#include "foundation/core/GlobalTypes.h"
#include "foundation/core/VantException.h"

QString XmlBoolText(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

bool TryXmlTextToBool(const QString& AText, bool& AValue)
{
    const QString t = AText.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        AValue = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        AValue = false;
        return true;
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, 10);
    // Any non-zero number counts as true, so "2" and "-1" do too; a number beyond 64 bits fails
    // and leaves AValue as it was.
    if (ok)
        AValue = n != 0;
    return ok;
}

bool TryXmlTextToInt(const QString& AText, int& AValue)
{
    bool ok = false;
    const int n = AText.trimmed().toInt(&ok, 10);
    if (ok)
        AValue = n;
    return ok;
}

bool TryXmlTextToFloat(const QString& AText, float& AValue)
{
    double d = 0;
    if (!TryTextToFloat(AText, d))
        return false;
    // The text is parsed in double and rounded to single once, here, so the value is the nearest
    // float to that double.
    AValue = static_cast<float>(d);
    return true;
}

QString XmlAttrText(const pugi::xml_attribute& AAttr)
{
    // Most attributes read are empty or missing: their text is made once.
    static const QString empty = QString::fromUtf8("");
    // pugixml gives "" for a null attribute, never a null pointer, so the first byte can be read
    // without a check.
    const char* text = AAttr.value();
    return *text ? QString::fromUtf8(text) : empty;
}

QString XmlAttrText(const pugi::xml_attribute& AAttr, const QString& AKnown)
{
    const char* text = AAttr.value();
    const char16_t* chars = QStringView(AKnown).utf16();
    const qsizetype size = AKnown.size();
    qsizetype i = 0;
    // A byte of text is read only after all earlier ones matched non-NUL characters, so the walk
    // can't run past the terminator. A NUL or non-ASCII character in AKnown stops it early, which
    // leaves i below size.
    while (i < size && chars[i] != 0 && chars[i] < 0x80 && text[i] == char(chars[i]))
        ++i;
    // The terminator test refuses a longer value: with AKnown "abc", the text "abcd" matches three
    // characters but has 'd' at index 3. An empty AKnown goes to the other overload, which has its
    // own shared empty text.
    return size > 0 && i == size && text[size] == '\0' ? AKnown : XmlAttrText(AAttr);
}

namespace {

// The values files hold almost always, read straight from the bytes; anything else goes
// the general way (blanks, signs, other spellings). AValue is set only on true.
bool TryPlainXmlBool(const char* AText, bool& AValue)
{
    // "True" and "False", as written, are told apart by their first character and
    // compared in place (each comparison stops at the first character that differs).
    if (AText[0] == 'T' && AText[1] == 'r' && AText[2] == 'u' && AText[3] == 'e' && AText[4] == '\0')
        AValue = true;
    else if (AText[0] == 'F' && AText[1] == 'a' && AText[2] == 'l' && AText[3] == 's' && AText[4] == 'e' &&
             AText[5] == '\0')
        AValue = false;
    else if (qstricmp(AText, "true") == 0)
        AValue = true;
    else if (qstricmp(AText, "false") == 0)
        AValue = false;
    else
        return false;
    return true;
}

// An optional "-" and decimal digits, in range.
template <typename TInt>
bool TryPlainXmlInteger(const char* AText, TInt& AValue)
{
    // The leading "-" and the negation of digits below need a signed type.
    static_assert(std::is_signed_v<TInt>);
    // Up to digits10 digits, the numbers files mostly hold, are read at once: no value of
    // that many digits is out of range.
    const bool negative = *AText == '-';
    const char* c = negative ? AText + 1 : AText;
    TInt digits = 0;
    int count = 0;
    // For int, digits10 is 9, so at most 999999999 is gathered and the multiplication can't
    // overflow; for qint64 the limit is 18 digits.
    for (; *c >= '0' && *c <= '9' && count < std::numeric_limits<TInt>::digits10; ++c, ++count)
        digits = digits * 10 + (*c - '0');
    // A longer number stops the loop with a digit still under c: "2147483647" has ten, so it goes
    // on to from_chars, which checks the range. A lone "-" has count 0 and is refused further
    // down.
    if (*c == '\0' && count > 0) {
        AValue = negative ? -digits : digits;
        return true;
    }
    const char* end = AText + std::strlen(AText);
    // Empty text, a leading blank and a leading "+" are turned away here; the callers then try the
    // general reader, which trims blanks.
    if (AText == end || !(std::isdigit(static_cast<unsigned char>(*AText)) || *AText == '-'))
        return false;
    TInt value = 0;
    const std::from_chars_result result = std::from_chars(AText, end, value);
    // The whole text must be used up: "12 " stops at the blank and is left to the general reader.
    // Parsing into a local keeps AValue untouched on failure.
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    AValue = value;
    return true;
}

} // namespace

bool TryXmlUtf8ToBool(const char* AText, bool& AValue)
{
    return TryPlainXmlBool(AText, AValue) || TryXmlTextToBool(QString::fromUtf8(AText), AValue);
}

bool TryXmlUtf8ToInt(const char* AText, int& AValue)
{
    // A number out of range, such as "2147483648", fails in both readers, so the second try costs
    // time but never changes that result.
    return TryPlainXmlInteger(AText, AValue) || TryXmlTextToInt(QString::fromUtf8(AText), AValue);
}

bool TryXmlUtf8ToFloat(const char* AText, float& AValue)
{
    double d = 0;
    if (!TryUtf8ToFloat(AText, qsizetype(std::strlen(AText)), d))
        return false;
    AValue = static_cast<float>(d);
    return true;
}

bool TryXmlUtf8ToColor(const char* AText, quint32& AValue)
{
    // A 64-bit integer as the general path reads it first (toLongLong).
    qint64 n = 0;
    if (TryPlainXmlInteger(AText, n)) {
        // The low 32 bits are kept whatever the sign: "-1" gives 4294967295, and "4294967296"
        // gives 0.
        AValue = static_cast<quint32>(static_cast<quint64>(n) & 0xFFFFFFFFu);
        return true;
    }
    // Reached for blanks around the number and for values above the signed 64-bit range, which the
    // other reader takes as unsigned.
    return TryXmlTextToColor(QString::fromUtf8(AText), AValue);
}

// An empty text (a missing attribute's is "") reads as the default in each of these: it is
// told by its first byte, without asking the handle whether it is null.
bool XmlAttrBool(const pugi::xml_attribute& AAttr, bool ADefault)
{
    bool v = ADefault;
    const char* text = AAttr.value();
    // Text that is present but doesn't parse gives the default as well, so a caller can't tell it
    // from a missing attribute.
    return *text && TryXmlUtf8ToBool(text, v) ? v : ADefault;
}

int XmlAttrInt(const pugi::xml_attribute& AAttr, int ADefault)
{
    int v = ADefault;
    const char* text = AAttr.value();
    return *text && TryXmlUtf8ToInt(text, v) ? v : ADefault;
}

float XmlAttrFloat(const pugi::xml_attribute& AAttr, float ADefault)
{
    float v = ADefault;
    const char* text = AAttr.value();
    return *text && TryXmlUtf8ToFloat(text, v) ? v : ADefault;
}

quint32 XmlAttrColor(const pugi::xml_attribute& AAttr, quint32 ADefault)
{
    quint32 value = ADefault;
    const char* text = AAttr.value();
    return *text && TryXmlUtf8ToColor(text, value) ? value : ADefault;
}

std::optional<qint64> XmlElementInteger(const pugi::xml_node& AElement)
{
    // Only a missing element gives nothing. One that is present but empty or blank goes on to the
    // conversion, fails there and throws.
    if (!AElement)
        return std::nullopt;
    bool ok = false;
    const QString text = QString::fromUtf8(AElement.text().get()).trimmed();
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw EFormatError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

void XmlAddAttr(pugi::xml_node ANode, const char* AName, const QString& AValue)
{
    // No search is made for an existing attribute of that name, so calling this twice writes it
    // twice; XmlSetAttr is the one that replaces. The temporary byte array lives until set_value
    // has returned.
    ANode.append_attribute(AName).set_value(AValue.toUtf8().constData());
}

// Text must be passed as a QString: a plain string literal would convert to bool sooner than to
// QString, pick this overload and be written as "True".
void XmlAddAttr(pugi::xml_node ANode, const char* AName, bool AValue)
{
    XmlAddAttr(ANode, AName, XmlBoolText(AValue));
}

void XmlAddAttr(pugi::xml_node ANode, const char* AName, int AValue)
{
    XmlAddAttr(ANode, AName, QString::number(AValue));
}

void XmlAddColorAttr(pugi::xml_node ANode, const char* AName, quint32 AValue)
{
    // Formatted as unsigned before it is passed on: through the int overload 0xFFFFFFFF would come
    // out as -1 instead of 4294967295.
    XmlAddAttr(ANode, AName, QString::number(AValue));
}

void XmlSetAttr(pugi::xml_node ANode, const char* AName, const QString& AValue)
{
    pugi::xml_attribute attr = ANode.attribute(AName);
    if (!attr)
        attr = ANode.append_attribute(AName);
    attr.set_value(AValue.toUtf8().constData());
}

bool XmlTextHolds(const char* AStored, const QString& AValue)
{
    const char16_t* chars = QStringView(AValue).utf16();
    const qsizetype size = AValue.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        // The whole value is compared again in UTF-8, not just the rest. strcmp stops at the first
        // NUL, which is also where set_value stops reading the text it is given.
        if (c == 0 || c >= 0x80)
            return std::strcmp(AStored, AValue.toUtf8().constData()) == 0;
        // A shorter stored text ends here, because its terminator differs from the non-NUL c;
        // nothing after it is read.
        if (AStored[i] != char(c))
            return false;
    }
    // Refuses a stored text that merely starts with AValue; an empty AValue matches only an empty
    // stored text.
    return AStored[size] == '\0';
}

void XmlClearNode(pugi::xml_node ANode)
{
    // The first attribute is fetched anew each round, since removing it makes the old handle
    // useless. The node itself stays where it is in its parent.
    while (ANode.first_attribute())
        ANode.remove_attribute(ANode.first_attribute());
    while (ANode.first_child())
        ANode.remove_child(ANode.first_child());
}

pugi::xml_node XmlForceChild(pugi::xml_node ANode, const char* AName)
{
    pugi::xml_node child = ANode.child(AName);
    if (!child)
        child = ANode.append_child(AName);
    return child;
}

pugi::xml_node XmlSetChildText(pugi::xml_node ANode, const char* AName, const QString& AText)
{
    pugi::xml_node child = XmlForceChild(ANode, AName);
    // text() stands for the child's first text node, and set() adds one when there is none, so a
    // new and an existing child take the same path.
    child.text().set(AText.toUtf8().constData());
    return child;
}

QString XmlChildText(const pugi::xml_node& ANode, const char* AName)
{
    // pugixml's null handles can be chained: a missing child gives a null node, whose text is "".
    return QString::fromUtf8(ANode.child(AName).text().get());
}

QString XmlNodeText(const pugi::xml_node& ANode)
{
    std::ostringstream out;
    // The encoding is fixed to UTF-8 because fromStdString below decodes the bytes as UTF-8.
    ANode.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

namespace {

// Stops a pugixml traversal at the first node that lies too deep; pugixml keeps the depth count
// itself.
class TXmlDepthWalker : public pugi::xml_tree_walker {
public:
    explicit TXmlDepthWalker(int AMaxDepth) : FMaxDepth(AMaxDepth) {}
    // Returning false ends the whole traversal, not just this branch. With a limit of 2, depths 0
    // and 1 pass and a node at depth 2 stops the walk.
    bool for_each(pugi::xml_node&) override { return depth() < FMaxDepth; }

private:
    int FMaxDepth;
};

} // namespace

bool XmlDepthWithin(const pugi::xml_node& ANode, int AMaxDepth)
{
    // The walker counts the children of ANode as depth 0.
    TXmlDepthWalker walker(AMaxDepth);
    pugi::xml_node node = ANode; // a handle: traverse is not const
    // The result is false as soon as for_each has refused a node; a node without children gives
    // true.
    return node.traverse(walker);
}

bool XmlLoadBounded(pugi::xml_document& ADoc, const void* AData, size_t ASize, pugi::xml_encoding AEncoding,
                    QString* AError)
{
    // Whatever ADoc held before is discarded. With parse_default, comments, processing
    // instructions, the XML declaration and whitespace-only text are not kept in the tree.
    const pugi::xml_parse_result result = ADoc.load_buffer(AData, ASize, pugi::parse_default, AEncoding);
    if (!result) {
        if (AError)
            *AError = QStringLiteral("XML error at offset %1: %2")
                          .arg(result.offset)
                          .arg(QString::fromUtf8(result.description()));
        // pugixml leaves the nodes read before the error in the document, so it has to be emptied
        // here.
        ADoc.reset();
        return false;
    }
    // The check comes after the parse because it needs the finished tree; it must stay ahead of
    // any caller's recursive walk.
    if (!XmlDepthWithin(ADoc, KMaxXmlDepth)) {
        if (AError)
            *AError = QStringLiteral("XML nests deeper than %1 levels").arg(KMaxXmlDepth);
        ADoc.reset();
        return false;
    }
    return true;
}

QString XmlSingleText(float AValue)
{
    // Widening to double is exact, so the text shows the float's own value, and reading it back
    // and narrowing it gives the same float.
    return FormatFloat15(static_cast<double>(AValue));
}

bool TryXmlTextToColor(const QString& AText, quint32& AValue)
{
    QVariant v;
    if (!TryXmlTextToVariant(AText, VarTypeInt64, v))
        return false;
    // The variant holds either a signed or an unsigned 64-bit integer; as unsigned, -1 is all
    // ones, so its low half is 4294967295, just as TryXmlUtf8ToColor computes it.
    AValue = static_cast<quint32>(v.toULongLong() & 0xFFFFFFFFu);
    return true;
}

bool EnumValueFromNameNoCase(const QMetaEnum& AEnum, const QString& AName, int& AValue)
{
    for (int i = 0; i < AEnum.keyCount(); ++i) {
        // Keys are tried in the enumeration's order, so the first of several that match in any
        // case wins.
        if (AName.compare(QLatin1String(AEnum.key(i)), Qt::CaseInsensitive) == 0) {
            AValue = AEnum.value(i);
            return true;
        }
    }
    return false;
}

bool EnumValueFromXmlText(const QMetaEnum& AEnum, const char* AText, int& AValue)
{
    // Value names are ASCII: an ASCII text compares byte by byte, anything else the
    // general way.
    for (const char* c = AText; *c; ++c) {
        // Unicode case folding can match a non-ASCII character with an ASCII letter (the Kelvin
        // sign U+212A folds to "k"), which a comparison of bytes would miss.
        if (static_cast<unsigned char>(*c) >= 0x80)
            return EnumValueFromNameNoCase(AEnum, QString::fromUtf8(AText), AValue);
    }
    // qstricmp folds ASCII letters only; names whose first letters differ that way are not
    // compared further, and the spelling written (the name itself) is tried first.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const char first = lower(*AText);
    const int count = AEnum.keyCount();
    for (int i = 0; i < count; ++i) {
        const char* key = AEnum.key(i);
        // Both comparisons are made on one key before the next is looked at. Of two keys that
        // differ in case only, the earlier one wins even when the later is the exact spelling, as
        // in EnumValueFromNameNoCase.
        if (lower(*key) == first && (std::strcmp(AText, key) == 0 || qstricmp(AText, key) == 0)) {
            AValue = AEnum.value(i);
            return true;
        }
    }
    return false;
}

QString RectToCoordsText(const QRectF& ARect)
{
    // Narrowed to single before formatting, so the text holds the value that reading it back will
    // give.
    auto num = [](qreal v) { return XmlSingleText(static_cast<float>(v)); };
    return QLatin1Char('(') + num(ARect.left()) + QLatin1Char(',') + num(ARect.top()) + QLatin1Char(',') +
        num(ARect.right()) + QLatin1Char(',') + num(ARect.bottom()) + QLatin1Char(')');
}

QRectF CoordsTextToRect(const QString& AText)
{
    // The pieces between the separators ",", "(" and ")"; the numbers are pieces 1 to 4.
    QStringView pieces[5];
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= AText.size() && count < 5; ++i) {
        // The end of the text counts as a separator, which is why i runs up to size; that test
        // must come first, as there is no character at that index.
        if (i == AText.size() || AText[i] == QLatin1Char(',') || AText[i] == QLatin1Char('(') ||
            AText[i] == QLatin1Char(')')) {
            // "(0,0,120,40)" gives "", "0", "0", "120" and "40", the last one cut at ")". Five
            // pieces end the loop, so later text is ignored.
            pieces[count++] = QStringView(AText).mid(start, i - start);
            start = i + 1;
        }
    }
    // Areas hold single-precision values: each number is rounded to single on reading.
    float v[4];
    for (int i = 0; i < 4; ++i) {
        double d = 0;
        if (i + 1 >= count || !TryTextToFloat(pieces[i + 1], d))
            return QRectF();
        v[i] = static_cast<float>(d);
    }
    QRectF r;
    // setCoords takes the right and bottom edges, while the QRectF constructor would take the four
    // numbers as left, top, width and height.
    r.setCoords(v[0], v[1], v[2], v[3]);
    return r;
}

QString PointToCoordsText(const QPointF& APoint)
{
    return QLatin1Char('(') + XmlSingleText(static_cast<float>(APoint.x())) + QLatin1Char(',') +
        XmlSingleText(static_cast<float>(APoint.y())) + QLatin1Char(')');
}

QPointF CoordsTextToPoint(const QString& AText)
{
    QStringView pieces[3];
    int count = 0;
    qsizetype start = 0;
    // ",30,10" is cut into "", "30" and, at the end of the text, "10", which gives the point (30,
    // 10).
    for (qsizetype i = 0; i <= AText.size() && count < 3; ++i) {
        if (i == AText.size() || AText[i] == QLatin1Char(',') || AText[i] == QLatin1Char('(') ||
            AText[i] == QLatin1Char(')')) {
            pieces[count++] = QStringView(AText).mid(start, i - start);
            start = i + 1;
        }
    }
    double v[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // A missing or unreadable y drops a good x as well: the result is (0, 0), never half a
        // point.
        if (i + 1 >= count || !TryTextToFloat(pieces[i + 1], v[i]))
            return QPointF();
    }
    return QPointF(static_cast<float>(v[0]), static_cast<float>(v[1]));
}

namespace {

// An integer of up to nine digits without leading zeros ("0", "-12"), as areas mostly hold:
// exact in a double, the value TryUtf8ToFloat reads. False for anything else.
bool TryPlainCoordInteger(const char* AText, qsizetype ALength, double& AValue)
{
    const bool negative = ALength > 0 && AText[0] == '-';
    const qsizetype first = negative ? 1 : 0;
    const qsizetype digits = ALength - first;
    // Nine digits make at most 999999999, which fits an int. The length is tested first, so
    // AText[first] isn't read for an empty piece or a lone "-".
    if (digits < 1 || digits > 9 || (AText[first] == '0' && digits > 1))
        return false;
    int value = 0;
    for (qsizetype i = first; i < ALength; ++i) {
        if (AText[i] < '0' || AText[i] > '9')
            return false;
        value = value * 10 + (AText[i] - '0');
    }
    // Negated after the conversion to double, so that "-0" keeps its sign as -0.0; an int has no
    // negative zero.
    AValue = negative ? -double(value) : double(value);
    return true;
}

// "(x,y,r,b)" of integers as TryPlainCoordInteger reads them, the fourth ended by any
// separator or the end (what follows is not read): read without splitting the text
// first. False for anything else.
bool TryPlainCoords(const char* AText, float (&AValues)[4])
{
    if (*AText != '(')
        return false;
    const char* c = AText + 1;
    for (int i = 0; i < 4; ++i) {
        // Read as TryPlainCoordInteger reads it, in the same pass as the text is walked.
        const bool negative = *c == '-';
        c += negative ? 1 : 0;
        const char* first = c;
        // Unsigned: a value of too many digits wraps around before it is refused.
        unsigned value = 0;
        for (; *c >= '0' && *c <= '9'; ++c)
            value = value * 10 + unsigned(*c - '0');
        // No digits, more than nine, or a leading zero as in "007" all go to the general way, as
        // does "1.5", which fails the separator test below.
        if (c == first || c - first > 9 || (*first == '0' && c - first > 1))
            return false;
        // The first three numbers must end at a comma; the fourth may end at any separator or at
        // the terminator.
        if (i < 3 ? *c != ',' : !(*c == ')' || *c == ',' || *c == '(' || *c == '\0'))
            return false;
        // After the fourth number this may step past the terminator, but the loop is over by then
        // and c isn't read again.
        ++c;
        // A refusal at a later number leaves the earlier entries filled, so AValues counts only
        // when the result is true.
        AValues[i] = static_cast<float>(negative ? -double(value) : double(value));
    }
    return true;
}

} // namespace

QRectF CoordsUtf8ToRect(const char* AText)
{
    if (float plain[4]; TryPlainCoords(AText, plain)) {
        QRectF r;
        r.setCoords(plain[0], plain[1], plain[2], plain[3]);
        return r;
    }
    // As CoordsTextToRect: an ASCII text has the same characters as its bytes.
    const char* pieces[5];
    qsizetype lengths[5];
    int count = 0;
    const char* start = AText;
    for (const char* c = AText; count < 5; ++c) {
        // Only bytes up to the end of the fifth piece are looked at. A non-ASCII one among them
        // sends the whole text to the QString reader, which starts again from the beginning.
        if (static_cast<unsigned char>(*c) >= 0x80)
            return CoordsTextToRect(QString::fromUtf8(AText));
        if (*c == '\0' || *c == ',' || *c == '(' || *c == ')') {
            pieces[count] = start;
            // The pieces point into AText and have no terminator of their own, so each needs its
            // length.
            lengths[count++] = c - start;
            start = c + 1;
            // Leaving here keeps c from moving beyond the terminator when the text has fewer than
            // five pieces.
            if (*c == '\0')
                break;
        }
    }
    float v[4];
    for (int i = 0; i < 4; ++i) {
        double d = 0;
        if (i + 1 >= count ||
            !(TryPlainCoordInteger(pieces[i + 1], lengths[i + 1], d) ||
              TryUtf8ToFloat(pieces[i + 1], lengths[i + 1], d)))
            return QRectF();
        v[i] = static_cast<float>(d);
    }
    QRectF r;
    r.setCoords(v[0], v[1], v[2], v[3]);
    return r;
}

int InteractiveVarTypeCode(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::Bool:
        return VarTypeBoolean;
    case QMetaType::Float:
    case QMetaType::Double:
        return VarTypeDouble;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return VarTypeInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // The long types always get the 64-bit code, even on platforms where long has 32 bits.
    case QMetaType::Long:
    case QMetaType::ULong:
        return VarTypeInt64;
    default:
        // An invalid variant ends up here too; VarTypeNone is never returned.
        return VarTypeString;
    }
}

QString VariantToXmlText(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::Bool:
        return XmlBoolText(AValue.toBool());
    case QMetaType::Float:
    case QMetaType::Double:
        return FormatFloat15(AValue.toDouble());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // The character types are written as numbers, so a char holding 'A' becomes "65".
        return QString::number(AValue.toLongLong());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Kept apart from the signed types: an unsigned value above 9223372036854775807 would turn
        // negative on its way through toLongLong.
        return QString::number(AValue.toULongLong());
    default:
        return AValue.isNull() ? QString() : AValue.toString();
    }
}

bool TryXmlTextToVariant(const QString& AText, int AVarType, QVariant& AValue)
{
    switch (AVarType) {
    case VarTypeBoolean: {
        bool b = false;
        if (!TryXmlTextToBool(AText, b))
            return false;
        AValue = b;
        return true;
    }
    case VarTypeDouble: {
        double d = 0;
        if (!TryTextToFloat(AText, d))
            return false;
        AValue = d;
        return true;
    }
    case VarTypeInteger: {
        int n = 0;
        if (!TryXmlTextToInt(AText, n))
            return false;
        AValue = n;
        return true;
    }
    case VarTypeInt64: {
        bool ok = false;
        const qlonglong n = AText.trimmed().toLongLong(&ok, 10);
        // Signed is tried first, so any number that fits is stored as qlonglong, negative ones
        // included.
        if (ok) {
            AValue = n;
            return true;
        }
        // Succeeds only for 9223372036854775808 to 18446744073709551615, as smaller values have
        // returned already; the variant then holds a qulonglong.
        const qulonglong u = AText.trimmed().toULongLong(&ok, 10);
        if (ok)
            AValue = u;
        return ok;
    }
    default:
        // VarTypeNone, VarTypeString and unknown codes all land here and can't fail; the text is
        // kept with its blanks.
        AValue = AText;
        return true;
    }
}
