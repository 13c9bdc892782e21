// The settings file "options.vko" as the settings store finds it, plain; and an
// enciphered option file both as found and enciphered from the input under the options
// key. Every typed setting is read from what was opened, then the store saves.
#include "FuzzTarget.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "foundation/settings/SecurityOptionBase.h"
#include "foundation/settings/SettingTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class TSecretOptions : public TSecurityOptionBase {
public:
    // Beside the settings, in the per-user folder the test's home holds.
    QString GetOptionFileName() const override
    {
        return QFileInfo(TAppOption().GetOptionFileName()).absolutePath() + "/secret.vko";
    }

protected:
    QString GetDefaultOptionText() const override { return QStringLiteral("{}"); }
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void ReadEverySetting(TAppOptionBase& store)
{
    for (const TSettingDef& setting : AllSettings())
        ReadSetting(store.Data(), setting.Id);
    store.Save();
}

} // namespace

VANTPLEX_FUZZ_TARGET(Options)
{
    ExpectOwnErrors([&] {
        TAppOption probe;
        WriteFile(probe.GetOptionFileName(), bytes);
        auto store = TAppOptionBase::Create<TAppOption>();
        ReadEverySetting(*store);
    });
    const QString secret = TSecretOptions().GetOptionFileName();
    const std::optional<QByteArray> enciphered =
        TDesUtil::EncryptBytes(bytes, TKeyProvider::Key(TBuiltInKey::OptionsFile));
    for (const QByteArray& file : {bytes, enciphered.value_or(QByteArray())}) {
        ExpectOwnErrors([&] {
            WriteFile(secret, file);
            auto store = TAppOptionBase::Create<TSecretOptions>();
            ReadEverySetting(*store);
        });
    }
}
