/*
 * Starts the web service script as a child process, learns its address from one JSON line on its
 * standard output, and steers it over HTTP. The constructor fills the error text or the port, base
 * address and certificate path; the control methods all build on that base address and go through
 * Call, which blocks until the answer is in. The destructor ends the process by closing its input,
 * and by force if that does not help.
 */
#include "support/RefService.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include "support/TestEnv.h"

namespace vantplex::test {

namespace {
    // An empty object stands for every failure: time ran out, the process ended, or the line was
    // not a JSON object. Waiting in steps of 100 ms lets the loop notice an exit or the time
    // limit.
    QJsonObject ReadReadyLine(QProcess& AProcess, int AMsecs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!AProcess.canReadLine()) {
            if (timer.elapsed() > AMsecs || AProcess.state() == QProcess::NotRunning)
                return {};
            AProcess.waitForReadyRead(100);
        }
        return QJsonDocument::fromJson(AProcess.readLine()).object();
    }
} // namespace

TRefService::TRefService() : TRefService(TOptions{})
{
}

TRefService::TRefService(const TOptions& AOptions)
{
    QStringList arguments{ToolPath(QStringLiteral("websvc/websvc.py")), QStringLiteral("--max-seconds"),
                          QString::number(AOptions.MaxSeconds), QStringLiteral("--max-requests"),
                          QString::number(AOptions.MaxRequests)};
    // The work folder is this object's temporary one. FDir is declared before FProcess and so is
    // destroyed after it.
    if (AOptions.Tls)
        arguments << QStringLiteral("--tls") << QStringLiteral("--workdir") << FDir.path();
    if (!AOptions.Seed.isEmpty())
        arguments << QStringLiteral("--seed") << AOptions.Seed;
    if (!AOptions.State.isEmpty())
        arguments << QStringLiteral("--state") << AOptions.State;
    FProcess.setProgram(QStringLiteral(VANTPLEX_PYTHON));
    FProcess.setArguments(arguments);
    // Standard output must carry the JSON line unmixed, while error output is kept apart for the
    // message below.
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.start();
    // Both early returns leave the base address empty and the port 0; IsRunning then answers false
    // because FError is set.
    if (!FProcess.waitForStarted(10000)) {
        FError = QStringLiteral("cannot start " VANTPLEX_PYTHON ": ") + FProcess.errorString();
        return;
    }
    const QJsonObject ready = ReadReadyLine(FProcess, 30000);
    if (ready.isEmpty()) {
        FError = QStringLiteral("the service did not start: ") + QString::fromUtf8(FProcess.readAllStandardError());
        return;
    }
    FPort = ready.value(QStringLiteral("port")).toInt();
    FBase = ready.value(QStringLiteral("base")).toString();
    FCert = ready.value(QStringLiteral("cert")).toString();
}

TRefService::~TRefService()
{
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // The service gets 5 seconds to leave by itself, then it is killed and given 2 more to be
    // reaped.
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) {
        FProcess.kill();
        FProcess.waitForFinished(2000);
    }
}

// Waits in a local event loop, so other events of the test program are handled meanwhile. An
// answer that is not a JSON object, or none within 10 seconds, gives an empty object, which
// Requests and SyncProjects turn into an empty array.
QJsonObject TRefService::Call(const QString& AMethod, const QString& APath, const QJsonObject& ABody)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(FBase + APath)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!FCert.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The service's certificate is self-signed, so verification succeeds only if it is added
        // to the authorities of this request.
        ssl.addCaCertificates(QSslCertificate::fromPath(FCert));
        request.setSslConfiguration(ssl);
    }
    // Any method other than "GET" is sent as a POST, and ABody is used only there.
    QNetworkReply* reply = AMethod == QLatin1String("GET")
        ? manager.get(request)
        : manager.post(request, QJsonDocument(ABody).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop ends with whichever comes first, the reply or the timer; with the loop as context,
    // a late timer does nothing once the loop is gone.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject result = QJsonDocument::fromJson(reply->readAll()).object();
    // The reply is deleted while its manager still exists, as the manager is a local of this call.
    delete reply;
    return result;
}

QJsonArray TRefService::Requests()
{
    return Call(QStringLiteral("GET"), QStringLiteral("/_test/log")).value(QStringLiteral("requests")).toArray();
}

void TRefService::Reset()
{
    Call(QStringLiteral("POST"), QStringLiteral("/_test/reset"));
}

void TRefService::SeedUser(const QString& AEmail, const QString& APassword, bool ABlocked)
{
    const QJsonObject user{{QStringLiteral("email"), AEmail},
                           {QStringLiteral("password"), APassword},
                           {QStringLiteral("blocked"), ABlocked}};
    Call(QStringLiteral("POST"), QStringLiteral("/_test/seed"), {{QStringLiteral("users"), QJsonArray{user}}});
}

void TRefService::SeedAccount(const QJsonObject& AAccount)
{
    Call(QStringLiteral("POST"), QStringLiteral("/_test/seed"), {{QStringLiteral("users"), QJsonArray{AAccount}}});
}

void TRefService::ExpireTokens(const QString& AEmail)
{
    QJsonObject body;
    // An empty address leaves the member out of the body instead of sending an empty string.
    if (!AEmail.isEmpty())
        body.insert(QStringLiteral("email"), AEmail);
    Call(QStringLiteral("POST"), QStringLiteral("/_test/expire"), body);
}

void TRefService::SetUpdateOffer(const QJsonObject& AOffer)
{
    Call(QStringLiteral("POST"), QStringLiteral("/_test/update-offer"), AOffer);
}

QJsonArray TRefService::SyncProjects()
{
    return Call(QStringLiteral("GET"), QStringLiteral("/_test/sync")).value(QStringLiteral("projects")).toArray();
}

void TRefService::ForceReply(const QString& APath, const QJsonObject& AReply)
{
    Call(QStringLiteral("POST"), QStringLiteral("/_test/force"),
         {{QStringLiteral("path"), APath}, {QStringLiteral("reply"), AReply}});
}

void TRefService::PutFile(const QString& AName, const QByteArray& AData)
{
    // JSON strings cannot carry arbitrary bytes, so the data travels as Base64, which is plain
    // ASCII and survives the Latin-1 conversion.
    Call(QStringLiteral("POST"), QStringLiteral("/_test/file"),
         {{QStringLiteral("name"), AName}, {QStringLiteral("data"), QString::fromLatin1(AData.toBase64())}});
}

void TRefService::SetSkills(const QJsonArray& ASkills)
{
    Call(QStringLiteral("POST"), QStringLiteral("/_test/skills"), QJsonObject{{QStringLiteral("skills"), ASkills}});
}

void TRefService::Fault(const QString& APath, const QString& AMode, int ACount, const QJsonObject& AExtra)
{
    // The extra members go in first, so APath and AMode win over members of the same name. With
    // ACount 2 the body holds "count": 2; with 0 it has no "count" unless AExtra brings one.
    QJsonObject body = AExtra;
    body.insert(QStringLiteral("path"), APath);
    body.insert(QStringLiteral("mode"), AMode);
    if (ACount > 0)
        body.insert(QStringLiteral("count"), ACount);
    Call(QStringLiteral("POST"), QStringLiteral("/_test/fault"), body);
}

void TRefService::ClearFaults()
{
    Call(QStringLiteral("POST"), QStringLiteral("/_test/clear-faults"));
}

} // namespace vantplex::test
