/*
 * Asks the web service for the signed-in user's projects and turns the JSON reply into project
 * records. ListSyncProject starts an asynchronous request whose success handler hands the text to
 * ReadProjectList, and the verdict picks the success or the fault callback. Text and flag members
 * are read through two lenient helpers, so a missing or oddly typed one gives an empty text or
 * false instead of failing the whole list. Nothing is kept between calls: what the handlers need
 * travels in their captures.
 */
#include "services/cloud/CloudRequest.h"

#include "foundation/http/HttpServices.h"
#include "foundation/settings/JsonUtils.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"

namespace {

// A value that is no string comes back as its JSON text, so an ID sent as 42 reads as "42".
QString CloudJsonText(const TJson& AObject, const char* AName)
{
    const auto found = AObject.find(AName);
    if (found == AObject.end() || found->is_null())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
}

// Takes true, a non-zero number, or the text "true" or "1" with any case and outer blanks; the
// rest, null included, is false.
bool CloudJsonBool(const TJson& AObject, const char* AName)
{
    const auto found = AObject.find(AName);
    if (found == AObject.end())
        return false;
    if (found->is_boolean())
        return found->get<bool>();
    if (found->is_number())
        return found->get<double>() != 0;
    if (found->is_string()) {
        const QString text = QString::fromStdString(found->get<std::string>()).trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return false;
}

} // namespace

QString TCloudRequest::FormatLastDate(const QDateTime& ATime)
{
    if (!ATime.isValid())
        return QString();
    return ATime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

TCloudListReply TCloudRequest::ReadProjectList(const QString& AText, TCloudProjectList& AList)
{
    // Cleared before parsing, so a refused or unreadable reply never leaves earlier projects
    // behind.
    AList.clear();
    TJson reply;
    try {
        reply = ParseJsonText(AText.toStdString());
    } catch (const std::exception&) {
        return TCloudListReply::Unreadable;
    }
    if (!reply.is_object())
        return TCloudListReply::Unreadable;
    const auto code = reply.find("code");
    // A reply without a code passes, but a code that is present must be the integer 0: "0" sent as
    // text counts as refused.
    if (code != reply.end() && (!code->is_number_integer() || code->get<qint64>() != 0))
        return TCloudListReply::Refused;
    const auto projects = reply.find("projects");
    // No project list at all is a success with an empty list, not an error.
    if (projects == reply.end() || projects->is_null())
        return TCloudListReply::Listed;
    if (!projects->is_array())
        return TCloudListReply::Unreadable;
    for (const TJson& entry : *projects) {
        if (!entry.is_object())
            continue;
        TCloudProjectInfo info;
        info.ID = CloudJsonText(entry, "ID");
        info.Name = CloudJsonText(entry, "Title");
        info.key = CloudJsonText(entry, "Key");
        info.PublishedState = CloudJsonBool(entry, "Published");
        info.Version = CloudJsonText(entry, "Version");
        const QString platform = CloudJsonText(entry, "Platform");
        if (!EnumValueFromName(platform, info.Platform)) {
            info.Platform = MtMobile;
            info.UnknownPlatform = platform;
        }
        const auto time = entry.find("LatestVersionTime");
        if (time != entry.end() && time->is_number()) {
            // Seconds since the epoch with the fraction cut: 1700000000.9 becomes 1700000000.
            // Without a number LatestVersionTime stays invalid and LastDate empty.
            const qint64 seconds = time->is_number_float() ? qint64(time->get<double>()) : time->get<qint64>();
            info.LatestVersionTime = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime();
            info.LastDate = FormatLastDate(info.LatestVersionTime);
        }
        AList << info;
    }
    return TCloudListReply::Listed;
}

void TCloudRequest::ListSyncProject(const TCloudListSuccessProc& SuccessProc, const TCloudProc& FaultProc,
                                    const TCloudProc& OnRequestFinished, QObject* Component)
{
    TUserManager* users = GetUserManager();
    if (!TServiceConfig::IsConfigured() || !users->CurrentUser()) {
        // Same order as in the handlers below, so callers may rely on the finish call coming
        // before the outcome on every path.
        if (OnRequestFinished)
            OnRequestFinished();
        if (FaultProc)
            FaultProc();
        return;
    }
    auto* request = new THttpRequest(TServiceConfig::WebServiceURL() + QStringLiteral("/sync/list"));
    request->Method = HmGET;
    request->AddParameter(QStringLiteral("Token"), users->CurrentUser()->SID());
    if (Component)
        request->AddFreeNotifySelf(Component);
    // The callbacks are captured by value because the reply arrives after this method has
    // returned.
    request->SuccessProc = [SuccessProc, FaultProc, OnRequestFinished](const QString& AText) {
        // Nothing raised here may leave the handler.
        try {
            if (OnRequestFinished)
                OnRequestFinished();
            TCloudProjectList list;
            if (ReadProjectList(AText, list) == TCloudListReply::Listed) {
                if (SuccessProc)
                    SuccessProc(list);
            } else {
                // The list shows its error (a click asks again); a refused token also
                // brings the sign-in dialog, after which that click lists the projects.
                if (FaultProc)
                    FaultProc();
                GetUserManager()->RecoverExpiredSignIn(AText);
            }
        } catch (const std::exception&) {
        }
    };
    request->FailProc = [FaultProc, OnRequestFinished](THttpError) {
        try {
            if (OnRequestFinished)
                OnRequestFinished();
            if (FaultProc)
                FaultProc();
        } catch (const std::exception&) {
        }
    };
    request->Start();
}
