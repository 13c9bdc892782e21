/*
 * Keeps named options in one JSON object shared by the whole process, converting QVariant to JSON
 * on writing and back on reading. The exact type is not kept: integers come back in the smallest
 * fitting of two widths, and types without a case of their own come back as text.
 */
#include "foundation/appstate/AppRuntimeOptions.h"

#include <QMetaType>

namespace {

TJson VariantToJson(const QVariant& Value)
{
    if (!Value.isValid() || Value.isNull())
        return nullptr;
    switch (Value.metaType().id()) {
    case QMetaType::Bool:
        return Value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return Value.toDouble();
    default:
        return JsonText(Value.toString());
    }
}

QVariant JsonToVariant(const TJson& Value)
{
    if (Value.is_boolean())
        return Value.get<bool>();
    // Asked before is_number_integer, which is true for unsigned numbers too. 3000000000 exceeds
    // INT_MAX and comes back as qulonglong, 5 as int.
    if (Value.is_number_unsigned()) {
        const auto v = Value.get<quint64>();
        return v <= quint64(INT_MAX) ? QVariant(int(v)) : QVariant(qulonglong(v));
    }
    if (Value.is_number_integer()) {
        const auto v = Value.get<qint64>();
        return (v >= INT_MIN && v <= INT_MAX) ? QVariant(int(v)) : QVariant(qlonglong(v));
    }
    if (Value.is_number_float())
        return Value.get<double>();
    if (Value.is_string())
        return QString::fromStdString(Value.get<std::string>());
    // Null, arrays and objects end here, so a stored null reads like a missing name.
    return QVariant();
}

} // namespace

TJson& TAppRuntimeOptions::Map()
{
    // Created on the first call, so it is ready whenever it is first used.
    static TJson map = TJson::object();
    return map;
}

QVariant TAppRuntimeOptions::GetProperties(const QString& AName)
{
    const std::string name = AName.toStdString();
    const TJson* value = JsonFind(std::as_const(Map()), name);
    return value ? JsonToVariant(*value) : QVariant();
}

void TAppRuntimeOptions::SetProperties(const QString& AName, const QVariant& Value)
{
    JsonSet(Map(), AName.toStdString(), VariantToJson(Value));
}
