#pragma once
// The phone preview's presenter: it keeps a copy of the saved project and the project's
// HTML demo in the temporary folder, runs the local web server on a port taken from the
// instance coordinator, and drives the panel that shows the QR code of the preview's
// address.

#include <QPointer>
#include <functional>

#include "foundation/presenter/MVPUtils.h"
#include "render/webpreview/LocalWebServer.h"

class IWebService;
class TProjectManager;
class TVantPageWorker;

enum TLocalWebServerStatus { lwLaunchBefore, lwLaunchSuccess, lwLaunchError };

class ILocalWebServerView : public IMVPView {
public:
    virtual void NotifyRefresh() = 0;
    virtual void UpdateWebServerStatus(TLocalWebServerStatus AStatus, const QString& AError) = 0;
};

// Opens a web address in the browser; tests replace it.
std::function<void(const QString& AUrl)>& LocalWebOpenUrlHook();
// The address chooser: parent, addresses and current address; the chosen address, empty
// when cancelled. By default the modal TFrm_WebPreviewSetting.
std::function<QString(QWidget* AParent, const QStringList& AList, const QString& ACurrent)>& LocalWebChooseIPHook();

class TLocalWebServerPresenter : public TMVPPresenter, public IPurgatoryItem {
    Q_OBJECT
public:
    // The port comes from the web service (the process's instance coordinator when null)
    // and is recorded as used until the presenter goes. AIdleMs: the idle limit of a
    // connection.
    explicit TLocalWebServerPresenter(QObject* AOwner = nullptr, IWebService* AWebService = nullptr,
                                      int AIdleMs = 10000);
    ~TLocalWebServerPresenter() override;

    bool Active() const;
    // On: the copy and the demo are prepared first; the panel shows the address on success.
    void SetActive(bool AValue);
    QStringList IPList() const;
    QString RunURL() const;
    // The server's bare address (Root + "/"), answered as RunURL is: what the panel's QR code
    // holds and its text shows.
    QString AddressURL() const;
    QString ErrorMessage() const { return FErrorMessage; }
    int WebPort() const { return FWebPort; }
    TLocalWebServerManager* Server() const { return FServer; }
    QString PreviewFilename() const { return FPreviewFilename; }

    TProjectManager* ProjectManager() const { return FProjectManager; }
    // Prepares the copy and hands the project's ID to the server.
    void SetProjectManager(TProjectManager* AValue);
    // The page worker that renders the demo's pages; without one no demo is written.
    void SetPageWorker(TVantPageWorker* AValue);

    // Run when the user closes the panel.
    std::function<void()> OnCloseProc;

    // The project changed on disk: the panel offers a refresh while the server runs.
    void RefreshWebServer();
    void GoRefresh();
    void GoClose();
    void GoHelpError();
    // Restarts the server, lets the user choose an address, and restarts it on the chosen
    // one (kept in the settings).
    void GoShowIPListView();

    // The help page about phone preview problems; empty without the maker's site.
    static QString HelpURL();
    // Not while the copy and the demo are being written: the demo's export lets events in,
    // among them the panel's close and the collector's tick.
    bool IsReadyToFree() override { return !FPreparing; }

protected:
    IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) override;
    void DoShow() override;

private:
    void PrepareProjectFile();
    // Writes the HTML demo into the "lan" folder; false on failure.
    // AError receives what failed and why.
    bool PrepareDemo(const QString& AProjectID, QString& AError);
    void ShowStatus(TLocalWebServerStatus AStatus, const QString& AError = QString());
    void RestartServer();
    ILocalWebServerView* WebView() const;

    QString FPreviewFilename;
    QString FErrorMessage;
    int FWebPort = 0;
    // Ports of the shared list found held by another program: kept in the list (so no
    // other window of ours tries them) until this server goes.
    QList<int> FBusyPorts;
    IWebService* FWebService = nullptr;
    TLocalWebServerManager* FServer = nullptr;
    TProjectManager* FProjectManager = nullptr;
    QPointer<TVantPageWorker> FPageWorker;
    bool FPreparing = false;
};
