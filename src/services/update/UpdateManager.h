#pragma once
// The update check: asks the web service whether another version of the program is
// offered and shows what changed in the update dialog. The main window owns one manager
// and starts the launch check 800 ms after it is shown (CheckUpdateForDelay); the menu
// command runs the same check on request.
//
// This program installs nothing itself: both buttons of the dialog open the offered
// version's page in the browser (OpenExternalLink, http and https only). An installer
// remembered by an older run ("downloadSaveUpdateVersion", "downloadSaveUpdateExePath")
// is forgotten when an offer is shown.
//
// Nothing runs without a usable web-service address (TServiceConfig).

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TClockTimer;

// One newer version of the service's answer.
class TVersionEntity {
public:
    QString Version;
    QDate UpdateTime; // null when "addTime" did not read as a date
    QString UpdateRecord;
};

// The service's answer: the offered version and the versions newer than the running one.
class TUpdateEntity {
public:
    QString Version;
    QString Message;
    QString DownloadURL;
    QString DownloadWebURL;
    std::vector<std::unique_ptr<TVersionEntity>> VersionList;

    // Fills the entity from a reply of code 0; raises EJsonError (or std::exception) when
    // the text is no JSON object.
    void ParseWebSource(const QString& AText);
    void Clear();
};

class TUpdateManager : public QObject {
    Q_OBJECT
public:
    using TSuccessProc = std::function<void(TUpdateEntity* Entity)>;
    using TFailProc = std::function<void(const QString& Message)>;

    explicit TUpdateManager(QObject* AOwner = nullptr);
    ~TUpdateManager() override;

    // The running program's version, sent with the check and the error reports.
    static QString CurrentVersion();
    // The failure text of a request that found no usable answer.
    static QString NetworkErrorText();

    // Runs CheckUpdate as a launch check AMsecs later (on TVantClock); the timer exists
    // only until it fires.
    void CheckUpdateForDelay(int AMsecs);
    bool IsDelayedCheckWaiting() const { return FTimer != nullptr; }
    // Asks the service, unless it is a launch check and "isAutoUpdate" is false.
    void CheckUpdate(bool IsLunchCheck);
    // GET "/software/checkNewerVersionForVantupV2"; the request dies with AOwner (this
    // manager when null). Failure texts: the service's message, or NetworkErrorText for a
    // transport failure or a reply that is no JSON object.
    void CheckUpdateRequest(QObject* AOwner, TSuccessProc ASuccess, TFailProc AFailure);
    // True stores the offered version as the one not to be told about again; false clears it.
    void SetNotAlertVersion(bool IsAlert);

    TUpdateEntity* UpdateEntity() const { return FUpdateEntity.get(); }

private:
    void PromptUpdate();

    TClockTimer* FTimer = nullptr;
    std::unique_ptr<TUpdateEntity> FUpdateEntity;
    // True while the dialog is open: a second offer (the launch check answering after a
    // check on request) does not open another one over it.
    bool FPrompting = false;
};
