#include "services/update/UpdateManager.h"

#include <QPointer>

#include "controls/dialogs/Alert.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"
#include "services/ServiceConfig.h"
#include "services/update/UpdateForm.h"

namespace {

QString JsonText(const TJson& AObject, const char* AKey)
{
    const auto it = AObject.find(AKey);
    return it != AObject.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The code and message of a reply; false when it is no JSON object with an integer code.
bool ReadUpdateReply(const QString& AText, int& ACode, QString& AMessage)
{
    try {
        const TJson reply = ParseJsonText(AText.toStdString());
        if (!reply.is_object())
            return false;
        const auto code = reply.find("code");
        if (code == reply.end() || !code->is_number_integer())
            return false;
        ACode = code->get<int>();
        AMessage = JsonText(reply, "message");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void TUpdateEntity::Clear()
{
    Version.clear();
    Message.clear();
    DownloadURL.clear();
    DownloadWebURL.clear();
    VersionList.clear();
}

void TUpdateEntity::ParseWebSource(const QString& AText)
{
    const TJson reply = ParseJsonText(AText.toStdString());
    if (!reply.is_object())
        throw std::runtime_error("The update reply is no JSON object");
    Message = JsonText(reply, "message");
    VersionList.clear();
    const auto value = reply.find("value");
    if (value == reply.end() || !value->is_object()) {
        Version.clear();
        DownloadURL.clear();
        DownloadWebURL.clear();
        return;
    }
    Version = JsonText(*value, "version");
    DownloadURL = JsonText(*value, "downloadURL");
    DownloadWebURL = JsonText(*value, "pageURL");
    const auto newer = value->find("newerVersions");
    if (newer == value->end() || !newer->is_array())
        return;
    for (const TJson& item : *newer) {
        if (!item.is_object())
            continue;
        auto entity = std::make_unique<TVersionEntity>();
        entity->Version = JsonText(item, "version");
        // A date whose first ten characters read as year-month-day; anything else none.
        entity->UpdateTime = QDate::fromString(JsonText(item, "addTime").left(10), QStringLiteral("yyyy-MM-dd"));
        entity->UpdateRecord = JsonText(item, "updateLog").trimmed();
        VersionList.push_back(std::move(entity));
    }
}

TUpdateManager::TUpdateManager(QObject* AOwner) : QObject(AOwner), FUpdateEntity(std::make_unique<TUpdateEntity>())
{
}

TUpdateManager::~TUpdateManager() = default;

QString TUpdateManager::CurrentVersion()
{
    return QStringLiteral("2.1.2.2");
}

QString TUpdateManager::NetworkErrorText()
{
    return QStringLiteral("网络连接异常！");
}

void TUpdateManager::CheckUpdateForDelay(int AMsecs)
{
    delete FTimer;
    FTimer = new TClockTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(AMsecs);
    connect(FTimer, &TClockTimer::timeout, this, [this] {
        FTimer->stop();
        FTimer->deleteLater();
        FTimer = nullptr;
        CheckUpdate(true);
    });
    FTimer->start();
}

void TUpdateManager::CheckUpdate(bool IsLunchCheck)
{
    if (IsLunchCheck && !GetAppOption().GetIsAutoUpdate())
        return;
    CheckUpdateRequest(
        this,
        [this, IsLunchCheck](TUpdateEntity* AEntity) {
            if (AEntity->Version == CurrentVersion())
                return;
            // Any other text is an offer (the service may roll a version back); no text is
            // none.
            if (AEntity->Version.isEmpty())
                return;
            if (IsLunchCheck && AEntity->Version == GetAppOption().GetNotAlertUpdateVersion())
                return;
            PromptUpdate();
        },
        [IsLunchCheck](const QString& AMessage) {
            if (!IsLunchCheck)
                TAlert::Ok(AMessage, QStringLiteral("提示"));
        });
}

void TUpdateManager::CheckUpdateRequest(QObject* AOwner, TSuccessProc ASuccess, TFailProc AFailure)
{
    if (!TServiceConfig::IsConfigured())
        return;
    auto* request =
        new THttpRequest(TServiceConfig::WebServiceURL() + QStringLiteral("/software/checkNewerVersionForVantupV2"));
    request->Method = HmGET;
    request->AddParameter(QStringLiteral("name"), QStringLiteral("Vantplex"));
    request->AddParameter(QStringLiteral("version"), CurrentVersion());
    request->AddParameter(QStringLiteral("platform"), QStringLiteral("windows"));
    // No hardware identifier leaves the machine.
    request->AddParameter(QStringLiteral("mac"), QStringLiteral("MAC_ADDRESS"));
    request->AddFreeNotifySelf(AOwner ? AOwner : this);
    QPointer<TUpdateManager> self(this);
    request->SuccessProc = [self, ASuccess, AFailure](const QString& AText) {
        if (!self)
            return;
        int code = 0;
        QString message;
        if (!ReadUpdateReply(AText, code, message)) {
            if (AFailure)
                AFailure(NetworkErrorText());
            return;
        }
        if (code != 0) {
            if (AFailure)
                AFailure(message);
            return;
        }
        try {
            self->FUpdateEntity->ParseWebSource(AText);
        } catch (const std::exception&) {
            self->FUpdateEntity->Clear();
            if (AFailure)
                AFailure(NetworkErrorText());
            return;
        }
        if (ASuccess)
            ASuccess(self->FUpdateEntity.get());
    };
    request->FailProc = [AFailure](THttpError) {
        if (AFailure)
            AFailure(NetworkErrorText());
    };
    request->Start();
}

void TUpdateManager::SetNotAlertVersion(bool IsAlert)
{
    GetAppOption().SetNotAlertUpdateVersion(IsAlert ? FUpdateEntity->Version : QString());
}

void TUpdateManager::PromptUpdate()
{
    if (FPrompting)
        return;
    // This program downloads and runs no installer: one remembered by an older run is
    // forgotten.
    TAppOption& option = GetAppOption();
    if (!option.GetDownloadSaveUpdateVersion().isEmpty() || !option.GetDownloadSaveUpdateExePath().isEmpty()) {
        option.SetDownloadSaveUpdateVersion(QString());
        option.SetDownloadSaveUpdateExePath(QString());
    }
    FPrompting = true;
    {
        TUpdateForm form(GetCurrentModalForm(), this);
        form.exec();
    }
    FPrompting = false;
    FUpdateEntity->Clear();
}
