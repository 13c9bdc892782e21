#pragma once
// JSON documents of the settings files, on nlohmann-json's ordered_json (members keep
// their order), with the rules this program adds on top:
// - member names match ignoring the case of ASCII letters; the first match counts;
// - setting a value under a matching name replaces the value and keeps the stored name and
//   position; a new name appends a member;
// - looking a member up as an object or array creates it, empty, when it is missing (and
//   replaces a member of another kind);
// - typed reads of a missing member give false, 0, 0.0 or "" and add nothing;
// - parsing accepts a comma before a closing bracket or brace; when an object holds a name
//   twice (in any case) the later value wins and keeps the first member's name and place;
// - text files are read honouring a UTF-8 or UTF-16 byte-order mark, else as UTF-8, and
//   written as UTF-8 without a mark, indented by two spaces, with CRLF line ends;
// - whole floating-point numbers are written without a fractional part (180, 0.5).

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

using TJson = nlohmann::ordered_json;

// Parses JSON text (UTF-8). Raises EFormatError when the text is not JSON.
TJson ParseJsonText(std::string_view Utf8);
// Parses the bytes of a JSON file whose top level must be an object. Raises EFormatError.
TJson ParseJsonFile(const QByteArray& Bytes);
// The bytes of a JSON file: two-space indentation, CRLF line ends, UTF-8 without a mark.
QByteArray JsonToFileText(const TJson& Document);
// Text of file bytes: a UTF-8 or UTF-16 byte-order mark is honoured, else UTF-8.
QString DecodeFileText(const QByteArray& Bytes);

bool JsonSameName(std::string_view A, std::string_view B);
// The first member whose name matches; nullptr when none (or Object is no object).
TJson* JsonFind(TJson& Object, std::string_view Name);
const TJson* JsonFind(const TJson& Object, std::string_view Name);
// The member as an object / array, created empty when missing or of another kind.
TJson& JsonObjectMember(TJson& Object, std::string_view Name);
TJson& JsonArrayMember(TJson& Object, std::string_view Name);
// Stores Value under Name (see the rules above).
void JsonSet(TJson& Object, std::string_view Name, TJson Value);
// Removes the first matching member; false when there was none.
bool JsonRemove(TJson& Object, std::string_view Name);

// Typed reads; a missing member (or one that cannot give the kind) yields false, 0, 0.0, "".
bool JsonReadBool(const TJson& Object, std::string_view Name);
qint64 JsonReadInt(const TJson& Object, std::string_view Name);
double JsonReadFloat(const TJson& Object, std::string_view Name);
QString JsonReadText(const TJson& Object, std::string_view Name);

// Lenient conversions of one value: numbers convert among themselves (floats to integers
// rounding half to even); a text holding a number gives it ("." or "," as separator).
std::optional<bool> JsonAsBool(const TJson& Value);
std::optional<qint64> JsonAsInt(const TJson& Value);
std::optional<double> JsonAsFloat(const TJson& Value);
std::optional<QString> JsonAsText(const TJson& Value);

// A JSON number for a floating-point value: whole values become integers so that they are
// written without a fractional part.
TJson JsonNumber(double Value);
// The same for a single-precision value, kept to its shortest decimal form (0.1f -> 0.1).
TJson JsonNumber(float Value);
TJson JsonText(const QString& Value);
