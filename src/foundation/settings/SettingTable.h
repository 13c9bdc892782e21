#pragma once
// The table of every typed setting of the settings file (built from AppOptionSettings.inc)
// and the rules by which a setting is read and written in the document.

#include "foundation/core/AssetTypes.h"
#include "foundation/settings/JsonUtils.h"
#include "foundation/settings/ProxyType.h"
#include "foundation/core/VantTypes.h"

#include <QMetaEnum>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QVariant>
#include <type_traits>
#include <vector>

enum class TSettingId {
#define VANT_SETTING_ID(Name, ...) Name,
#define VANT_APP_SETTING VANT_SETTING_ID
#define VANT_INTERFACE_SETTING VANT_SETTING_ID
#define VANT_PROJECT_SETTING VANT_SETTING_ID
#define VANT_PROXY_SETTING VANT_SETTING_ID
#define VANT_MOBILE_SETTING VANT_SETTING_ID
#include "foundation/settings/AppOptionSettings.inc"
#undef VANT_SETTING_ID
};

enum class TSettingOwner { App, Interface, Project, Proxy, Mobile };
enum class TSettingAccess { RW, RO, RWS };
enum class TSettingForm { Bool, Int, Colour, Float, Text, Point, Size, Object, Array, EnumName, EnumOrdinal };
enum class TMissingRule { W, R, Z, A, Always };

struct TSettingDef {
    TSettingId Id;
    const char* Property;
    TSettingOwner Owner;
    TSettingAccess Access;
    TSettingForm Form;
    QMetaEnum Enum; // for EnumName and EnumOrdinal
    const char* Section;
    const char* Object; // "" when the member sits in the section itself
    const char* Member;
    TMissingRule Rule;
    QVariant Missing;      // the value when missing (invalid for Object and Array)
    int DefaultOrder;      // place in the default set, 0 when not part of it
    QVariant DefaultValue; // value written by the default set
    const char* WriteName; // spelling written by the setter

    const char* NameForWriting() const { return *WriteName ? WriteName : Member; }
};

const std::vector<TSettingDef>& AllSettings();
const TSettingDef& SettingDef(TSettingId Id);

// Reads a setting from the document by its rule. Values come as bool, qint64, quint32,
// float, QString, QPointF, QSize or the enumeration ordinal (int). For Object and Array
// the member is created and an invalid QVariant returned.
QVariant ReadSetting(TJson& Root, TSettingId Id);
// Stores a setting in its form (creating its section and object when missing).
void WriteSetting(TJson& Root, TSettingId Id, const QVariant& Value);
// The live object or array of an Object or Array setting, created when missing. Valid until
// the document changes shape.
TJson& SettingJson(TJson& Root, TSettingId Id);
// Writes the default set of the owner (all owners when Owner is null) in its order.
void WriteDefaultSet(TJson& Root, const TSettingOwner* Owner);

// Typed access used by the generated accessors.
template <typename T>
T SettingValue(TJson& Root, TSettingId Id)
{
    if constexpr (std::is_same_v<T, TJson&>)
        return SettingJson(Root, Id);
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(ReadSetting(Root, Id).toInt());
    else
        return ReadSetting(Root, Id).value<T>();
}

template <typename T>
void SetSettingValue(TJson& Root, TSettingId Id, const T& Value)
{
    if constexpr (std::is_enum_v<T>)
        WriteSetting(Root, Id, QVariant(static_cast<int>(Value)));
    else
        WriteSetting(Root, Id, QVariant::fromValue(Value));
}

// Pieces of the generated accessors.
#define VANT_TYPE_Bool bool
#define VANT_TYPE_Int int
#define VANT_TYPE_Colour TAlphaColor
#define VANT_TYPE_Float float
#define VANT_TYPE_Text QString
#define VANT_TYPE_Point QPointF
#define VANT_TYPE_Size QSize
#define VANT_TYPE_Object TJson&
#define VANT_TYPE_Array TJson&
#define VANT_TYPE_EnumName(E) E
#define VANT_TYPE_EnumOrdinal(E) E
#define VANT_PARAM_Bool bool
#define VANT_PARAM_Int int
#define VANT_PARAM_Colour TAlphaColor
#define VANT_PARAM_Float float
#define VANT_PARAM_Text const QString&
#define VANT_PARAM_Point const QPointF&
#define VANT_PARAM_Size const QSizeF&
#define VANT_PARAM_EnumName(E) E
#define VANT_PARAM_EnumOrdinal(E) E

#define VANT_SETTER_RO(Name, Form)
#define VANT_SETTER_RW(Name, Form)                                                                                     \
    void Set##Name(VANT_PARAM_##Form Value)                                                                            \
    {                                                                                                                  \
        SetSettingValue(SettingsRoot(), TSettingId::Name, Value);                                                      \
    }
#define VANT_SETTER_RWS(Name, Form)                                                                                    \
    void Set##Name(VANT_PARAM_##Form Value)                                                                            \
    {                                                                                                                  \
        SetSettingValue(SettingsRoot(), TSettingId::Name, Value);                                                      \
        Save();                                                                                                        \
    }
// Getter and setter of one row; the class provides SettingsRoot() (and Save() for RWS).
#define VANT_SETTING_ACCESSORS(Name, Access, Form, ...)                                                                \
    VANT_TYPE_##Form Get##Name()                                                                                       \
    {                                                                                                                  \
        return SettingValue<VANT_TYPE_##Form>(SettingsRoot(), TSettingId::Name);                                       \
    }                                                                                                                  \
    VANT_SETTER_##Access(Name, Form)
