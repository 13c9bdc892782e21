#pragma once
// Reading and writing published properties by name, as variants.
//
// Only the Q_PROPERTYs that our own classes declare are reached: Qt's own properties of
// the item and object bases ("x", "opacity", "visible", "parent", ...) are never found,
// and no lookup ever creates a dynamic property. Names match ignoring the case of ASCII
// letters; the dotted paths "Position.X"/"Position.Y", "Scale.X"/"Scale.Y" and
// "RotationCenter.X"/"RotationCenter.Y" reach the members they name.
//
// Values travel as variants converted here, whatever the locale: enumerations and sets
// as their names ("MsEnabled", "[SmHori,SmVert]"), Booleans from true/false or the texts
// "True"/"False", colours (unsigned 32-bit properties) from any integer keeping its low
// 32 bits, numbers from texts with "." or "," as separator, and the few object-valued
// property types through the converters registered for them.

#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"

// An object-valued property that has no variant form.
VANT_DECLARE_EXCEPTION(EPropertyObjectError, TVantException)
// A value that does not convert to the property's type.
VANT_DECLARE_EXCEPTION(EPropertyValueError, TVantException)

// A published property found by name: the property and, for a dotted path, the member
// of its point value (0 = X, 1 = Y).
struct TPublishedProp {
    QMetaProperty Prop;
    int Member = -1;
    bool IsValid() const { return Prop.isValid(); }
};

// How an object-valued property type travels as a variant. The property holds a pointer.
struct TObjectPropConverter {
    // The variant form of the held object (which may be null).
    std::function<QVariant(void* AHeld)> ToVariant;
    // Applies the value: changes the held object in place and returns it, or returns
    // another object to assign. Raises EPropertyValueError for a value it cannot take.
    std::function<void*(void* AHeld, const QVariant& AValue)> FromVariant;
};

// Registers the converter of the pointer type T*; later registrations replace earlier.
void RegisterObjectPropertyType(QMetaType APointerType, const TObjectPropConverter& AConverter);
template <class T>
void RegisterObjectPropertyType(std::function<QVariant(T*)> AToVariant,
                                std::function<T*(T*, const QVariant&)> AFromVariant)
{
    RegisterObjectPropertyType(QMetaType::fromType<T*>(),
                               TObjectPropConverter{[AToVariant](void* p) { return AToVariant(static_cast<T*>(p)); },
                                                    [AFromVariant](void* p, const QVariant& v) -> void* {
                                                        return AFromVariant(static_cast<T*>(p), v);
                                                    }});
}

// How a set type (TSet<E>) travels: the enumeration of its members.
void RegisterSetPropertyType(QMetaType ASetType, const QMetaEnum& AEnum);
// Registers TSet<E> so that published properties of that type read and write as set
// texts. Returns true, so that it can initialise a static.
template <typename E>
bool RegisterSetPropertyType()
{
    RegisterSetPropertyType(QMetaType::fromType<TSet<E>>(), QMetaEnum::fromType<E>());
    return true;
}

class TVantPropertyResolver {
public:
    // The published property of that name or dotted path; invalid when there is none.
    static TPublishedProp Find(const QObject* AObject, const QString& AName);
    // The property's value as a variant (conversions above). An empty variant when there
    // is no such property. Raises EPropertyObjectError for an object-valued property of
    // a type without a converter.
    static QVariant Read(const QObject* AObject, const QString& AName);
    static QVariant Read(const QObject* AObject, const TPublishedProp& AProp);
    // Writes the property from a variant; false when there is no such property (nothing
    // is written then). Raises EPropertyValueError when the value does not convert.
    static bool Write(QObject* AObject, const QString& AName, const QVariant& AValue);
    static void Write(QObject* AObject, const TPublishedProp& AProp, const QVariant& AValue);

    // Kinds of property types.
    static bool IsObjectValued(const QMetaProperty& AProp);
    static bool IsSetValued(const QMetaProperty& AProp);
    static bool IsEnumValued(const QMetaProperty& AProp);
    // The enumeration of an enumeration- or set-valued property; invalid for others.
    static QMetaEnum EnumOf(const QMetaProperty& AProp);
    // The variant form of an object held by an object-valued property (AHeld is a
    // variant of the property's pointer type), as Read gives it.
    static QVariant ObjectToVariant(const QMetaProperty& AProp, const QVariant& AHeld);
};
