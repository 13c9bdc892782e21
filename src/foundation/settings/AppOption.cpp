/*
 * Keeps the application's single settings document and converts between its JSON values and
 * QVariant. GetAppOption builds the store on first use and opens its file; a new file gets its
 * defaults through CreateDefaultData. Read and Write classify a QVariant with KindOf, look up the
 * section and work on the document in Data(). The option groups are made on demand and refer back
 * to this store, so none may be used after FreeAppOption.
 */
#include "foundation/settings/AppOption.h"

#include "foundation/platform/AppUtils.h"
#include "foundation/core/VantException.h"

namespace {

std::unique_ptr<TAppOption> g_appOption;

enum class TValueKind { Number, Boolean, Text, Other };

TValueKind KindOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Double:
    case QMetaType::Float:
        return TValueKind::Number;
    case QMetaType::Bool:
        return TValueKind::Boolean;
    case QMetaType::QString:
        return TValueKind::Text;
    default:
        return TValueKind::Other;
    }
}

bool IsIntegerKind(const QVariant& value)
{
    const int id = value.metaType().id();
    return id != QMetaType::Double && id != QMetaType::Float;
}

} // namespace

TAppOption::TAppOption() = default;
TAppOption::~TAppOption() = default;

TInterfaceOption& TAppOption::InterfaceOption()
{
    if (!FInterfaceOption)
        FInterfaceOption = std::make_unique<TInterfaceOption>(*this);
    return *FInterfaceOption;
}

TProjectOption& TAppOption::P()
{
    if (!FProjectOption)
        FProjectOption = std::make_unique<TProjectOption>(*this);
    return *FProjectOption;
}

TProxyOption& TAppOption::Proxy()
{
    if (!FProxyOption)
        FProxyOption = std::make_unique<TProxyOption>(*this);
    return *FProxyOption;
}

TMobileOption& TAppOption::Mobile()
{
    if (!FMobileOption) {
        FMobileOption = std::make_unique<TMobileOption>(*this);
        // Runs when the group is made, so later calls leave the document alone; the defaults stay
        // in memory until the next Save.
        FMobileOption->SetDefaultOptionData();
    }
    return *FMobileOption;
}

QVariant TAppOption::Read(const QString& Key, const QVariant& DefaultValue, const QString& Section)
{
    const TJson* stored = JsonFind(JsonObjectMember(Data(), Section.toStdString()), Key.toStdString());
    if (!stored)
        return DefaultValue;
    // The default's kind picks the conversion: stored text "12,5" read with a number default gives
    // 12.5, while a stored true gives the default back.
    switch (KindOf(DefaultValue)) {
    case TValueKind::Number:
        if (std::optional<double> v = JsonAsFloat(*stored))
            return QVariant(*v);
        return DefaultValue;
    case TValueKind::Boolean:
        if (std::optional<bool> v = JsonAsBool(*stored))
            return QVariant(*v);
        return DefaultValue;
    case TValueKind::Text:
        if (std::optional<QString> v = JsonAsText(*stored))
            return QVariant(*v);
        return DefaultValue;
    case TValueKind::Other:
        break;
    }
    throw TVantException(QStringLiteral("Can not support this type."));
}

void TAppOption::Write(const QString& Key, const QVariant& Value, const QString& Section)
{
    TJson json;
    switch (KindOf(Value)) {
    case TValueKind::Number:
        // Integers skip the detour through double, which would lose digits above 2^53. A double
        // 3.0 becomes the integer 3 in JsonNumber; 2.5 stays 2.5.
        json = IsIntegerKind(Value) ? TJson(static_cast<TJson::number_integer_t>(Value.toLongLong()))
                                    : JsonNumber(Value.toDouble());
        break;
    case TValueKind::Boolean:
        json = Value.toBool();
        break;
    case TValueKind::Text:
        json = JsonText(Value.toString());
        break;
    case TValueKind::Other:
        throw TVantException(QStringLiteral("TApption: Can not support this type."));
    }
    // Reached after the kind is accepted, so a rejected value leaves no empty section behind.
    JsonSet(JsonObjectMember(Data(), Section.toStdString()), Key.toStdString(), std::move(json));
}

bool TAppOption::HasProperty(const QString& Key, const QString& Section)
{
    return JsonFind(JsonObjectMember(Data(), Section.toStdString()), Key.toStdString()) != nullptr;
}

void TAppOption::SetDefaultOptionData()
{
    WriteDefaultSet(Data(), nullptr);
    Save();
}

bool TAppOption::CheckUpdate()
{
    const TJson* version = JsonFind(JsonObjectMember(Data(), "optionfile"), "version");
    if (!version)
        return true;
    // JsonAsFloat would also parse text, hence the number test first: 1 gives true, 2 gives false,
    // and the text "1" gives false.
    const std::optional<double> v = version->is_number() ? JsonAsFloat(*version) : std::nullopt;
    return v && *v < 2;
}

QString TAppOption::GetOptionFileName() const
{
    return GetVantplexPath() + QStringLiteral("/options.vko");
}

void TAppOption::CreateDefaultData()
{
    // The base call must come first: it resets the document, which would wipe defaults written
    // before it.
    TAppOptionBase::CreateDefaultData();
    SetDefaultOptionData();
}

QString TAppOption::GetDefaultOptionText() const
{
    return QStringLiteral("{}");
}

TAppOption& GetAppOption()
{
    // The pointer is set after Create has opened the file, so code running inside Open must not
    // call GetAppOption: it would find null and start a second store.
    if (!g_appOption)
        g_appOption = TAppOptionBase::Create<TAppOption>();
    return *g_appOption;
}

void FreeAppOption()
{
    g_appOption.reset();
}
