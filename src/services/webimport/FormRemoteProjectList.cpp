/*
 * Lets the user pick a remote project and starts its download into a chosen file. The first show
 * asks the remote project manager for the list; the reply fills the rows or shows a message in
 * their place. A selected row enables the download, and DoLoad then asks for a file name, locks
 * the dialog and requests the project's address, with which DoConvert is started. FRunState,
 * FSelected and FBusy tie these steps together. Replies arrive through callbacks that may outlive
 * the dialog, so they hold it by QPointer and test it first.
 */
#include "services/webimport/FormRemoteProjectList.h"

#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "controls/dialogs/ListParts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/instances/ProjectPaths.h"

namespace {

constexpr int RemoteListMargin = 20;
constexpr int RemoteListTop = 48 + 16;
constexpr int RemoteBarHeight = 64; // the row of buttons and progress under the list
// Both bounds are exclusive. A gap of 150 ms or less is ignored, so two releases in very quick
// succession do not start a download.
constexpr qint64 RemoteDblClickMinMs = 150;
constexpr qint64 RemoteDblClickMaxMs = 500;

QPushButton* MakeRemoteButton(QWidget* AParent, const char* AName, int AWidth, bool ARed)
{
    QPushButton* button = MakeDialogButton(AParent, AName, ARed ? "ButtonRedstyle" : "buttonstyle");
    button->setFixedSize(AWidth, 32);
    return button;
}

// Whether the file is the project open here or in another instance of the program.
bool IsOpenProjectFile(const QString& AFileName, const QString& ACurrent)
{
    // Both sides are brought to canonical form first, so that two spellings of one path compare as
    // the same file.
    const QString file = CanonicalProjectPath(AFileName);
    if (!ACurrent.isEmpty() && SameProjectPath(file, CanonicalProjectPath(ACurrent)))
        return true;
    // Without an instance manager or its project service just the project open in this instance
    // can be recognised, and the answer is then false.
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    IProjectService* projects = instances ? instances->ProjectService() : nullptr;
    return projects && projects->IsProjectOpened(file);
}

} // namespace

// ---------------------------------------------------------------- list item

TRemoteProjectListItem::TRemoteProjectListItem(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("RemoteProjectListItem"));
    setFixedHeight(ItemHeight);
}

void TRemoteProjectListItem::SetProject(const TRemoteProject& AValue)
{
    FProject = AValue;
    setToolTip(AValue.Name);
    update();
}

void TRemoteProjectListItem::SetSelected(bool AValue)
{
    if (FSelected == AValue)
        return;
    FSelected = AValue;
    update();
}

void TRemoteProjectListItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintListRowBack(p, rect(), FSelected);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font());
    p.setPen(isEnabled() ? QColor(0x33, 0x33, 0x33) : QColor(0x99, 0x99, 0x99));
    const QRect text = rect().adjusted(12, 0, -12, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(FProject.Name, Qt::ElideRight, text.width()));
}

void TRemoteProjectListItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnSelect)
        OnSelect(this);
    QWidget::mousePressEvent(event);
}

// The gap is measured from the stored release, not from the latest one. With releases at 1000,
// 1100 and 1300 ms the second has a gap of 100 and changes nothing; the third has a gap of 300 and
// counts as a double click. A release at 1700 instead of 1300 (gap 700) would become the new
// stored time.
void TRemoteProjectListItem::ReleaseAt(qint64 ANowMs)
{
    if (FLastReleaseMs < 0) {
        FLastReleaseMs = ANowMs;
        return;
    }
    const qint64 gap = ANowMs - FLastReleaseMs;
    if (gap > RemoteDblClickMinMs && gap < RemoteDblClickMaxMs) {
        // The handler is called through a local copy, so the callable stays alive even if the row
        // is deleted while it runs.
        if (auto proc = OnDblClick)
            proc(this);
    } else if (gap > RemoteDblClickMaxMs) {
        FLastReleaseMs = ANowMs;
    }
}

void TRemoteProjectListItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A double click leads to DoLoad, which opens modal windows and lets other events run. The row
    // may be gone when ReleaseAt returns, so the base class is called just when the pointer still
    // holds.
    QPointer<TRemoteProjectListItem> self(this);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ReleaseAt(TVantClock::NowMs());
    if (self)
        QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- the dialog

TFrm_RemoteProjectList::TFrm_RemoteProjectList(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_RemoteProjectList"));
    Lyt_Main = new QWidget(this);
    Lyt_Main->setObjectName(QStringLiteral("Lyt_Main"));
    Lyt_Lst = new QWidget(Lyt_Main);
    Lyt_Lst->setObjectName(QStringLiteral("Lyt_Lst"));
    Lst_Project = MakeListView(Lyt_Lst, "Lst_Project", "RemoteListHost");
    Lst_Project->setStyleSheet(QStringLiteral("QScrollArea#Lst_Project { border: 1px solid #E5E5E5; }"));
    const TListMessagePanel message = MakeListMessagePanel(Lyt_Main, "Rct_Msg", "#F2F2F2");
    Rct_Msg = message.Panel;
    Lbl_Msg = message.Label;
    Lyt_ControlBar = new QWidget(Lyt_Main);
    Lyt_ControlBar->setObjectName(QStringLiteral("Lyt_ControlBar"));
    Btn_CheckInfo = MakeRemoteButton(Lyt_ControlBar, "Btn_CheckInfo", 86, false);
    Btn_Load = MakeRemoteButton(Lyt_ControlBar, "Btn_Load", 86, true);
    Btn_Cancel = MakeRemoteButton(Lyt_ControlBar, "Btn_Cancel", 86, false);
    // Both buttons act on the selected row and there is none yet; SelectItem enables them.
    Btn_Load->setEnabled(false);
    Btn_CheckInfo->setEnabled(false);
    const TListProgressRow progress = MakeListProgressRow(Lyt_ControlBar, "lyt1", "Pb_Value", "Lbl_Value");
    lyt1 = progress.Box;
    Pb_Value = progress.Bar;
    Lbl_Value = progress.Label;
    Lbl_Value->setAlignment(Qt::AlignCenter);

    connect(Btn_Load, &QPushButton::clicked, this, [this] { DoLoad(); });
    connect(Btn_CheckInfo, &QPushButton::clicked, this, [this] { Btn_CheckInfoClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Lbl_Msg, &TUxlabel::clicked, this, [this] { Lbl_MsgClick(); });

    resize(560, 440);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
}

TFrm_RemoteProjectList::~TFrm_RemoteProjectList()
{
    // The busy indicator does not belong to the dialog, so one that is closed while it waits for a
    // reply has to take it down itself.
    HideBusy();
}

void TFrm_RemoteProjectList::InitStringResource()
{
    SetTitle(QStringLiteral("下载在线版本项目"));
    Btn_Load->setText(QStringLiteral("下载"));
    Btn_Cancel->setText(QStringLiteral("取消"));
    Btn_CheckInfo->setText(QStringLiteral("查看详情"));
}

void TFrm_RemoteProjectList::LayoutForm()
{
    TFrm_Dialog::LayoutForm();
    // Lbl_Value is the last control the constructor makes. Once it is set the others exist too, so
    // a layout that comes earlier stops here.
    if (!Lbl_Value || !RectBack())
        return;
    const int w = RectBack()->width();
    const int h = RectBack()->height();
    Lyt_Main->setGeometry(0, 0, w, h);
    // For a back area of 560 × 440 the list gets 520 × 312 at (20, 64). The button row then starts
    // at y 392, with Btn_Cancel at x 434, Btn_Load at 338 and 212 pixels left for the progress
    // row.
    const QRect list(RemoteListMargin, RemoteListTop, w - 2 * RemoteListMargin,
                     std::max(0, h - RemoteListTop - RemoteBarHeight));
    Lyt_Lst->setGeometry(list);
    Lst_Project->setGeometry(0, 0, list.width(), list.height());
    LayoutListMessagePanel({Rct_Msg, Lbl_Msg}, list);
    Lyt_ControlBar->setGeometry(RemoteListMargin, h - RemoteBarHeight + 16, list.width(), 32);
    const int barWidth = Lyt_ControlBar->width();
    Btn_Cancel->move(barWidth - Btn_Cancel->width(), 0);
    Btn_Load->move(Btn_Cancel->x() - 10 - Btn_Load->width(), 0);
    Btn_CheckInfo->move(0, 0);
    const int progressLeft = Btn_CheckInfo->width() + 20;
    lyt1->setGeometry(progressLeft, 0, std::max(0, Btn_Load->x() - 20 - progressLeft), 32);
    Pb_Value->setGeometry(0, 14, lyt1->width(), 4);
    // The percentage stands centred over the bar.
    Lbl_Value->setGeometry(0, 0, lyt1->width(), 14);
    LayoutItems();
}

void TFrm_RemoteProjectList::LayoutItems()
{
    LayoutListRows(Lst_Project, FItems);
}

void TFrm_RemoteProjectList::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // A later show keeps the rows and the selection. The manager must be set before the first
    // show, because DoLoadMyWebProjects returns without a request when it has none.
    if (FShown)
        return;
    FShown = true;
    ClearItems();
    lyt1->hide();
    LayoutForm();
    DoLoadMyWebProjects();
}

void TFrm_RemoteProjectList::ShowBusy()
{
    FBusy = true;
    GetProgressIndicator()->Show(RectBack());
}

void TFrm_RemoteProjectList::HideBusy()
{
    // FBusy records that this dialog showed the indicator, so a surplus call does not hide one
    // shown by somebody else.
    if (!FBusy)
        return;
    FBusy = false;
    GetProgressIndicator()->Hide();
}

void TFrm_RemoteProjectList::SetRunState(bool AValue)
{
    FRunState = AValue;
    // Running and closable are kept as opposites here; going through this method keeps the two
    // from drifting apart.
    SetFormCanClose(!AValue);
}

void TFrm_RemoteProjectList::SetProgress(int AValue, int ATotal)
{
    // Integer division drops the fraction, so 2 of 3 gives 66, and a total of 0 gives 0 instead of
    // a division by zero. The text shows the raw value while the bar is held to 0..100. The
    // product is an int, so AValue has to stay below about 21 million.
    FValue = ATotal != 0 ? AValue * 100 / ATotal : 0;
    Lbl_Value->setText(QString::number(FValue) + QLatin1Char('%'));
    Pb_Value->setValue(std::clamp(FValue, 0, 100));
}

// Passing false just disables the two buttons; DoLoad sets the running state and disables the list
// itself. Passing true undoes all of that, but the download button comes back only with a row
// selected.
void TFrm_RemoteProjectList::SetBtnIsEnabled(bool AValue)
{
    Btn_Load->setEnabled(AValue && FSelected);
    Btn_Cancel->setEnabled(AValue);
    if (AValue) {
        SetRunState(false);
        Lst_Project->setEnabled(true);
    }
}

void TFrm_RemoteProjectList::DoLoadMyWebProjects()
{
    // The link is switched off before the request goes out, so further clicks on the message
    // cannot start a second request while the first is pending.
    FMsgClickable = false;
    Lbl_Msg->SetIsLink(false);
    if (!FRemoteProjectManager)
        return;
    ShowBusy();
    QPointer<TFrm_RemoteProjectList> self(this);
    FRemoteProjectManager->LoadMyRemoteProjectList(
        this,
        [self](const TRemoteProjectList& AList) {
            if (!self)
                return;
            self->HideBusy();
            self->Rct_Msg->hide();
            self->Lyt_Lst->show();
            self->FillProjectList(AList);
        },
        [self](const QString& AMessage) {
            if (self)
                self->ShowMessage(AMessage + QStringLiteral("点击刷新"), true);
        });
}

void TFrm_RemoteProjectList::ShowMessage(const QString& AText, bool AClickable)
{
    // A message may follow a failed request, so the indicator is taken down first. The buttons go
    // off because the rows they act on are hidden.
    HideBusy();
    Lyt_Lst->hide();
    Rct_Msg->show();
    FMsgClickable = AClickable;
    Lbl_Msg->SetIsLink(AClickable);
    Lbl_Msg->SetText(AText);
    Btn_Load->setEnabled(false);
    Btn_CheckInfo->setEnabled(false);
    LayoutForm();
}

void TFrm_RemoteProjectList::Lbl_MsgClick()
{
    if (FMsgClickable)
        DoLoadMyWebProjects();
}

void TFrm_RemoteProjectList::ClearItems()
{
    // FSelected points at one of the rows, so it is reset before they are cleared and never refers
    // to a removed one.
    FSelected = nullptr;
    ClearListRows(FItems);
}

void TFrm_RemoteProjectList::FillProjectList(const TRemoteProjectList& AList)
{
    ClearItems();
    Btn_Load->setEnabled(false);
    Btn_CheckInfo->setEnabled(false);
    if (AList.isEmpty()) {
        ShowMessage(QStringLiteral("你没有在线版本的项目。"), false);
        return;
    }
    Rct_Msg->hide();
    Lyt_Lst->show();
    for (const TRemoteProject& project : AList) {
        auto* item = new TRemoteProjectListItem(Lst_Project->widget());
        item->SetProject(project);
        item->OnSelect = [this](TRemoteProjectListItem* AItem) { SelectItem(AItem); };
        item->OnDblClick = [this](TRemoteProjectListItem* AItem) {
            // The row is selected first because DoLoad takes its project from FSelected, not from
            // the row that was clicked.
            SelectItem(AItem);
            DoLoad();
        };
        item->show();
        FItems << item;
    }
    LayoutItems();
}

void TFrm_RemoteProjectList::SelectItem(TRemoteProjectListItem* AItem)
{
    // During a run the selection must stay on the project being downloaded, so clicks are ignored.
    if (!Lst_Project->isEnabled() || FRunState)
        return;
    FSelected = SelectListRow(FItems, AItem);
    Btn_Load->setEnabled(FSelected != nullptr);
    Btn_CheckInfo->setEnabled(FSelected != nullptr);
    if (FSelected)
        Lst_Project->ensureWidgetVisible(FSelected, 0, 0);
}

QString TFrm_RemoteProjectList::AskSaveFileName(const QString& AName)
{
    if (OnAskSaveFileName)
        return OnAskSaveFileName(AName);
    QFileDialog dialog(this, QStringLiteral("另存为..."), AName, QStringLiteral("VantPlex project (*.vx)"));
    dialog.setObjectName(QStringLiteral("Dlg_Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "demo" is returned as "demo.vx".
    dialog.setDefaultSuffix(QStringLiteral("vx"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TFrm_RemoteProjectList::DoLoad()
{
    if (FRunState || !FSelected || !FRemoteProjectManager)
        return;
    // This is a copy, since the save dialog runs an event loop in which the rows, and the project
    // they hold, could be replaced.
    const TRemoteProject project = FSelected->Project();
    const QString fileName = AskSaveFileName(project.Name);
    if (fileName.isEmpty())
        return;
    // The check comes before the running state is entered, so a refusal leaves the dialog usable
    // with nothing to undo.
    if (IsOpenProjectFile(fileName, FCurrentOpenFilename)) {
        TAlert::Ok(QStringLiteral("项目\"") + ExtractFileFirstName(fileName) +
                   QStringLiteral("\"已经打开正在编辑，请先关闭此项目或选择其它位置保存。"));
        return;
    }
    SetRunState(true);
    ShowBusy();
    lyt1->show();
    SetProgress(0, 100);
    SetBtnIsEnabled(false);
    Lst_Project->setEnabled(false);
    DoGetDownloadPath(project, fileName);
}

void TFrm_RemoteProjectList::DoGetDownloadPath(const TRemoteProject& AProject, const QString& AFileName)
{
    if (!FRemoteProjectManager)
        return;
    // The reply can come after the dialog is gone, and AProject is a reference; the handlers
    // therefore keep a guarded pointer and their own copies of the ID and file name. On success
    // the dialog stays in its running state and is handed to DoConvert.
    QPointer<TFrm_RemoteProjectList> self(this);
    const QString id = AProject.ID;
    FRemoteProjectManager->GetRemoteProjectPath(
        this, AProject,
        [self, id, AFileName](const QString& AURL) {
            if (!self || !self->FRemoteProjectManager)
                return;
            self->lyt1->show();
            self->FRemoteProjectManager->DoConvert(self, AURL, AFileName, id);
        },
        [self](const QString& AMessage) {
            if (!self)
                return;
            self->HideBusy();
            // No message: the sign-in dialog comes instead (a refused token).
            if (!AMessage.isEmpty())
                TAlert::Show({BtOk}, AMessage, QStringLiteral("提示"));
            // The dialog may have been destroyed while the alert was open, so it is tested again
            // before the buttons and the list are released.
            if (!self)
                return;
            self->SetBtnIsEnabled(true);
            self->Lst_Project->setEnabled(true);
        });
}

void TFrm_RemoteProjectList::Btn_CheckInfoClick()
{
    if (FSelected)
        TRemoteProjectManager::CheckOnLine(FSelected->Project().ID);
}
