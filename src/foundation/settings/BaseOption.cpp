/*
 * Gives each option group its view of one section in the store's document, and keeps the HTML
 * export records and logos of projects. Writers go through Data(), which creates the section;
 * const readers go through FindSection, which does not. Under "exportHtml" the records are keyed
 * by project ID, beside one "projectLogo" object that maps project IDs to logo paths.
 */
#include "foundation/settings/BaseOption.h"

#include "foundation/settings/AppOptionBase.h"

namespace {

const char kExportHtml[] = "exportHtml";
const char kProjectLogo[] = "projectLogo";

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// The section name is kept as a bare pointer, so it must outlive the group; the groups below pass
// string literals. The store must outlive the group too.
TBaseOption::TBaseOption(TAppOptionBase& Store, const char* Section, TSettingOwner Owner)
    : FStore(Store), FSection(Section), FOwner(Owner)
{
}

TJson& TBaseOption::Data()
{
    return JsonObjectMember(FStore.Data(), FSection);
}

void TBaseOption::SetDefaultOptionData()
{
    WriteDefaultSet(FStore.Data(), &FOwner);
}

TJson& TBaseOption::SettingsRoot()
{
    return FStore.Data();
}

const TJson* TBaseOption::FindSection() const
{
    return JsonFind(FStore.Data(), FSection);
}

TInterfaceOption::TInterfaceOption(TAppOptionBase& Store) : TBaseOption(Store, "interface", TSettingOwner::Interface)
{
}

TProjectOption::TProjectOption(TAppOptionBase& Store) : TBaseOption(Store, "project", TSettingOwner::Project)
{
}

void TProjectOption::ExportHTMLProjectInfo(const QString& ProjectID, const QString& LogoPath, const QString& Tips)
{
    const std::string id = Utf8(ProjectID);
    JsonSet(JsonObjectMember(JsonObjectMember(Data(), kExportHtml), id), "logoPath", JsonText(LogoPath));
    // An empty LogoPath is stored as empty text in the record but removes the entry under
    // "projectLogo".
    SetProjectLog(ProjectID, LogoPath);
    // Looked up again: storing the logo may have moved the record in memory.
    JsonSet(JsonObjectMember(JsonObjectMember(Data(), kExportHtml), id), "Tips", JsonText(Tips));
}

std::optional<TJson> TProjectOption::ExportHTMLProjectInfo(const QString& ProjectID) const
{
    const TJson* section = FindSection();
    const TJson* html = section ? JsonFind(*section, kExportHtml) : nullptr;
    if (!html)
        return std::nullopt;
    // A record that is not an object counts as missing, and the stored logo is tried instead.
    if (const TJson* record = JsonFind(*html, Utf8(ProjectID)); record && record->is_object())
        return *record;
    const QString logo = GetProjectLog(ProjectID);
    if (logo.isEmpty())
        return std::nullopt;
    TJson detached = TJson::object();
    detached["logoPath"] = JsonText(logo);
    return detached;
}

QString TProjectOption::GetProjectLog(const QString& ProjectID) const
{
    const TJson* section = FindSection();
    const TJson* html = section ? JsonFind(*section, kExportHtml) : nullptr;
    const TJson* logos = html ? JsonFind(*html, kProjectLogo) : nullptr;
    return logos ? JsonReadText(*logos, Utf8(ProjectID)) : QString();
}

// Names are matched ignoring ASCII case, so IDs "ab1" and "AB1" share one logo entry.
void TProjectOption::SetProjectLog(const QString& ProjectID, const QString& Value)
{
    if (ProjectID.isEmpty())
        return;
    TJson& logos = JsonObjectMember(JsonObjectMember(Data(), kExportHtml), kProjectLogo);
    if (Value.isEmpty())
        JsonRemove(logos, Utf8(ProjectID));
    else
        JsonSet(logos, Utf8(ProjectID), JsonText(Value));
}

TProxyOption::TProxyOption(TAppOptionBase& Store) : TBaseOption(Store, "app", TSettingOwner::Proxy)
{
}

TMobileOption::TMobileOption(TAppOptionBase& Store) : TBaseOption(Store, "mobile", TSettingOwner::Mobile)
{
}
