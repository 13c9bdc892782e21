#pragma once
// Bringing a project of the web edition into the program: the signed-in user's web
// projects are listed in the list dialog (FormRemoteProjectList.h); the chosen one's
// package address is asked for, the package is converted into a project file the user
// chooses (ConvertUtil.h) and, when the user agrees, handed to OnComplete for opening.
//
// Requests of the web service (GET, token of the signed-in user):
//   <service>/project/myProjects?Token=           -> code, message, projects [{id, name}]
//   <service>/project/packageVX?Token=&projectId= -> code, message, URL
// A request that does not reach the service, or a reply that is no JSON object, fails
// with "网络连接异常！"; a code other than 0 with the reply's message.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TFrm_RemoteProjectList;

// One project of the web edition.
struct TRemoteProject {
    QString ID;
    QString Name;
};
using TRemoteProjectList = QList<TRemoteProject>;

using TRemoteListSuccessProc = std::function<void(const TRemoteProjectList& AList)>;
using TRemoteTextProc = std::function<void(const QString& AText)>;

class TRemoteProjectManager : public QObject {
    Q_OBJECT
public:
    explicit TRemoteProjectManager(QObject* AOwner = nullptr);
    ~TRemoteProjectManager() override;

    // Receives the converted file the user wants to open now.
    std::function<void(const QString& AFileName)> OnComplete;
    // Shows the dialog and waits for it to close (default: exec). Tests replace it.
    std::function<void(TFrm_RemoteProjectList& ADialog)> OnRunDialog;

    // The list dialog over the main form, modal; afterwards OnComplete with the converted
    // file when the user asked to open it.
    void ShowRemoteProjectList(const QString& CurrentOpenFilename);
    // The user's web projects. Nothing is reported once AObject is destroyed.
    void LoadMyRemoteProjectList(QObject* AObject, const TRemoteListSuccessProc& ASuccess,
                                 const TRemoteTextProc& AFault);
    // The package address of a project; Sender is the list dialog (or another waiting
    // object): nothing is reported once it is destroyed.
    void GetRemoteProjectPath(QObject* Sender, const TRemoteProject& ARemoteProject, const TRemoteTextProc& ASuccess,
                              const TRemoteTextProc& AFault);
    // Converts the package at AURL into AFileName, reporting to Sender (the list dialog).
    void DoConvert(QObject* Sender, const QString& AURL, const QString& AFileName, const QString& ProjectID);
    // After a successful conversion: asks whether to open the file now.
    void AskOpenConverted(QObject* Sender);
    // Opens the project's page of the web site in the browser.
    static void CheckOnLine(const QString& ProjectID);
    // The page CheckOnLine opens; empty without a web site address.
    static QString OnLineAddress(const QString& ProjectID);

    const QString& ZipFileName() const { return FZipFileName; }
    bool OpenNow() const { return FOpenNow; }

    // Reads a list reply; false for a reply that is no JSON object (AMessage then empty)
    // or whose code is not 0 (AMessage its message).
    static bool ReadProjectList(const QString& AText, TRemoteProjectList& AList, QString& AMessage);
    // Reads a package address reply like ReadProjectList.
    static bool ReadPackageAddress(const QString& AText, QString& AURL, QString& AMessage);

private:
    QString FZipFileName;
    bool FOpenNow = false;
};

// The message of a request that does not reach the web service.
inline const QString KRemoteNetworkError = QStringLiteral("网络连接异常！");
