/*
 * Reads and writes the published properties of an object by name, converting between loosely typed
 * variants and each property's real type. Find turns a name or dotted path into a property and an
 * optional point member; Read and Write then branch on that member, on object pointers, and on
 * enumerations, sets and plain values. Object pointers go through a table of converters and sets
 * through a table of enumerations, both shared by the whole program, so a type must be registered
 * before its properties are used. Values that do not fit raise EPropertyValueError.
 */
#include "components/VantPropertyAccess.h"

#include <QGraphicsObject>
#include <QHash>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/core/ColorValue.h"
#include "foundation/core/GlobalTypes.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h" // TryXmlTextToBool, XmlBoolText, EnumValueFromNameNoCase

namespace {

// ---- value conversions ---------------------------------------------------------------

[[noreturn]] void RaiseValueError(const QVariant& AValue, const char* ATarget)
{
    // An invalid variant has no type name, so the message calls it "Empty" instead of passing a
    // null name on.
    throw EPropertyValueError(
        QStringLiteral("Could not convert variant of type (%1) into type (%2)")
            .arg(QString::fromLatin1(AValue.metaType().name() ? AValue.metaType().name() : "Empty"),
                 QString::fromLatin1(ATarget)));
}

bool IsTextVariant(const QVariant& AValue)
{
    const int id = AValue.typeId();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool IsFloatVariant(const QVariant& AValue)
{
    return AValue.typeId() == QMetaType::Float || AValue.typeId() == QMetaType::Double;
}

double VariantToFloat(const QVariant& AValue)
{
    // Text is parsed by TryTextToFloat rather than by QVariant, and text it rejects raises an
    // error instead of counting as 0.
    if (IsTextVariant(AValue)) {
        double d = 0;
        if (!TryTextToFloat(AValue.toString(), d))
            RaiseValueError(AValue, "Double");
        return d;
    }
    bool ok = false;
    const double d = AValue.toDouble(&ok);
    if (!ok)
        RaiseValueError(AValue, "Double");
    return d;
}

qint64 VariantToInt64(const QVariant& AValue)
{
    // Unsigned values above the signed range keep their bit pattern, so 18446744073709551615
    // becomes -1. NumberAs turns it back when the target is an unsigned 64-bit property.
    switch (AValue.typeId()) {
    case QMetaType::ULongLong:
        return static_cast<qint64>(AValue.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        // The value is rounded before the range check. The limit of 9.2e18 lies just below 2^63
        // (about 9.223e18), so the cast cannot overflow; NaN and the infinities raise an error.
        const double d = RoundHalfEven<double>(AValue.toDouble());
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            RaiseValueError(AValue, "Int64");
        return static_cast<qint64>(d);
    }
    default:
        break;
    }
    // Text is tried as a signed integer, then as an unsigned one, and last as a floating-point
    // number. Going through double first would lose digits of integers above 2^53. The recursive
    // call gets a double, so it ends in the rounding branch above.
    if (IsTextVariant(AValue)) {
        const QString text = AValue.toString().trimmed();
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const quint64 u = text.toULongLong(&ok);
        if (ok)
            return static_cast<qint64>(u);
        return VariantToInt64(QVariant(VariantToFloat(AValue)));
    }
    bool ok = false;
    const qint64 n = AValue.toLongLong(&ok);
    if (!ok)
        RaiseValueError(AValue, "Int64");
    return n;
}

bool VariantToBoolean(const QVariant& AValue)
{
    if (AValue.typeId() == QMetaType::Bool)
        return AValue.toBool();
    if (IsTextVariant(AValue)) {
        bool b = false;
        if (!TryXmlTextToBool(AValue.toString(), b))
            RaiseValueError(AValue, "Boolean");
        return b;
    }
    // Fractions are rounded before the comparison, so 0.4 counts as false and 0.9 as true.
    return VariantToInt64(AValue) != 0;
}

QString VariantToText(const QVariant& AValue)
{
    // Booleans and floats are handled before the general conversion so that their text has the
    // form of XmlBoolText and FormatFloat15, not that of QVariant.
    if (AValue.typeId() == QMetaType::Bool)
        return XmlBoolText(AValue.toBool());
    if (IsFloatVariant(AValue))
        return FormatFloat15(AValue.toDouble());
    // An empty variant gives an empty string here, whereas the numeric conversions raise an error
    // for an invalid one.
    if (!AValue.isValid() || AValue.isNull())
        return QString();
    if (!AValue.canConvert<QString>())
        RaiseValueError(AValue, "String");
    return AValue.toString();
}

// A variant of the meta type T made from a number.
template <typename N>
QVariant NumberAs(QMetaType AType, N ANumber)
{
    // The variant is first created with the target type, then filled in place, so its type matches
    // the property exactly and not just the nearest standard type.
    QVariant result(AType);
    if (!QMetaType::convert(QMetaType::fromType<N>(), &ANumber, AType, result.data()))
        RaiseValueError(QVariant::fromValue(ANumber), AType.name());
    return result;
}

QVariant IntegerAs(QMetaType AType, qint64 AValue, qint64 AMin, qint64 AMax, const QVariant& ASource)
{
    // The range is checked while the number still has 64 bits, because narrowing it first could
    // hide an overflow. The error names the type of the caller's original value, not of the
    // intermediate integer.
    if (AValue < AMin || AValue > AMax)
        RaiseValueError(ASource, AType.name());
    return NumberAs(AType, AValue);
}

// ---- registries ----------------------------------------------------------------------

QHash<int, QMetaEnum>& SetTypes()
{
    // Created on first use, so that registrations made while other static objects are being
    // initialised already find the table.
    static QHash<int, QMetaEnum> types;
    return types;
}

QHash<int, TObjectPropConverter> BuiltInConverters()
{
    // Each entry pairs a reader with a writer. The writers here change the held object in place
    // and return the same pointer, which Write then assigns to the property again. A null pointer
    // reads as an empty variant and is left null on writing.
    QHash<int, TObjectPropConverter> map;
    // A range travels as its value; bounds and step stay.
    map.insert(QMetaType::fromType<TRange*>().id(),
               {[](void* p) { return p ? QVariant(static_cast<TRange*>(p)->FValue) : QVariant(); },
                [](void* p, const QVariant& v) -> void* {
                    if (auto* range = static_cast<TRange*>(p))
                        range->FValue = static_cast<float>(VariantToFloat(v));
                    return p;
                }});
    map.insert(QMetaType::fromType<TColorValue*>().id(),
               {[](void* p) { return p ? QVariant(static_cast<TColorValue*>(p)->ToString()) : QVariant(); },
                [](void* p, const QVariant& v) -> void* {
                    if (auto* color = static_cast<TColorValue*>(p)) {
                        // Callers of Write expect EPropertyValueError for an unsuitable value, so
                        // the colour parser's format error is passed on as that type with its
                        // message kept.
                        try {
                            color->StringToColor(VariantToText(v));
                        } catch (const EFormatError& e) {
                            throw EPropertyValueError(e.Message());
                        }
                    }
                    return p;
                }});
    map.insert(QMetaType::fromType<TRectangleBorderMode*>().id(),
               {[](void* p) { return p ? QVariant(static_cast<TRectangleBorderMode*>(p)->ToString()) : QVariant(); },
                [](void* p, const QVariant& v) -> void* {
                    if (auto* mode = static_cast<TRectangleBorderMode*>(p))
                        mode->Parse(VariantToText(v));
                    return p;
                }});
    return map;
}

QHash<int, TObjectPropConverter>& ObjectConverters()
{
    static QHash<int, TObjectPropConverter> map = BuiltInConverters();
    return map;
}

// ---- finding properties --------------------------------------------------------------

// The number of properties of the Qt classes below our own.
int OwnPropertyOffset(const QMetaObject* AMeta)
{
    // A meta object's property count includes inherited ones, so the count of the Qt base equals
    // the index of the first property declared below it. Walking up from the derived class meets
    // QGraphicsObject before QObject, so the properties of both are left out for graphics objects.
    for (const QMetaObject* m = AMeta; m; m = m->superClass()) {
        if (m == &QGraphicsObject::staticMetaObject || m == &QObject::staticMetaObject)
            return m->propertyCount();
    }
    return 0;
}

// The index of the property named AName (without regard to ASCII case) among the class's
// own properties, the most derived declaration first; -1 when there is none.
int FindOwnPropertyIndex(const QMetaObject* AMeta, const QString& AName)
{
    const int offset = OwnPropertyOffset(AMeta);
    // Derived classes have the higher indices, so the backward search lets a redeclared property
    // win over the one in its base class.
    for (int i = AMeta->propertyCount() - 1; i >= offset; --i) {
        if (SameTextAscii(AName, QString::fromLatin1(AMeta->property(i).name())))
            return i;
    }
    return -1;
}

QMetaProperty FindOwnProperty(const QMetaObject* AMeta, const QString& AName)
{
    if (!AMeta || AName.isEmpty())
        return QMetaProperty();
    // Components look the same few names up over and over (every text set asks for
    // "SelectedIndex"): the answer per class and name is kept. Meta objects are static.
    thread_local QHash<std::pair<const QMetaObject*, QString>, int> known;
    // The key holds the name as spelled, so "gap" and "Gap" get separate entries with the same
    // answer. Misses are stored too, as -1. Each thread has its own table, which makes a lock
    // unnecessary.
    const std::pair<const QMetaObject*, QString> key(AMeta, AName);
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, FindOwnPropertyIndex(AMeta, AName));
    return *it >= 0 ? AMeta->property(*it) : QMetaProperty();
}

// Member is -1 when the path stands for a whole property; 0 and 1 select the x and y of a
// point-valued property.
struct TPathEntry {
    const char* Path;
    const char* Property;
    int Member;
};

// The dotted paths of the framework's compound values, mapped to our members.
constexpr TPathEntry PathEntries[] = {
    {"Position.X", "X", -1},
    {"Position.Y", "Y", -1},
    {"Scale.X", "ScaleX", -1},
    {"Scale.Y", "ScaleY", -1},
    {"RotationCenter.X", "RotationCenter", 0},
    {"RotationCenter.Y", "RotationCenter", 1},
};

// The variant must hold a pointer: its data is then the pointer itself, which is read out untyped.
// Any other content would be misread as an address.
void* HeldPointer(const QVariant& AValue)
{
    return AValue.isValid() ? *static_cast<void* const*>(AValue.constData()) : nullptr;
}

QVariant PointerVariant(QMetaType AType, void* APointer)
{
    // QVariant copies its value from the address given, so it needs the address of the pointer,
    // not the pointer. The explicit type keeps the property's exact pointer type.
    return QVariant(AType, &APointer);
}

bool IsIconEnumType(QMetaType AType)
{
    const QMetaObject* mo = AType.metaObject();
    // For a pointer type, Qt supplies the meta object of the class pointed to, which may be
    // absent; hence the null check before inherits.
    return (AType.flags() & QMetaType::PointerToQObject) && mo && mo->inherits(&TIconEnum::staticMetaObject);
}

// The first enumeration- or set-valued published property of an icon enumeration, by
// name order.
QMetaProperty IconEnumValueProperty(const QObject* AIconEnum)
{
    const QMetaObject* mo = AIconEnum->metaObject();
    QMetaProperty best;
    for (int i = OwnPropertyOffset(mo); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!TVantPropertyResolver::IsEnumValued(p) && !TVantPropertyResolver::IsSetValued(p))
            continue;
        // Choosing by name makes the result independent of the order in which the properties are
        // declared. Adding an enumeration or set property with an earlier name would change which
        // one stands for the object.
        if (!best.isValid() || QString::fromLatin1(p.name()) < QString::fromLatin1(best.name()))
            best = p;
    }
    return best;
}

[[noreturn]] void RaiseObjectError()
{
    throw EPropertyObjectError(QStringLiteral("please check object property."));
}

// The variant to write into the property for AValue (object-valued and dotted paths
// aside).
QVariant ConvertForProperty(const QMetaProperty& AProp, const QVariant& AValue)
{
    const QMetaType type = AProp.metaType();
    if (TVantPropertyResolver::IsEnumValued(AProp)) {
        const QMetaEnum e = TVantPropertyResolver::EnumOf(AProp);
        int ordinal = 0;
        // Text must name a key of the enumeration, and a number must equal the value of one.
        // Anything else raises an error, so no ordinal without a name gets into the property.
        if (IsTextVariant(AValue)) {
            if (!EnumValueFromNameNoCase(e, AValue.toString().trimmed(), ordinal))
                RaiseValueError(AValue, e.name());
        } else {
            ordinal = static_cast<int>(VariantToInt64(AValue));
            if (!e.valueToKey(ordinal))
                RaiseValueError(AValue, e.name());
        }
        QVariant result(type);
        // The size is passed along because enumerations differ in width: for one based on a byte,
        // only that byte belongs to the variant's storage.
        SetOrdValue(result.data(), type.sizeOf(), static_cast<uint32_t>(ordinal));
        return result;
    }
    if (TVantPropertyResolver::IsSetValued(AProp)) {
        uint32_t bits = 0;
        if (IsTextVariant(AValue)) {
            try {
                bits = StringToSetValue(TVantPropertyResolver::EnumOf(AProp), AValue.toString());
            } catch (const EFormatError& e) {
                throw EPropertyValueError(e.Message());
            }
        } else {
            // A number is taken as the bit mask itself. Its low 32 bits are used without comparing
            // them with the enumeration's keys, unlike the check for single values above.
            bits = static_cast<uint32_t>(VariantToInt64(AValue));
        }
        QVariant result(type);
        SetOrdValue(result.data(), type.sizeOf(), bits);
        return result;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(VariantToBoolean(AValue));
    case QMetaType::QString:
        return QVariant(VariantToText(AValue));
    case QMetaType::Float:
    case QMetaType::Double:
        return NumberAs(type, VariantToFloat(AValue));
    // Masking lets signed and unsigned notations of a colour meet: -1 and 4294967295 both give
    // 0xFFFFFFFF. No range error is raised here, unlike for the other integer types up to int.
    case QMetaType::UInt:
        // Colours: the low 32 bits of any integer.
        return QVariant(static_cast<uint>(static_cast<quint64>(VariantToInt64(AValue)) & 0xFFFFFFFFu));
    case QMetaType::Int:
    case QMetaType::Long:
        // Long is held to the range of int as well, so the accepted values do not depend on the
        // platform's size of long.
        return IntegerAs(type, VariantToInt64(AValue), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                         AValue);
    case QMetaType::Short:
        // The narrow types refuse values instead of wrapping them: 40000 raises an error for Short
        // but is accepted for UShort.
        return IntegerAs(type, VariantToInt64(AValue), -32768, 32767, AValue);
    case QMetaType::UShort:
        return IntegerAs(type, VariantToInt64(AValue), 0, 65535, AValue);
    case QMetaType::Char:
    case QMetaType::SChar:
        return IntegerAs(type, VariantToInt64(AValue), -128, 127, AValue);
    case QMetaType::UChar:
        return IntegerAs(type, VariantToInt64(AValue), 0, 255, AValue);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return NumberAs(type, VariantToInt64(AValue));
    default:
        break;
    }
    // Other types pass unchanged when they already match. Otherwise a copy is converted, since
    // convert alters the variant it is called on and the error message still needs the original.
    if (AValue.metaType() == type)
        return AValue;
    QVariant converted = AValue;
    if (!converted.convert(type))
        RaiseValueError(AValue, type.name());
    return converted;
}

} // namespace

void RegisterObjectPropertyType(QMetaType APointerType, const TObjectPropConverter& AConverter)
{
    // Registering a type again replaces its converter, including a built-in one, because the table
    // of built-ins is filled before the first insertion.
    ObjectConverters().insert(APointerType.id(), AConverter);
}

void RegisterSetPropertyType(QMetaType ASetType, const QMetaEnum& AEnum)
{
    SetTypes().insert(ASetType.id(), AEnum);
}

// =======================================================================================
// TVantPropertyResolver

bool TVantPropertyResolver::IsObjectValued(const QMetaProperty& AProp)
{
    const QMetaType type = AProp.metaType();
    return (type.flags() & (QMetaType::IsPointer | QMetaType::PointerToQObject)) != 0;
}

bool TVantPropertyResolver::IsSetValued(const QMetaProperty& AProp)
{
    // A set type is recognised only through its registration; without one, its properties are
    // treated like any other value.
    return SetTypes().contains(AProp.metaType().id());
}

bool TVantPropertyResolver::IsEnumValued(const QMetaProperty& AProp)
{
    // An enumeration whose keys Qt does not know fails this test, and its values are then read and
    // written without translation to names.
    return (AProp.metaType().flags() & QMetaType::IsEnumeration) && EnumOf(AProp).isValid();
}

QMetaEnum TVantPropertyResolver::EnumOf(const QMetaProperty& AProp)
{
    const QMetaType type = AProp.metaType();
    // The registered sets come first, so callers can ask for the keys of a set and of a plain
    // enumeration in the same way.
    if (auto it = SetTypes().constFind(type.id()); it != SetTypes().constEnd())
        return *it;
    if (!(type.flags() & QMetaType::IsEnumeration))
        return QMetaEnum();
    if (AProp.isEnumType() && AProp.enumerator().isValid())
        return AProp.enumerator();
    // An enumeration declared in a namespace: look it up in the namespace's meta object.
    const QMetaObject* mo = type.metaObject();
    if (!mo)
        return QMetaEnum();
    // The type name is qualified but the enumerator lookup expects the bare name, so
    // "Outer::TMode" is cut to "TMode".
    QByteArray name(type.name());
    if (const int colon = name.lastIndexOf("::"); colon >= 0)
        name = name.mid(colon + 2);
    const int index = mo->indexOfEnumerator(name.constData());
    return index >= 0 ? mo->enumerator(index) : QMetaEnum();
}

TPublishedProp TVantPropertyResolver::Find(const QObject* AObject, const QString& AName)
{
    TPublishedProp result;
    if (!AObject)
        return result;
    // A dotted name is valid only if it appears in PathEntries; an unknown path returns an invalid
    // result and is never tried as a plain name.
    if (AName.contains(QLatin1Char('.'))) {
        for (const TPathEntry& entry : PathEntries) {
            if (SameTextAscii(AName, QString::fromLatin1(entry.Path))) {
                result.Prop = FindOwnProperty(AObject->metaObject(), QString::fromLatin1(entry.Property));
                result.Member = entry.Member;
                // A member makes sense only for a point. For another type the entry is dropped, as
                // toPointF would otherwise yield (0, 0) and pass it off as the value.
                if (result.Member >= 0 && result.Prop.metaType().id() != QMetaType::QPointF)
                    result.Prop = QMetaProperty();
                break;
            }
        }
        return result;
    }
    result.Prop = FindOwnProperty(AObject->metaObject(), AName);
    return result;
}

QVariant TVantPropertyResolver::ObjectToVariant(const QMetaProperty& AProp, const QVariant& AHeld)
{
    const QVariant& raw = AHeld;
    const QMetaType type = AProp.metaType();
    // Converters take precedence over the icon enumeration rule, so a registered converter can
    // replace it for a particular class.
    if (auto it = ObjectConverters().constFind(type.id()); it != ObjectConverters().constEnd())
        return it->ToVariant(HeldPointer(raw));
    if (IsIconEnumType(type)) {
        const auto* held = static_cast<const QObject*>(HeldPointer(raw));
        if (!held)
            return QVariant();
        const QMetaProperty valueProp = IconEnumValueProperty(held);
        if (!valueProp.isValid())
            return QVariant();
        // An icon enumeration is represented by the text of its value property. That property is
        // an enumeration or a set, so Read returns names and does not come back here.
        return Read(held, TPublishedProp{valueProp, -1}).toString();
    }
    RaiseObjectError();
}

QVariant TVantPropertyResolver::Read(const QObject* AObject, const QString& AName)
{
    const TPublishedProp prop = Find(AObject, AName);
    return prop.IsValid() ? Read(AObject, prop) : QVariant();
}

QVariant TVantPropertyResolver::Read(const QObject* AObject, const TPublishedProp& AProp)
{
    const QMetaProperty& p = AProp.Prop;
    if (AProp.Member >= 0) {
        // Qt's point holds its coordinates as qreal; the member is handed out as a float, so
        // digits beyond that precision are lost.
        const QPointF point = p.read(AObject).toPointF();
        return QVariant(static_cast<float>(AProp.Member == 0 ? point.x() : point.y()));
    }
    if (IsObjectValued(p))
        return ObjectToVariant(p, p.read(AObject));
    const QVariant raw = p.read(AObject);
    if (IsEnumValued(p)) {
        // The ordinal is read in the enumeration's own width. A value without a key gives an empty
        // string, since valueToKey then returns null.
        const int ordinal = static_cast<int>(GetOrdValue(raw.constData(), raw.metaType().sizeOf()));
        return QString::fromLatin1(EnumOf(p).valueToKey(ordinal));
    }
    if (IsSetValued(p))
        return SetValueToString(EnumOf(p), GetOrdValue(raw.constData(), raw.metaType().sizeOf()));
    return raw;
}

bool TVantPropertyResolver::Write(QObject* AObject, const QString& AName, const QVariant& AValue)
{
    const TPublishedProp prop = Find(AObject, AName);
    // False means only that the property was not found. An unsuitable value or a refused write
    // raises an exception, so callers have to allow for both outcomes.
    if (!prop.IsValid())
        return false;
    Write(AObject, prop, AValue);
    return true;
}

void TVantPropertyResolver::Write(QObject* AObject, const TPublishedProp& AProp, const QVariant& AValue)
{
    const QMetaProperty& p = AProp.Prop;
    QVariant value;
    if (AProp.Member >= 0) {
        // The whole point is read, changed in one coordinate and written back, so the other
        // survives: with (3, 4), writing 7 to "RotationCenter.X" stores (7, 4).
        QPointF point = p.read(AObject).toPointF();
        const double v = VariantToFloat(AValue);
        if (AProp.Member == 0)
            point.setX(v);
        else
            point.setY(v);
        value = point;
    } else if (IsObjectValued(p)) {
        const QMetaType type = p.metaType();
        void* held = HeldPointer(p.read(AObject));
        // A pointer of exactly the property's type replaces the held one. This test must come
        // first, or the converters would try to read the pointer as a number or text.
        if (AValue.metaType() == type) {
            held = HeldPointer(AValue);
        } else if (auto it = ObjectConverters().constFind(type.id()); it != ObjectConverters().constEnd()) {
            held = it->FromVariant(held, AValue);
        } else if (IsIconEnumType(type)) {
            // The text goes to the value property of the held object, whose own conversion checks
            // it. With no object held there is nothing to change, and null is assigned again
            // below.
            if (auto* iconEnum = static_cast<QObject*>(held)) {
                const QMetaProperty valueProp = IconEnumValueProperty(iconEnum);
                if (valueProp.isValid())
                    Write(iconEnum, TPublishedProp{valueProp, -1}, QVariant(VariantToText(AValue)));
            }
        } else {
            RaiseValueError(AValue, type.name());
        }
        // Assigned again, so that the property's setter runs.
        if (!p.isWritable())
            return;
        value = PointerVariant(type, held);
    } else {
        // Conversion comes before the check for a setter, so an unsuitable value raises its
        // conversion error even for a read-only property.
        value = ConvertForProperty(p, AValue);
    }
    // The same error is raised when the property has no setter and when Qt refuses the write.
    if (!p.isWritable() || !p.write(AObject, value))
        throw EPropertyValueError(QStringLiteral("Property %1 is read-only.").arg(QLatin1String(p.name())));
}
