/*
 * Reads, edits and writes JSON documents with member names matched ignoring ASCII case. Incoming
 * bytes pass through DecodeFileText, DropTrailingCommas and the parser, whose events
 * TDocumentBuilder turns into a tree. Lookups and edits rest on JsonFind, the JsonAs functions
 * convert one value or give nullopt, and the JsonRead functions replace that with zero, false or
 * empty text. Pointers and references handed out here hold until the document changes shape.
 */
#include "foundation/settings/JsonUtils.h"

#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"

#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Drops each comma that stands (after white space) before a closing bracket or brace,
// outside strings. The text is otherwise left to the parser.
std::string DropTrailingCommas(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // Copies the escaped character along with its backslash, so that \" does not end the
            // string.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n'))
                ++j;
            // Skips just the comma; the white space after it is copied as usual. "[1, 2, ]"
            // becomes "[1, 2 ]", while "[1,,]" becomes "[1,]" and is still refused by the parser.
            if (j < text.size() && (text[j] == '}' || text[j] == ']'))
                continue;
        }
        out += c;
    }
    return out;
}

// Builds the document from parser events, merging members whose names match ignoring case.
class TDocumentBuilder {
public:
    using number_integer_t = TJson::number_integer_t;
    using number_unsigned_t = TJson::number_unsigned_t;
    using number_float_t = TJson::number_float_t;
    using string_t = TJson::string_t;
    using binary_t = TJson::binary_t;

    explicit TDocumentBuilder(TJson& root) : FRoot(root) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
    bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Put(TJson::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t)
    {
        // Put returns the container's final place in the tree, and later events fill it there.
        // Only the innermost open container grows, so the pointers to its ancestors on the stack
        // stay valid.
        FStack.push_back(Put(TJson::object()));
        return true;
    }
    bool key(string_t& name)
    {
        TJson& object = *FStack.back();
        // The first spelling is kept: {"Name":1,"name":2} ends as {"Name":2}. An object under a
        // repeated name replaces the earlier one whole; their members are not combined.
        TJson* existing = JsonFind(object, name);
        // A repeated name: the later value goes into the first member.
        FTarget = existing ? existing : &object[name];
        return true;
    }
    bool end_object()
    {
        FStack.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        FStack.push_back(Put(TJson::array()));
        return true;
    }
    bool end_array()
    {
        FStack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        // Returning false stops the parser; ParseJsonText raises the kept message afterwards.
        FError = e.what();
        return false;
    }

    const std::string& Error() const { return FError; }

private:
    // Stores a value where the parser stands: as the root when nothing is open, at the end of an
    // open array, or in the member that the last key event chose. FTarget may point into a child
    // already closed, but in an object the next key event sets it again before a value arrives.
    TJson* Put(TJson value)
    {
        if (FStack.empty()) {
            FRoot = std::move(value);
            return &FRoot;
        }
        TJson& parent = *FStack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *FTarget = std::move(value);
        return FTarget;
    }

    TJson& FRoot;
    std::vector<TJson*> FStack;
    TJson* FTarget = nullptr;
    std::string FError;
};

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Accepts a decimal comma as well as a point: " 12,5 " gives 12.5. A comma is not a thousands
// separator, so "1,234" gives 1.234 and "1,234.5" is refused for its two points.
std::optional<double> ParseNumberText(QString text)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The member as a value of the kind, created empty when missing or of another kind.
TJson& MemberOfKind(TJson& object, std::string_view name, TJson::value_t kind)
{
    // The library's access by name throws on an array or a scalar, so such a parent is replaced by
    // an empty object and its old content is lost.
    if (!object.is_object())
        object = TJson::object();
    TJson* member = JsonFind(object, name);
    if (!member)
        member = &object[std::string(name)];
    // A member just added is null, so this also gives it its kind. An existing value of another
    // kind is discarded: a section stored as 5 becomes {}.
    if (member->type() != kind)
        *member = TJson(kind);
    return *member;
}

} // namespace

TJson ParseJsonText(std::string_view Utf8)
{
    const std::string text = DropTrailingCommas(Utf8);
    TJson root;
    TDocumentBuilder builder(root);
    bool ok = false;
    try {
        // Errors come either as a false result with the builder's message or as a library
        // exception; both leave here as EFormatError.
        ok = TJson::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        throw EFormatError(QString::fromUtf8(e.what()));
    }
    if (!ok)
        throw EFormatError(QString::fromStdString(builder.Error()));
    return root;
}

// Empty bytes fail as a parse error and a valid "[1]" fails the object test, so a caller that gets
// a document can address members at once.
TJson ParseJsonFile(const QByteArray& Bytes)
{
    const QByteArray utf8 = DecodeFileText(Bytes).toUtf8();
    TJson doc = ParseJsonText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    if (!doc.is_object())
        throw EFormatError(QStringLiteral("JSON document is not an object."));
    return doc;
}

QByteArray JsonToFileText(const TJson& Document)
{
    // Line breaks inside strings are escaped, so every "\n" of the output is formatting.
    const std::string text = Document.dump(2, ' ', false, TJson::error_handler_t::replace);
    QByteArray out;
    // The extra sixteenth is a guess at the room for added carriage returns; append grows the
    // buffer if it falls short.
    out.reserve(static_cast<qsizetype>(text.size() + text.size() / 16));
    for (char c : text) {
        if (c == '\n')
            out.append('\r');
        out.append(c);
    }
    return out;
}

// The byte order mark picks the encoding and is cut off before decoding; bytes without one are
// read as UTF-8.
QString DecodeFileText(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(Bytes.mid(2));
    }
    if (Bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(Bytes.mid(2));
    }
    return QString::fromUtf8(Bytes);
}

// Folds A to Z alone, independent of locale. Other UTF-8 bytes must be identical, so "É" and "é"
// are different names.
bool JsonSameName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (LowerAscii(A[i]) != LowerAscii(B[i]))
            return false;
    return true;
}

TJson* JsonFind(TJson& Object, std::string_view Name)
{
    if (!Object.is_object())
        return nullptr;
    // A linear scan, since the container's own lookup is case-sensitive. The first match in
    // iteration order wins.
    for (auto& [name, value] : Object.items())
        if (JsonSameName(name, Name))
            return &value;
    return nullptr;
}

const TJson* JsonFind(const TJson& Object, std::string_view Name)
{
    // Casting const away is sound because the other overload changes nothing; the result is const
    // again.
    return JsonFind(const_cast<TJson&>(Object), Name);
}

TJson& JsonObjectMember(TJson& Object, std::string_view Name)
{
    return MemberOfKind(Object, Name, TJson::value_t::object);
}

TJson& JsonArrayMember(TJson& Object, std::string_view Name)
{
    return MemberOfKind(Object, Name, TJson::value_t::array);
}

void JsonSet(TJson& Object, std::string_view Name, TJson Value)
{
    if (!Object.is_object())
        Object = TJson::object();
    // An existing member keeps its spelling and gets the new value; Name's spelling is used when
    // the member is new.
    if (TJson* member = JsonFind(Object, Name))
        *member = std::move(Value);
    else
        Object[std::string(Name)] = std::move(Value);
}

bool JsonRemove(TJson& Object, std::string_view Name)
{
    if (!Object.is_object())
        return false;
    for (auto it = Object.begin(); it != Object.end(); ++it) {
        if (JsonSameName(it.key(), Name)) {
            // Erasing invalidates the iterator, so the loop must end here; one member is removed
            // per call.
            Object.erase(it);
            return true;
        }
    }
    return false;
}

// Text is not converted: the string "true" gives nullopt, while the number 2 gives true.
std::optional<bool> JsonAsBool(const TJson& Value)
{
    if (Value.is_boolean())
        return Value.get<bool>();
    if (Value.is_number())
        return Value.get<double>() != 0.0;
    return std::nullopt;
}

std::optional<qint64> JsonAsInt(const TJson& Value)
{
    // Integers are taken directly, as a double holds whole numbers exactly only up to 2^53.
    if (Value.is_number_integer())
        return static_cast<qint64>(Value.get<TJson::number_integer_t>());
    std::optional<double> v = JsonAsFloat(Value);
    // A qint64 ends near 9.22e18, so larger, infinite and NaN values are refused before rounding,
    // where they could not be represented.
    if (!v || !std::isfinite(*v) || std::fabs(*v) >= 9.2e18)
        return std::nullopt;
    return RoundHalfEven<qint64>(*v);
}

std::optional<double> JsonAsFloat(const TJson& Value)
{
    if (Value.is_number())
        return Value.get<double>();
    if (Value.is_string())
        return ParseNumberText(QString::fromStdString(Value.get_ref<const std::string&>()));
    return std::nullopt;
}

std::optional<QString> JsonAsText(const TJson& Value)
{
    if (Value.is_string())
        return QString::fromStdString(Value.get_ref<const std::string&>());
    return std::nullopt;
}

bool JsonReadBool(const TJson& Object, std::string_view Name)
{
    const TJson* v = JsonFind(Object, Name);
    return v ? JsonAsBool(*v).value_or(false) : false;
}

qint64 JsonReadInt(const TJson& Object, std::string_view Name)
{
    const TJson* v = JsonFind(Object, Name);
    return v ? JsonAsInt(*v).value_or(0) : 0;
}

double JsonReadFloat(const TJson& Object, std::string_view Name)
{
    const TJson* v = JsonFind(Object, Name);
    return v ? JsonAsFloat(*v).value_or(0.0) : 0.0;
}

QString JsonReadText(const TJson& Object, std::string_view Name)
{
    const TJson* v = JsonFind(Object, Name);
    return v ? JsonAsText(*v).value_or(QString()) : QString();
}

TJson JsonNumber(double Value)
{
    // Whole values become integers so that the file shows 3 and not 3.0. The limit lies just under
    // 2^53, about 9.007e15, below which doubles hold whole numbers exactly; 1e16 stays a floating
    // value.
    if (std::isfinite(Value) && Value == std::trunc(Value) && std::fabs(Value) < 9.0e15)
        return static_cast<TJson::number_integer_t>(Value);
    return Value;
}

TJson JsonNumber(float Value)
{
    char buffer[32];
    // Widening 0.1f directly would store 0.10000000149011612. Its shortest text that reads back to
    // the same float is "0.1", and parsing that as a double stores 0.1. If formatting fails, the
    // widened value is used.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), Value);
    double shortest = Value;
    if (ec == std::errc())
        std::from_chars(buffer, end, shortest);
    // The argument is a double, so this picks the other overload, and 2.0f ends as the integer 2.
    return JsonNumber(shortest);
}

TJson JsonText(const QString& Value)
{
    return Value.toStdString();
}
