#pragma once
// The cloud project list: the signed-in user's cloud projects, one row per project with
// its view code, name, platform, last update and a padlock that publishes or unpublishes
// phone and pad projects; the user downloads (OK or a double click) and deletes projects
// (after typing "Delete"). The list is either loading (busy indicator), filled, empty or
// in error; while a download runs it is locked (SetIsRuning). The sync manager fills the
// handlers; the dialog holds no sync logic.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/forms/DialogForm.h"
#include "services/cloud/CloudRequest.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TUxlabel;

using TItemWidth = QList<float>;

class TSyncProjectListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 30;
    static constexpr int LockSize = 16;

    explicit TSyncProjectListItem(QWidget* AOwner = nullptr);

    const TCloudProjectInfo& SyncProject() const { return FSyncProject; }
    void SetSyncProject(const TCloudProjectInfo& AValue);
    TCloudProjectInfo& SyncProjectRef() { return FSyncProject; }
    // The header's column widths (key, name, platform, date, state).
    const TItemWidth& ItemWidth() const { return FItemWidth; }
    void SetItemWidth(const TItemWidth& AValue);
    // The project's cloud id.
    const QString& TagString() const { return FSyncProject.ID; }
    // The padlock's rectangle when publishing is offered, else empty.
    QRectF ReleaseRect() const { return FReleaseRect; }
    // Where the padlock is drawn (also when it is not offered).
    QRectF LockRect() const;
    // The platform as shown in the third column.
    QString PlatformText() const;
    // Whether the project may be published from here (a phone or pad project).
    bool CanPublish() const;

    bool IsSelected() const { return FSelected; }
    void SetSelected(bool AValue);

    // A left-button release at that point at TVantClock time ANowMs: a click on the
    // padlock, or one half of a double click (150 to 500 ms after the last accepted click;
    // later becomes the new accepted click; sooner is ignored). Also what the mouse does.
    void ReleaseAt(const QPointF& APoint, qint64 ANowMs);

    TNotifyEvent OnPublishedChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TCloudProjectInfo FSyncProject;
    QRectF FReleaseRect;
    TItemWidth FItemWidth;
    bool FSelected = false;
    qint64 FLastClickMs = -1; // the last accepted click, -1 for none
};

class TFrm_CloudList : public TFrm_Dialog {
    Q_OBJECT
public:
    using TRemoveSuccessProc = std::function<void(const QString& ID)>;
    using TReleaseAnswerProc = std::function<void(const QString& Key, bool Published)>;

    explicit TFrm_CloudList(QWidget* AOwner = nullptr);
    ~TFrm_CloudList() override;

    std::function<void(const TCloudListSuccessProc& Success, const TCloudProc& Fault)> OnCreateComplete;
    std::function<void(const QString& ID, const QString& Name)> OnStartDownload;
    std::function<void(const QString& Name, const QString& ID, const TRemoveSuccessProc& Success,
                       const TCloudProc& Fault)>
        OnRemoveFromCloud;
    std::function<void(const QString& ID, bool Published, const TReleaseAnswerProc& Answer)> OnRelease;

    // Column widths, then (with OnCreateComplete) the busy indicator and the request for
    // the list. Showing the dialog does this once.
    void FormShow();
    void FillList(const TCloudProjectList& AList);
    void ShowEmptyList();
    void ShowListError();
    void RemoveItem(const QString& AID);
    void EnableButtons();
    void Btn_OKClick();
    void Btn_RemoveClick();
    // A click on the message panel: asks again after an error.
    void Lbl_MsgClick();
    void Progress(double Value);
    void SetIsRuning(bool AValue);
    void SetProgressBarVisible(bool AValue);

    QList<TSyncProjectListItem*> Items() const { return FItems; }
    TSyncProjectListItem* Selected() const { return FSelected; }
    void SelectItem(TSyncProjectListItem* AItem);
    bool IsMessageClickable() const { return FMsgClickable; }

    QWidget* Header1 = nullptr;
    QLabel* Hd_Key = nullptr;
    QLabel* Hd_Name = nullptr;
    QLabel* Hd_Platform = nullptr;
    QLabel* Hd_Date = nullptr;
    QLabel* Hd_State = nullptr;
    QScrollArea* LstBx_Project = nullptr;
    QWidget* Rect_Msg = nullptr;
    TUxlabel* Lbl_Msg = nullptr;
    QPushButton* Btn_Remove = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QWidget* Layout3 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* Lbl_Progress = nullptr;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* event) override;
    void LayoutForm() override;

private:
    void ClearItems();
    void LayoutItems();
    void ShowMessage(const QString& AText, bool AClickable);
    void DoPublishedChange(TSyncProjectListItem* AItem);
    void StartDownload(TSyncProjectListItem* AItem);
    void RequestList();
    void HideBusy();
    TItemWidth HeaderWidths() const;

    QList<TSyncProjectListItem*> FItems;
    TSyncProjectListItem* FSelected = nullptr;
    bool FMsgClickable = false;
    bool FShown = false;
    bool FBusy = false;
};
