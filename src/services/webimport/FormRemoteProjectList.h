#pragma once
// The dialog in which the signed-in user picks one of his web-edition projects, chooses
// the file to save it as and watches its download and conversion. States: loading (busy
// indicator), message (empty list, or a failure the user clicks to ask again), listing,
// selected (download and details enabled), running (list and buttons disabled, progress
// row shown; the dialog refuses to close). The remote project manager does the work.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/forms/DialogForm.h"
#include "services/webimport/RemoteProjectManager.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TUxlabel;

// One row of the list: the project's name.
class TRemoteProjectListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 30;

    explicit TRemoteProjectListItem(QWidget* AOwner = nullptr);

    const TRemoteProject& Project() const { return FProject; }
    void SetProject(const TRemoteProject& AValue);
    bool IsSelected() const { return FSelected; }
    void SetSelected(bool AValue);

    // A left-button release at TVantClock time ANowMs: 150 to 500 ms after the stored
    // time it is a double click; more than 500 ms after (or the first release) stores the
    // time. Also what the mouse does.
    void ReleaseAt(qint64 ANowMs);

    std::function<void(TRemoteProjectListItem* AItem)> OnSelect;
    std::function<void(TRemoteProjectListItem* AItem)> OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TRemoteProject FProject;
    bool FSelected = false;
    qint64 FLastReleaseMs = -1; // none yet
};

class TFrm_RemoteProjectList : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_RemoteProjectList(QWidget* AOwner = nullptr);
    ~TFrm_RemoteProjectList() override;

    TRemoteProjectManager* RemoteProjectManager() const { return FRemoteProjectManager; }
    void SetRemoteProjectManager(TRemoteProjectManager* AValue) { FRemoteProjectManager = AValue; }
    const QString& CurrentOpenFilename() const { return FCurrentOpenFilename; }
    void SetCurrentOpenFilename(const QString& AValue) { FCurrentOpenFilename = AValue; }

    // Asks for the file to save the project as (default: the save dialog); empty when
    // cancelled. Tests replace it.
    std::function<QString(const QString& AName)> OnAskSaveFileName;

    // V × 100 div T, shown as the bar's value and as text with "%".
    void SetProgress(int AValue, int ATotal);
    // Download and close buttons; enabling also ends the running state and enables the list.
    void SetBtnIsEnabled(bool AValue);
    void DoLoadMyWebProjects();
    void FillProjectList(const TRemoteProjectList& AList);
    // The message in place of the list; a clickable one asks for the list again.
    void ShowMessage(const QString& AText, bool AClickable);
    // Download of the selected project (the button, or a double click on a row).
    void DoLoad();
    void DoGetDownloadPath(const TRemoteProject& AProject, const QString& AFileName);
    void Btn_CheckInfoClick();
    void Lbl_MsgClick();
    void SelectItem(TRemoteProjectListItem* AItem);

    int Value() const { return FValue; }
    bool RunState() const { return FRunState; }
    bool IsMessageClickable() const { return FMsgClickable; }
    QList<TRemoteProjectListItem*> Items() const { return FItems; }
    TRemoteProjectListItem* Selected() const { return FSelected; }

    QWidget* Lyt_Main = nullptr;
    QWidget* Lyt_Lst = nullptr;
    QScrollArea* Lst_Project = nullptr;
    QWidget* Rct_Msg = nullptr;
    TUxlabel* Lbl_Msg = nullptr;
    QWidget* Lyt_ControlBar = nullptr;
    QPushButton* Btn_Load = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_CheckInfo = nullptr;
    QWidget* lyt1 = nullptr;
    QProgressBar* Pb_Value = nullptr;
    QLabel* Lbl_Value = nullptr;

protected:
    void InitStringResource() override;
    void LayoutForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void ClearItems();
    void LayoutItems();
    void HideBusy();
    void ShowBusy();
    void SetRunState(bool AValue);
    QString AskSaveFileName(const QString& AName);

    QPointer<TRemoteProjectManager> FRemoteProjectManager;
    QString FCurrentOpenFilename;
    QList<TRemoteProjectListItem*> FItems;
    TRemoteProjectListItem* FSelected = nullptr;
    int FValue = 0;
    bool FRunState = false;
    bool FMsgClickable = false;
    bool FShown = false;
    bool FBusy = false;
};
