#pragma once
// The application's settings store: the JSON document of "options.vko" in the per-user data
// root, opened once and kept for the whole run. Settings are read and written through the
// typed accessors (GetX / SetX, generated from AppOptionSettings.inc), the four option
// groups, or the generic Read / Write by key and section. Changes stay in memory until
// somebody calls Save (setting OpenProjectFilename and writing the default set save at once).

#include "foundation/settings/AppOptionBase.h"
#include "foundation/settings/BaseOption.h"

#include <QVariant>
#include <memory>

class TAppOption : public TAppOptionBase {
public:
    TAppOption();
    ~TAppOption() override;

#define VANT_APP_SETTING VANT_SETTING_ACCESSORS
#include "foundation/settings/AppOptionSettings.inc"

    // The option groups, created on first use and owned by the store.
    TInterfaceOption& InterfaceOption();
    TProjectOption& P();
    TProxyOption& Proxy();
    TMobileOption& Mobile();

    // The value stored under Key in Section, in the kind of DefaultValue: a double for any
    // number kind, a bool, a text; DefaultValue itself when Key is missing. Any other kind
    // of DefaultValue raises TVantException "Can not support this type." when Key is present.
    QVariant Read(const QString& Key, const QVariant& DefaultValue, const QString& Section);
    // Stores a number, bool or text under Key in Section; any other kind raises
    // TVantException "TApption: Can not support this type." and changes nothing.
    void Write(const QString& Key, const QVariant& Value, const QString& Section);
    // Whether Section holds Key.
    bool HasProperty(const QString& Key, const QString& Section);

    // Writes the default set of a new file, in its order, and saves.
    void SetDefaultOptionData();

    // True when section "optionfile" has no "version" or one below 2.
    bool CheckUpdate() override;
    QString GetOptionFileName() const override;

protected:
    void CreateDefaultData() override;
    QString GetDefaultOptionText() const override;
    TJson& SettingsRoot()
    {
        return Data();
    }

private:
    std::unique_ptr<TInterfaceOption> FInterfaceOption;
    std::unique_ptr<TProjectOption> FProjectOption;
    std::unique_ptr<TProxyOption> FProxyOption;
    std::unique_ptr<TMobileOption> FMobileOption;
};

// The one settings store of the process, created (and its file opened) on first use.
TAppOption& GetAppOption();
// Frees the store; the main window calls this last at shutdown. A later GetAppOption opens
// the file again.
void FreeAppOption();
