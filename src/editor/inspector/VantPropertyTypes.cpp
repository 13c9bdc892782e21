/*
 * Translates Qt property metadata into the descriptions the inspector lists. Looking up one name
 * and listing a whole class both end in the same translation, so a property is described alike
 * whichever way it is reached. Plain value types are settled by metatype id; only what is left
 * goes through the tests for sets, enumerations, objects and gadgets, in that order. The row
 * object's part keeps the state entry it owns and the ordinals its editor leaves out.
 */
#include "editor/inspector/VantPropertyTypes.h"

#include <QGraphicsObject>
#include <QMap>
#include <QStringList>
#include <algorithm>

#include "components/VantComStates.h"
#include "components/VantPropertyAccess.h"

namespace {

// Property indexes run on from base class to derived class, so the property count of Qt's class is
// the index of the first property declared below it. For a direct QObject subclass that is 1, as
// QObject itself has only objectName.
int FirstOwnPropertyIndex(const QMetaObject* AMeta)
{
    for (const QMetaObject* m = AMeta; m; m = m->superClass()) {
        if (m == &QGraphicsObject::staticMetaObject || m == &QObject::staticMetaObject)
            return m->propertyCount();
    }
    return 0;
}

// "VantEnums::TRotationAngle" -> "TRotationAngle"; "TRange*" -> "TRange".
QString BareTypeName(const char* AName)
{
    QString name = QString::fromLatin1(AName);
    if (name.endsWith(QLatin1Char('*')))
        name.chop(1);
    const int scope = name.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        name = name.mid(scope + 2);
    return name.trimmed();
}

} // namespace

TPropInfo PropInfoOf(const QMetaProperty& AProp)
{
    TPropInfo info;
    if (!AProp.isValid())
        return info;
    info.Name = QString::fromLatin1(AProp.name());
    info.Prop = AProp;
    const QMetaType type = AProp.metaType();
    switch (type.id()) {
    case QMetaType::Bool:
        info.Kind = TkEnumeration;
        info.TypeName = QStringLiteral("Boolean");
        return info;
    case QMetaType::Int:
    case QMetaType::Short:
        info.Kind = TkInteger;
        info.TypeName = QStringLiteral("Integer");
        return info;
    case QMetaType::UChar:
        info.Kind = TkInteger;
        info.TypeName = QStringLiteral("Byte");
        return info;
    case QMetaType::UInt:
        // Colours are the only unsigned 32-bit values the components publish.
        info.Kind = TkInteger;
        info.TypeName = QStringLiteral("TAlphaColor");
        return info;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        info.Kind = TkInt64;
        info.TypeName = QStringLiteral("Int64");
        return info;
    case QMetaType::Float:
        info.Kind = TkFloat;
        info.TypeName = QStringLiteral("Single");
        return info;
    case QMetaType::Double:
        info.Kind = TkFloat;
        info.TypeName = QStringLiteral("Double");
        return info;
    case QMetaType::QString:
        info.Kind = TkUString;
        info.TypeName = QStringLiteral("string");
        return info;
    case QMetaType::QChar:
        info.Kind = TkWChar;
        info.TypeName = QStringLiteral("Char");
        return info;
    case QMetaType::QStringList:
        info.Kind = TkClass;
        info.TypeName = QStringLiteral("TStringList");
        return info;
    case QMetaType::QVariant:
        info.Kind = TkVariant;
        info.TypeName = QStringLiteral("Variant");
        return info;
    default:
        break;
    }
    // The order of the tests decides: a type that both this test and the next accept is described
    // as a set.
    if (TVantPropertyResolver::IsSetValued(AProp)) {
        info.Kind = TkSet;
        info.Enum = TVantPropertyResolver::EnumOf(AProp);
        info.TypeName = BareTypeName(type.name());
        return info;
    }
    if (TVantPropertyResolver::IsEnumValued(AProp)) {
        info.Kind = TkEnumeration;
        info.Enum = TVantPropertyResolver::EnumOf(AProp);
        info.TypeName = QString::fromLatin1(info.Enum.enumName());
        return info;
    }
    if (TVantPropertyResolver::IsObjectValued(AProp)) {
        info.Kind = TkClass;
        info.TypeName = BareTypeName(type.name());
        return info;
    }
    if (type.flags() & QMetaType::IsGadget) {
        info.Kind = TkRecord;
        info.TypeName = BareTypeName(type.name());
        return info;
    }
    // An unknown kind still carries its name, so IsValid() is true for it; callers must look at
    // Kind.
    info.Kind = TkUnknown;
    info.TypeName = BareTypeName(type.name());
    return info;
}

TPropInfo FindPropInfo(const QObject* AObject, const QString& AName)
{
    if (!AObject)
        return {};
    const TPublishedProp prop = TVantPropertyResolver::Find(AObject, AName);
    if (!prop.IsValid() || prop.Member >= 0)
        return {};
    return PropInfoOf(prop.Prop);
}

QList<TPropInfo> PublishedPropInfos(const QObject* AObject)
{
    QList<TPropInfo> result;
    if (!AObject)
        return result;
    const QMetaObject* meta = AObject->metaObject();
    // The most derived declaration of each name.
    QMap<QString, QMetaProperty> byName;
    // Ascending indexes go from base to derived, and insert() replaces, so a redeclared property
    // ends with its derived version.
    for (int i = FirstOwnPropertyIndex(meta); i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        byName.insert(QString::fromLatin1(prop.name()), prop);
    }
    QStringList names = byName.keys();
    // The map's own order is case-sensitive and would put "Zoom" before "alpha".
    std::sort(names.begin(), names.end(),
              [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    for (const QString& name : std::as_const(names))
        result.append(PropInfoOf(byName.value(name)));
    return result;
}

// Defined here because the header only forward-declares TVantComState, and deleting the owned
// entry needs the complete type.
TVantPropObject::~TVantPropObject() = default;

void TVantPropObject::SetState(std::unique_ptr<TVantComState> AState)
{
    // The previous entry is destroyed here, so a pointer taken earlier from State() dangles.
    FState = std::move(AState);
}

void TVantPropObject::SetPropHiddenEnumEntry(const THiddenEnumEntry& AEntry)
{
    // An entry for another property leaves the record as it was.
    if (!AEntry.PropName.startsWith(Info.Name, Qt::CaseSensitive))
        return;
    PropHiddenEnumRecord.PropName = Info.Name;
    PropHiddenEnumRecord.Ids.clear();
    // Parts that are not numbers are dropped: "2, 5,x,,7" gives 2, 5, 7. Duplicates stay.
    const QStringList parts = AEntry.Ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            PropHiddenEnumRecord.Ids.append(id);
    }
}
