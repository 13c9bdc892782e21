#pragma once
// Option groups: typed views of one section of the settings document. A group holds no
// data of its own; every write goes straight into the document of its store, and the file
// changes with the store's next Save.

#include "foundation/settings/SettingTable.h"

#include <optional>

class TAppOptionBase;

class TBaseOption {
public:
    TBaseOption(TAppOptionBase& Store, const char* Section, TSettingOwner Owner);
    virtual ~TBaseOption() = default;
    TBaseOption(const TBaseOption&) = delete;
    TBaseOption& operator=(const TBaseOption&) = delete;

    // The section object, created when missing. Valid until the document changes shape.
    TJson& Data();

    // Writes the group's part of the default set of a new file.
    virtual void SetDefaultOptionData();
    virtual bool CheckUpdate() { return false; }
    virtual void Update() {}

protected:
    TJson& SettingsRoot();
    // The section when present; never creates it.
    const TJson* FindSection() const;

private:
    TAppOptionBase& FStore;
    const char* FSection;
    TSettingOwner FOwner;
};

// Section "interface": the state of the asset library panels.
class TInterfaceOption : public TBaseOption {
public:
    explicit TInterfaceOption(TAppOptionBase& Store);
#define VANT_INTERFACE_SETTING VANT_SETTING_ACCESSORS
#include "foundation/settings/AppOptionSettings.inc"
};

// Section "project": the picture, HTML demo and demo application exports, with one HTML
// export record per project.
class TProjectOption : public TBaseOption {
public:
    explicit TProjectOption(TAppOptionBase& Store);
#define VANT_PROJECT_SETTING VANT_SETTING_ACCESSORS
#include "foundation/settings/AppOptionSettings.inc"

    // Stores the HTML export record of a project: its "logoPath" (also kept as the
    // project's logo) and its "Tips" line.
    void ExportHTMLProjectInfo(const QString& ProjectID, const QString& LogoPath, const QString& Tips);
    // A copy of the project's record; when there is none but a logo is stored for the
    // project, an object holding only "logoPath"; otherwise nothing. Creates nothing.
    std::optional<TJson> ExportHTMLProjectInfo(const QString& ProjectID) const;
    // The logo path stored for the project; empty when none. Creates nothing.
    QString GetProjectLog(const QString& ProjectID) const;
    // Stores the project's logo path; an empty value removes it; an empty ProjectID does
    // nothing.
    void SetProjectLog(const QString& ProjectID, const QString& Value);
};

// Section "app": how the program reaches the web. The settings dialog edits these; the
// HTTP layer reads them. ReadProxyParams and WriteProxyParams keep the password enciphered
// in the file (which only its user can read): never log or show it.
class TProxyOption : public TBaseOption {
public:
    explicit TProxyOption(TAppOptionBase& Store);
#define VANT_PROXY_SETTING VANT_SETTING_ACCESSORS
#include "foundation/settings/AppOptionSettings.inc"
};

// Section "mobile": the mobile preview.
class TMobileOption : public TBaseOption {
public:
    explicit TMobileOption(TAppOptionBase& Store);
#define VANT_MOBILE_SETTING VANT_SETTING_ACCESSORS
#include "foundation/settings/AppOptionSettings.inc"
};
