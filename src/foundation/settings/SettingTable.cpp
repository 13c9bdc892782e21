/*
 * Moves typed settings between QVariants and the JSON document, guided by a table built once from
 * the settings list. ReadSetting and WriteSetting look up the row, let Container find or create
 * the enclosing object, and convert with Decode or Encode. A read can change the document, since
 * most missing rules create the enclosing objects and rule W also stores the fallback. Object and
 * Array settings are not converted but handed out as live JSON by SettingJson.
 */
#include "foundation/settings/SettingTable.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"

namespace {

// Marks a row without a value; its overload below yields an invalid QVariant.
struct TNoDefault {};
constexpr TNoDefault NoDefault;

QVariant ToVariant(TNoDefault)
{
    return QVariant();
}
QVariant ToVariant(bool v)
{
    return QVariant(v);
}
// Widened to qint64 so that a fallback has the same type as a decoded Int.
QVariant ToVariant(int v)
{
    return QVariant(static_cast<qint64>(v));
}
QVariant ToVariant(unsigned v)
{
    return QVariant::fromValue(static_cast<quint32>(v));
}
QVariant ToVariant(float v)
{
    return QVariant(v);
}
// Without this overload a string literal would convert to bool and be stored as true.
QVariant ToVariant(const char* v)
{
    return QVariant(QString::fromUtf8(v));
}
QVariant ToVariant(const QPointF& v)
{
    return QVariant(v);
}
QVariant ToVariant(const QSize& v)
{
    return QVariant(v);
}
// Keeps enumerations away from the int overload, which would give a qint64 instead of the int that
// Decode returns for them.
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
QVariant ToVariant(E v)
{
    return QVariant(static_cast<int>(v));
}

// The row macro pastes the Form column onto these prefixes. A form with an argument works too:
// EnumName(TProxyType) becomes VANT_FORM_EnumName(TProxyType), which drops the type, and
// VANT_META_EnumName(TProxyType), which uses it to fetch the QMetaEnum.
#define VANT_FORM_Bool TSettingForm::Bool
#define VANT_FORM_Int TSettingForm::Int
#define VANT_FORM_Colour TSettingForm::Colour
#define VANT_FORM_Float TSettingForm::Float
#define VANT_FORM_Text TSettingForm::Text
#define VANT_FORM_Point TSettingForm::Point
#define VANT_FORM_Size TSettingForm::Size
#define VANT_FORM_Object TSettingForm::Object
#define VANT_FORM_Array TSettingForm::Array
#define VANT_FORM_EnumName(E) TSettingForm::EnumName
#define VANT_FORM_EnumOrdinal(E) TSettingForm::EnumOrdinal
#define VANT_META_Bool QMetaEnum()
#define VANT_META_Int QMetaEnum()
#define VANT_META_Colour QMetaEnum()
#define VANT_META_Float QMetaEnum()
#define VANT_META_Text QMetaEnum()
#define VANT_META_Point QMetaEnum()
#define VANT_META_Size QMetaEnum()
#define VANT_META_Object QMetaEnum()
#define VANT_META_Array QMetaEnum()
#define VANT_META_EnumName(E) QMetaEnum::fromType<E>()
#define VANT_META_EnumOrdinal(E) QMetaEnum::fromType<E>()

std::vector<TSettingDef> BuildTable()
{
    std::vector<TSettingDef> table;
// Turns one line of the list into one table entry; the wrappers below supply the owner, and
// ToVariant is chosen by the type of the value written in the row.
#define VANT_ROW(Owner, Name, Access, Form, Section, Object, Member, Rule, Missing, Order, DefaultSet, WriteName)      \
    table.push_back(TSettingDef{TSettingId::Name, #Name, TSettingOwner::Owner, TSettingAccess::Access,                 \
                                VANT_FORM_##Form, VANT_META_##Form, Section, Object, Member, TMissingRule::Rule,       \
                                ToVariant(Missing), Order, ToVariant(DefaultSet), WriteName});
#define VANT_APP_SETTING(...) VANT_ROW(App, __VA_ARGS__)
#define VANT_INTERFACE_SETTING(...) VANT_ROW(Interface, __VA_ARGS__)
#define VANT_PROJECT_SETTING(...) VANT_ROW(Project, __VA_ARGS__)
#define VANT_PROXY_SETTING(...) VANT_ROW(Proxy, __VA_ARGS__)
#define VANT_MOBILE_SETTING(...) VANT_ROW(Mobile, __VA_ARGS__)
#include "foundation/settings/AppOptionSettings.inc"
#undef VANT_ROW
    return table;
}

// The object that holds the member: the section, or the object inside it. Null only for
// rule A when the section is missing (it is then not created).
TJson* Container(TJson& root, const TSettingDef& d, bool forWriting)
{
    TJson* section = nullptr;
    if (d.Rule == TMissingRule::A && !forWriting) {
        section = JsonFind(root, d.Section);
        // A section of another kind counts as missing here and is left as it is, whereas the other
        // branch replaces it with an empty object.
        if (!section || !section->is_object())
            return nullptr;
    } else {
        section = &JsonObjectMember(root, d.Section);
    }
    // An empty Object name means the section itself. Otherwise the inner object is created if need
    // be, even when reading under rule A, once the section exists.
    return *d.Object ? &JsonObjectMember(*section, d.Object) : section;
}

// "(x,y)": the text is cut at "(", "," and ")"; the piece before the first cut is dropped,
// the next two are x and y.
std::optional<QPointF> ParsePoint(const QString& text)
{
    // "(12.5,-3)" splits into "", "12.5", "-3" and "", so x is 12.5 and y is -3. Without the
    // opening bracket "12.5,-3" gives two pieces and is rejected.
    const QStringList pieces = text.split(QRegularExpression(QStringLiteral("[(),]")));
    if (pieces.size() < 3)
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const double x = pieces[1].trimmed().toDouble(&okX);
    const double y = pieces[2].trimmed().toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

// Writes what ParsePoint reads back, with "." as decimal separator in any locale since "," parts
// the coordinates. Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3.
QString PointText(const QPointF& p)
{
    return QStringLiteral("(%1,%2)").arg(QString::number(p.x(), 'g', 15), QString::number(p.y(), 'g', 15));
}

// The stored value in the setting's form; nullopt when it cannot give one.
std::optional<QVariant> Decode(const TSettingDef& d, const TJson& v)
{
    switch (d.Form) {
    case TSettingForm::Bool:
        if (auto b = JsonAsBool(v))
            return QVariant(*b);
        break;
    case TSettingForm::Int:
        if (auto i = JsonAsInt(v))
            return QVariant(*i);
        break;
    case TSettingForm::Colour:
        // The cast keeps the low 32 bits, so a colour stored as the signed number -1 reads as
        // 4294967295.
        if (auto i = JsonAsInt(v))
            return QVariant::fromValue(static_cast<quint32>(*i));
        break;
    case TSettingForm::Float:
        if (auto f = JsonAsFloat(v))
            return QVariant(static_cast<float>(*f));
        break;
    case TSettingForm::Text:
        if (auto t = JsonAsText(v))
            return QVariant(*t);
        break;
    case TSettingForm::Point:
        if (auto t = JsonAsText(v))
            if (auto p = ParsePoint(*t))
                return QVariant(*p);
        break;
    case TSettingForm::Size:
        if (v.is_object()) {
            const TJson* w = JsonFind(v, "width");
            const TJson* h = JsonFind(v, "height");
            const std::optional<qint64> wi = w ? JsonAsInt(*w) : std::nullopt;
            const std::optional<qint64> hi = h ? JsonAsInt(*h) : std::nullopt;
            // Both sides are needed; one missing or unreadable side makes the whole size count as
            // missing.
            if (wi && hi)
                return QVariant(QSize(static_cast<int>(*wi), static_cast<int>(*hi)));
        }
        break;
    case TSettingForm::EnumName:
        if (auto t = JsonAsText(v)) {
            int value = 0;
            if (EnumValueFromNameNoCase(d.Enum, *t, value))
                return QVariant(value);
        }
        break;
    case TSettingForm::EnumOrdinal:
        if (auto i = JsonAsInt(v))
            if (d.Enum.valueToKey(static_cast<int>(*i)) != nullptr)
                return QVariant(static_cast<int>(*i));
        break;
    case TSettingForm::Object:
    case TSettingForm::Array:
        break;
    }
    return std::nullopt;
}

TJson Encode(const TSettingDef& d, const QVariant& value)
{
    switch (d.Form) {
    case TSettingForm::Bool:
        return value.toBool();
    case TSettingForm::Int:
        return static_cast<TJson::number_integer_t>(value.toLongLong());
    // Written unsigned, so that a colour with its top bit set does not turn into a negative
    // number.
    case TSettingForm::Colour:
        return static_cast<TJson::number_unsigned_t>(value.value<quint32>());
    case TSettingForm::Float:
        return JsonNumber(value.toFloat());
    case TSettingForm::Text:
        return JsonText(value.toString());
    case TSettingForm::Point:
        return JsonText(PointText(value.toPointF()));
    case TSettingForm::Size: {
        // toSizeF takes a QSize as well as a QSizeF; the generated setter passes the latter, so
        // fractions have to be rounded here.
        const QSizeF s = value.toSizeF();
        TJson size = TJson::object();
        size["width"] = RoundHalfEven<TJson::number_integer_t>(s.width());
        size["height"] = RoundHalfEven<TJson::number_integer_t>(s.height());
        return size;
    }
    case TSettingForm::EnumName:
        return JsonText(QString::fromLatin1(d.Enum.valueToKey(value.toInt())));
    case TSettingForm::EnumOrdinal:
        return static_cast<TJson::number_integer_t>(value.toInt());
    // The value passed in is ignored for Object and Array: writing such a setting replaces its
    // content with an empty container.
    case TSettingForm::Object:
        return TJson::object();
    case TSettingForm::Array:
        return TJson::array();
    }
    return nullptr;
}

} // namespace

const std::vector<TSettingDef>& AllSettings()
{
    // Built on first use and unchanged afterwards, so references and pointers to its rows stay
    // valid.
    static const std::vector<TSettingDef> table = BuildTable();
    return table;
}

// Indexes by the enumerator's number, which works because TSettingId and the table expand the same
// list in the same order; sorting or filtering the table would break it.
const TSettingDef& SettingDef(TSettingId Id)
{
    return AllSettings()[static_cast<size_t>(Id)];
}

QVariant ReadSetting(TJson& Root, TSettingId Id)
{
    const TSettingDef& d = SettingDef(Id);
    if (d.Form == TSettingForm::Object || d.Form == TSettingForm::Array) {
        SettingJson(Root, Id);
        return QVariant();
    }
    // The document is neither consulted nor changed under this rule, even if it holds the member.
    if (d.Rule == TMissingRule::Always)
        return d.Missing;
    TJson* container = Container(Root, d, false);
    if (!container)
        return d.Missing;
    // A stored value that does not decode is treated like a missing one.
    if (const TJson* stored = JsonFind(*container, d.Member))
        if (std::optional<QVariant> value = Decode(d, *stored))
            return *value;
    // Only rule W puts the fallback into the document, also over a value that could not be
    // decoded.
    if (d.Rule == TMissingRule::W)
        JsonSet(*container, d.Member, Encode(d, d.Missing));
    return d.Missing;
}

void WriteSetting(TJson& Root, TSettingId Id, const QVariant& Value)
{
    const TSettingDef& d = SettingDef(Id);
    // Container never returns null when writing, so it can be dereferenced unchecked. The writing
    // name matters for a new member; one that already matches keeps its stored spelling.
    JsonSet(*Container(Root, d, true), d.NameForWriting(), Encode(d, Value));
}

TJson& SettingJson(TJson& Root, TSettingId Id)
{
    const TSettingDef& d = SettingDef(Id);
    // Asks for writing so that the section is created under rule A too.
    TJson& container = *Container(Root, d, true);
    return d.Form == TSettingForm::Array ? JsonArrayMember(container, d.Member) : JsonObjectMember(container, d.Member);
}

void WriteDefaultSet(TJson& Root, const TSettingOwner* Owner)
{
    std::vector<const TSettingDef*> rows;
    // Order 0 keeps a row out of the set.
    for (const TSettingDef& d : AllSettings())
        if (d.DefaultOrder > 0 && (!Owner || d.Owner == *Owner))
            rows.push_back(&d);
    // The sequence shows in the file, because new members are appended as they are written; those
    // already present keep their place.
    std::sort(rows.begin(), rows.end(),
              [](const TSettingDef* a, const TSettingDef* b) { return a->DefaultOrder < b->DefaultOrder; });
    for (const TSettingDef* d : rows)
        WriteSetting(Root, d->Id, d->DefaultValue);
}
