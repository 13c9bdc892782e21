/*
 * Puts up the dialogs around project backups: a warning about the folder's size, a picker for the
 * version to restore, and a bulk delete by project. The picker and the bulk delete read lists from
 * a TBackupManager, whose load-complete callback fills them when a load is still running as they
 * open. The picker holds plain pointers to the manager's entries, so it looks a pointer up in the
 * manager's list again after each wait for the user. Both override done: OK starts the work there
 * instead of closing the dialog, and the bulk delete then removes one file per event-loop turn.
 */
#include "project/dialogs/FormBackupDialogs.h"

#include <algorithm>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/ControlEx.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/settings/AppOption.h"
#include "project/ProjectManagerFactory.h"
#include "project/backups/BackupEntry.h"
#include "project/backups/BackupManager.h"
#include "project/manager/ProjectManager.h"

namespace {

const QString KLoadingText = QStringLiteral("正在加载项目历史备份版本，请稍候...");
// The thumbnail box in pixels, used for the icon size and for the decode request, so that decoded
// images fit their cells. With the gap of 8 on both sides a cell is 120 + 2 * 8 = 136 wide.
constexpr int KThumbWidth = 120;
constexpr int KThumbHeight = 90;
// Room around a thumbnail and its name in the history dialog.
constexpr int KThumbGap = 8;
// Marks a page of the history whose thumbnail is shown.
constexpr int KThumbShownRole = Qt::UserRole + 1;

} // namespace

// =======================================================================================
// TFrmCheckAlert

TFrmCheckAlert::TFrmCheckAlert(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmCheckAlert"));
    QVBoxLayout* content = AddClientContent(this, QMargins(20, 20, 20, 4));
    QWidget* area = content->parentWidget();
    Lab_Content = AddMessageLabel(content);
    Lab_Content->setObjectName(QStringLiteral("Lab_Content"));
    content->addStretch(1);
    auto* row = new QHBoxLayout();
    Chk_NoAlert = new TUxCheckBox(area);
    Chk_NoAlert->setObjectName(QStringLiteral("Chk_NoAlert"));
    Lab_MoreClean = new TUxlabel(area);
    Lab_MoreClean->setObjectName(QStringLiteral("Lab_MoreClean"));
    Lab_MoreClean->SetIsLink(true);
    Lab_MoreClean->SetLinkColor(0xFFEB6840u);
    row->addWidget(Chk_NoAlert);
    row->addStretch(1);
    row->addWidget(Lab_MoreClean);
    content->addLayout(row);
    // The tick is the option negated: option on, box clear. It is set before OnChange is assigned,
    // so showing the stored state does not write the option back.
    Chk_NoAlert->SetIsChecked(!GetAppOption().GetIsCleanProjectMoreThanSettingSize());
    Chk_NoAlert->OnChange = [this](QObject*) {
        GetAppOption().SetIsCleanProjectMoreThanSettingSize(!Chk_NoAlert->IsChecked());
    };
    connect(Lab_MoreClean, &TUxlabel::clicked, this, [] {
        const QString url = GetAppOption().GetCleanBackupHelpURL();
        if (!url.isEmpty())
            OpenBrowser(url);
    });
    // Without a help address the link is hidden. The click handler reads the address again and
    // does nothing when it is empty.
    Lab_MoreClean->setVisible(!GetAppOption().GetCleanBackupHelpURL().isEmpty());
    resize(500, 250);
    DoCreateInitia({BtYes, BtNo}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

// The labels and the check box are used without a null test, so they must exist before this runs;
// the buttons are tested because a dialog need not have them.
void TFrmCheckAlert::InitStringResource()
{
    SetTitle(QStringLiteral("提示"));
    if (FBtnYes)
        FBtnYes->setText(QStringLiteral("是"));
    if (FBtnNo)
        FBtnNo->setText(QStringLiteral("否"));
    // The number is the configured limit, not the size measured: a setting of 500 reads "500M",
    // whatever the folder holds.
    Lab_Content->setText(QStringLiteral("备份文件大小已超%1M，是否立即清理？")
                             .arg(GetAppOption().GetCleanHistoryProjectDirectorySize()));
    Chk_NoAlert->setText(QStringLiteral("不再提示清理"));
    Lab_MoreClean->setText(QStringLiteral("什么是清理备份"));
}

// =======================================================================================
// TFrmProjectHistory

std::function<QString(const QString&)> TFrmProjectHistory::OnAskRestoreFileName;

// Builds two areas that take turns: Rct_None with a centred message, and Lay_Content with the
// thumbnails on the left and the project and version lists on the right. FillDialog later decides
// which one is seen.
TFrmProjectHistory::TFrmProjectHistory(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmProjectHistory"));
    QVBoxLayout* content = AddClientContent(this, QMargins(16, 12, 16, 4));
    QWidget* area = content->parentWidget();

    Rct_None = new QWidget(area);
    Rct_None->setObjectName(QStringLiteral("Rct_None"));
    auto* noneLayout = new QVBoxLayout(Rct_None);
    Lab_Alert = new QLabel(Rct_None);
    Lab_Alert->setObjectName(QStringLiteral("Lab_Alert"));
    Lab_Alert->setAlignment(Qt::AlignCenter);
    noneLayout->addWidget(Lab_Alert, 1);
    content->addWidget(Rct_None, 1);

    Lay_Content = new QWidget(area);
    Lay_Content->setObjectName(QStringLiteral("Lay_Content"));
    auto* columns = new QHBoxLayout(Lay_Content);
    columns->setContentsMargins(0, 0, 0, 0);
    Lst_HistoryThumb = new QListWidget(Lay_Content);
    Lst_HistoryThumb->setObjectName(QStringLiteral("Lst_HistoryThumb"));
    Lst_HistoryThumb->setViewMode(QListView::IconMode);
    Lst_HistoryThumb->setIconSize(QSize(KThumbWidth, KThumbHeight));
    Lst_HistoryThumb->setResizeMode(QListView::Adjust);
    Lst_HistoryThumb->setMovement(QListView::Static);
    // Every thumbnail takes a cell of one size with its name elided to the cell's width:
    // a long page name does not make the column scroll sideways.
    Lst_HistoryThumb->setGridSize(
        QSize(KThumbWidth + 2 * KThumbGap, KThumbHeight + Lst_HistoryThumb->fontMetrics().height() + 2 * KThumbGap));
    Lst_HistoryThumb->setTextElideMode(Qt::ElideRight);
    columns->addWidget(Lst_HistoryThumb, 3);
    auto* right = new QVBoxLayout();
    Layout4 = new QWidget(Lay_Content);
    Layout4->setObjectName(QStringLiteral("Layout4"));
    auto* projectRow = new QHBoxLayout(Layout4);
    projectRow->setContentsMargins(0, 0, 0, 0);
    auto* labProject = new QLabel(QStringLiteral("项目"), Layout4);
    labProject->setObjectName(QStringLiteral("Lab_Project"));
    // A long project name is shown elided, and asks no room of the dialog.
    Cmb_SwitchProject = new TUxComboBox(Layout4);
    Cmb_SwitchProject->setObjectName(QStringLiteral("Cmb_SwitchProject"));
    Cmb_SwitchProject->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Cmb_SwitchProject->setMinimumContentsLength(8);
    projectRow->addWidget(labProject);
    projectRow->addWidget(Cmb_SwitchProject, 1);
    right->addWidget(Layout4);
    Lab_Name = new QLabel(Lay_Content);
    Lab_Name->setObjectName(QStringLiteral("Lab_Name"));
    QFont bold = Lab_Name->font();
    bold.setBold(true);
    Lab_Name->setFont(bold);
    Lab_Info = new QLabel(Lay_Content);
    Lab_Info->setObjectName(QStringLiteral("Lab_Info"));
    Lab_Info->setWordWrap(true);
    right->addWidget(Lab_Name);
    right->addWidget(Lab_Info);
    Lst_HistoryRecord = new QListWidget(Lay_Content);
    Lst_HistoryRecord->setObjectName(QStringLiteral("Lst_HistoryRecord"));
    right->addWidget(Lst_HistoryRecord, 1);
    columns->addLayout(right, 2);
    content->addWidget(Lay_Content, 1);

    auto* bottom = new QHBoxLayout();
    Lab_BackupProperites = new QLabel(area);
    Lab_BackupProperites->setObjectName(QStringLiteral("Lab_BackupProperites"));
    Btn_Help = new QPushButton(QStringLiteral("帮助"), area);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    Btn_Help->setVisible(!GetAppOption().GetBackupHelpURL().isEmpty());
    bottom->addWidget(Lab_BackupProperites, 1);
    bottom->addWidget(Btn_Help);
    content->addLayout(bottom);

    // Until FillDialog runs there is nothing to list, so the dialog starts with the loading
    // message alone.
    Lay_Content->hide();
    Lab_Alert->setText(KLoadingText);
    // Serves the user's own choice of a project; FillDialog blocks this signal while it refills
    // the box. ReleaseVersion must come before ShowEntries, which forgets the current entry
    // without clearing what it has loaded.
    connect(Cmb_SwitchProject, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FHistoryManager && !IsProjectManager() && AIndex >= 0 && AIndex < FHistoryManager->AllBackupList().size()) {
            ReleaseVersion();
            ShowEntries(FHistoryManager->AllBackupList().at(AIndex));
        }
    });
    // Row -1, sent when no row is current, is fine here: SelectVersion releases the old version
    // and returns.
    connect(Lst_HistoryRecord, &QListWidget::currentRowChanged, this, [this](int ARow) { SelectVersion(ARow); });
    // The thumbnails are decoded as their pages come into view.
    connect(Lst_HistoryThumb->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ShowVisibleThumbs(); });
    // A new layout or a resize can bring pages into view without moving the scroll position, so
    // the range is watched as well as the value.
    connect(Lst_HistoryThumb->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ShowVisibleThumbs(); });
    connect(Btn_Help, &QPushButton::clicked, this, [] {
        const QString url = GetAppOption().GetBackupHelpURL();
        if (!url.isEmpty())
            OpenBrowser(url);
    });
    resize(860, 560);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // OK stays off until ShowEntries has a version to offer.
    if (FBtnOk)
        FBtnOk->setEnabled(false);
}

TFrmProjectHistory::~TFrmProjectHistory() = default;

void TFrmProjectHistory::InitStringResource()
{
    SetTitle(QStringLiteral("历史备份"));
    if (FBtnOk) {
        FBtnOk->setText(QStringLiteral("恢复项目"));
        // Four characters need more than the row's usual width.
        FBtnOk->setFixedWidth(std::max(FBtnOk->width(), FBtnOk->sizeHint().width()));
    }
    if (FBtnCancel)
        FBtnCancel->setText(QStringLiteral("取消"));
}

// True for the history of one open project, false for the global list and also when no manager is
// set. It decides between BackupList and AllBackupList throughout the dialog.
bool TFrmProjectHistory::IsProjectManager() const
{
    return FHistoryManager && FHistoryManager->Manager();
}

// Compares addresses and never reads through AEntry, so it may be asked about an entry that has
// already been deleted. Null, or a dialog without a manager, gives false.
bool TFrmProjectHistory::IsListed(const TBackupEntry* AEntry) const
{
    if (!FHistoryManager || !AEntry)
        return false;
    const auto holds = [AEntry](const QList<TBackupEntry*>& AList) {
        return std::find(AList.cbegin(), AList.cend(), AEntry) != AList.cend();
    };
    if (IsProjectManager())
        return holds(FHistoryManager->BackupList());
    const QList<QList<TBackupEntry*>>& groups = FHistoryManager->AllBackupList();
    return std::any_of(groups.cbegin(), groups.cend(), holds);
}

// The manager is borrowed and must outlive its use here; null leaves the dialog without a list.
// The manager of an open project is not told to load, only a global one is.
void TFrmProjectHistory::SetHistoryManager(TBackupManager* AValue)
{
    FHistoryManager = AValue;
    if (!AValue)
        return;
    // The manager can outlive the dialog, as it does in ShowProjectHistory, so the callback holds
    // a QPointer and does nothing once the dialog is gone. A load that ends before the dialog is
    // shown is left to showEvent.
    const QPointer<TFrmProjectHistory> self(this);
    AValue->SetLoadCompleteCallback([self] {
        if (self && self->FShown)
            self->FillDialog();
    });
    // The callback is already set at this point, so a load that completes within the call is not
    // missed.
    if (!AValue->Manager())
        AValue->LoadBackups();
}

void TFrmProjectHistory::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    // A dialog can get several show events, for example after being hidden; the first one does the
    // set-up.
    if (FShown)
        return;
    if (IsProjectManager())
        Layout4->hide();
    // From here on the load callback may fill the dialog. If the load has already ended, no
    // callback will come, so the dialog is filled right here; if it is still running, the callback
    // does it.
    FShown = true;
    if (FHistoryManager && !FHistoryManager->IsLoading())
        FillDialog();
}

// Rebuilds the whole dialog from the manager's present list. It runs on first show, when a load
// completes, and again when a chosen version turns out to have been pruned.
void TFrmProjectHistory::FillDialog()
{
    if (!FHistoryManager)
        return;
    bool any = false;
    if (IsProjectManager()) {
        const QList<TBackupEntry*> list = FHistoryManager->BackupList();
        any = !list.isEmpty();
        Lay_Content->setVisible(any);
        ShowEntries(list);
    } else {
        const QList<QList<TBackupEntry*>>& groups = FHistoryManager->AllBackupList();
        any = !groups.isEmpty();
        Lay_Content->setVisible(any);
        // Clearing, adding and setting the index would each fire currentIndexChanged and load a
        // version. The signals stay blocked to the end of this branch, and ShowEntries is called
        // once by hand.
        const QSignalBlocker block(Cmb_SwitchProject);
        Cmb_SwitchProject->clear();
        for (const QList<TBackupEntry*>& group : groups)
            if (!group.isEmpty())
                Cmb_SwitchProject->addItem(group.first()->ProjectName);
        // The group of the preferred project file, else the first.
        qsizetype shown = groups.isEmpty() ? -1 : 0;
        // An empty path stops the loop before its first turn, so the first group stays chosen.
        // Otherwise one entry with the same path is enough for its whole group to match: if the
        // third group holds it, shown becomes 2.
        const QString preferred = CanonicalProjectPath(PreferredProjectPath);
        for (qsizetype i = 0; i < groups.size() && !preferred.isEmpty(); ++i)
            if (std::any_of(groups[i].cbegin(), groups[i].cend(), [&](const TBackupEntry* AEntry) {
                    return !AEntry->ProjectPath.isEmpty() && SameProjectPath(AEntry->ProjectPath, preferred);
                })) {
                shown = i;
                break;
            }
        Cmb_SwitchProject->setCurrentIndex(int(shown));
        if (shown >= 0)
            ShowEntries(groups.at(shown));
    }
    Rct_None->setVisible(!any);
    if (!any)
        Lab_Alert->setText(QStringLiteral("当前没有历史备份项目。"));
}

// Row n of Lst_HistoryRecord stands for FShownEntries[n], so both are replaced together. The list
// is taken to run from newest to oldest: the last entry supplies the earliest time, and row 0 is
// selected first.
void TFrmProjectHistory::ShowEntries(const QList<TBackupEntry*>& AList)
{
    // The entries shown before may be gone (a list loaded anew): only forgotten here.
    FShownEntries = AList;
    FCurrentHistoryEntry = nullptr;
    // Keeps clear and setCurrentRow from calling SelectVersion through currentRowChanged; the
    // single call at the end does it instead.
    const QSignalBlocker block(Lst_HistoryRecord);
    Lst_HistoryRecord->clear();
    Lst_HistoryThumb->clear();
    if (AList.isEmpty()) {
        if (FBtnOk)
            FBtnOk->setEnabled(false);
        return;
    }
    const QString format = QLatin1String(DateFormat);
    Lab_Name->setText(AList.first()->ProjectName);
    Lab_Info->setText(QStringLiteral("共%1个备份版本，最早版本时间：%2")
                          .arg(AList.size())
                          .arg(AList.last()->BackupTime.toString(format)));
    for (const TBackupEntry* entry : AList) {
        auto* item = new QListWidgetItem(entry->BackupTime.toString(format), Lst_HistoryRecord);
        item->setData(Qt::UserRole, QStringLiteral("labdate"));
    }
    if (FBtnOk)
        FBtnOk->setEnabled(true);
    Lst_HistoryRecord->setCurrentRow(0);
    SelectVersion(0);
}

// Swaps the loaded version for the one in ARow: release the old, check that the new is still
// listed, load it, then list its pages. If a step fails FCurrentHistoryEntry stays null, and
// OkClick then returns without asking anything.
void TFrmProjectHistory::SelectVersion(int ARow)
{
    ReleaseVersion();
    if (ARow < 0 || ARow >= FShownEntries.size())
        return;
    TBackupEntry* entry = FShownEntries.at(ARow);
    if (!IsListed(entry)) {
        // Pruned since the list was shown: the list as it is now.
        FillDialog();
        return;
    }
    // Loading comes before NameList is read for the page names. The items are added in that order,
    // so an item's row is also the page index given to Thumb.
    if (!entry->LoadProject()) {
        TAlert::Ok(QStringLiteral("备份文件已损坏"), QStringLiteral("提示"));
        return;
    }
    Lab_BackupProperites->setText(QStringLiteral("备份类型： ") + BackupModeText(entry->BackupMode));
    for (const QString& name : std::as_const(entry->NameList)) {
        auto* item = new QListWidgetItem(name, Lst_HistoryThumb);
        item->setToolTip(name);
    }
    // Set after the items are added: a scroll range change during the filling finds no current
    // entry, and ShowVisibleThumbs returns at once.
    FCurrentHistoryEntry = entry;
    if (FBtnOk)
        FBtnOk->setEnabled(Lst_HistoryRecord->count() > 0);
    // Forces the layout now. A list view may put it off, and visualItemRect would then not give
    // the final cells that ShowVisibleThumbs tests.
    Lst_HistoryThumb->doItemsLayout();
    ShowVisibleThumbs();
}

// Walks all pages but decodes just those that touch the viewport and have no mark yet, so opening
// a version with many pages costs about one screenful. Scrolling calls it again for the rest.
void TFrmProjectHistory::ShowVisibleThumbs()
{
    TBackupEntry* entry = FCurrentHistoryEntry;
    if (!IsListed(entry))
        return;
    const QRect shown = Lst_HistoryThumb->viewport()->rect();
    for (int i = 0; i < Lst_HistoryThumb->count(); ++i) {
        QListWidgetItem* item = Lst_HistoryThumb->item(i);
        if (item->data(KThumbShownRole).toBool() || !Lst_HistoryThumb->visualItemRect(item).intersects(shown))
            continue;
        // Marked before decoding, so a page without a usable thumbnail is not tried again on each
        // scroll, and a nested call from a layout change skips it.
        item->setData(KThumbShownRole, true);
        const QImage thumb = entry->Thumb(i, QSize(KThumbWidth, KThumbHeight));
        if (!thumb.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(thumb)));
    }
}

void TFrmProjectHistory::ReleaseVersion()
{
    Lst_HistoryThumb->clear();
    // A pruned entry is already deleted and must not be touched; the lookup also covers null. The
    // pointer is dropped in either case.
    if (IsListed(FCurrentHistoryEntry))
        FCurrentHistoryEntry->Clear();
    FCurrentHistoryEntry = nullptr;
}

// Any result but mrOk releases the version and closes. mrOk goes to OkClick, which closes the
// dialog itself, so a refused or mistyped confirmation leaves it open.
void TFrmProjectHistory::done(int r)
{
    if (r != mrOk) {
        ReleaseVersion();
        TFrm_Dialog::done(r);
        return;
    }
    OkClick();
}

void TFrmProjectHistory::OkClick()
{
    TBackupEntry* entry = FCurrentHistoryEntry;
    if (!entry)
        return;
    // The questions below wait for the user: a backup written meanwhile may prune this one.
    const auto gone = [this, entry] {
        // Answers false while the entry still exists. Otherwise it drops the pointer before the
        // message waits for the user, refills the dialog, and answers true so that the caller
        // stops.
        if (IsListed(entry))
            return false;
        FCurrentHistoryEntry = nullptr;
        TAlert::Ok(QStringLiteral("该备份版本已不存在。"), QStringLiteral("提示"));
        FillDialog();
        return true;
    };
    if (gone())
        return;
    const QString question =
        QStringLiteral("确定要将项目“%1”从备份中恢复吗？\r\n备份版本的时间为%2。\r\n\r\n请输入OK确认：")
            .arg(entry->ProjectName, entry->BackupTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString typed = TAlert::InputText(QString(), question, QStringLiteral("ok"), QStringLiteral("提示"));
    // Case does not matter: "OK" and "ok" both pass. The lookup comes second, so a user who
    // declined gets no message about a missing version.
    if (typed.toLower() != QLatin1String("ok") || gone())
        return;
    if (!IsProjectManager()) {
        // A copy of the path, which stays valid if the entry is deleted while the file dialog is
        // open. With a project open no path is asked, as the restore goes into that project.
        const QString suggested = entry->ProjectPath;
        QString path = OnAskRestoreFileName
            ? OnAskRestoreFileName(suggested)
            : QFileDialog::getSaveFileName(this, QString(), suggested, QStringLiteral("vx (*.vx)"));
        if (path.isEmpty() || gone())
            return;
        // "plan" becomes "plan.vx" and "plan.bak" becomes "plan.bak.vx", while "plan.VX" is kept
        // as typed.
        if (!QFileInfo(path).fileName().toLower().endsWith(QLatin1String(".vx")))
            path += QStringLiteral(".vx");
        // The target path travels in the entry itself, which ShowProjectHistory picks up through
        // CurrentHistoryEntry after exec returns.
        entry->ProjectPath = path;
    }
    // The version chosen stays the dialog's answer; its thumbnails are let go.
    Lst_HistoryThumb->clear();
    // Not ReleaseVersion: that would also null FCurrentHistoryEntry, which the caller still has to
    // read.
    entry->Clear();
    // The base class's done, because this class's own done(mrOk) would lead back into OkClick.
    TFrm_Dialog::done(mrOk);
}

// =======================================================================================
// TFrmCleanBackup

TFrmCleanBackup::TFrmCleanBackup(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmCleanBackup"));
    QVBoxLayout* content = AddClientContent(this, QMargins(16, 12, 16, 4));
    QWidget* area = content->parentWidget();
    Chk_SelectAll = new TUxCheckBox(area);
    Chk_SelectAll->setObjectName(QStringLiteral("Chk_SelectAll"));
    content->addWidget(Chk_SelectAll, 0, Qt::AlignLeft);
    Lst_Projects = new QListWidget(area);
    Lst_Projects->setObjectName(QStringLiteral("Lst_Projects"));
    content->addWidget(Lst_Projects, 1);
    Lab_Alert = new QLabel(area);
    Lab_Alert->setObjectName(QStringLiteral("Lab_Alert"));
    Lab_Alert->setAlignment(Qt::AlignCenter);
    content->addWidget(Lab_Alert);
    Lab_Alert->hide();
    Layout_Prompt = new QWidget(area);
    Layout_Prompt->setObjectName(QStringLiteral("Layout_Prompt"));
    auto* promptLayout = new QVBoxLayout(Layout_Prompt);
    Lab_Prompt = new QLabel(Layout_Prompt);
    Lab_Prompt->setObjectName(QStringLiteral("Lab_Prompt"));
    Lab_Prompt->setAlignment(Qt::AlignCenter);
    promptLayout->addWidget(Lab_Prompt);
    content->addWidget(Layout_Prompt);
    Layout_Prompt->hide();
    // Works one way: it sets every row to its own state, but ticking single rows does not change
    // it.
    Chk_SelectAll->OnChange = [this](QObject*) {
        for (int i = 0; i < Lst_Projects->count(); ++i)
            Lst_Projects->item(i)->setCheckState(Chk_SelectAll->IsChecked() ? Qt::Checked : Qt::Unchecked);
    };
    connect(Lst_Projects, &QListWidget::itemClicked, this, [](QListWidgetItem* AItem) {
        AItem->setCheckState(AItem->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    resize(520, 460);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

// Defined here because the unique_ptr member needs the full TBackupManager type to delete it, and
// the header only declares that class.
TFrmCleanBackup::~TFrmCleanBackup() = default;

void TFrmCleanBackup::InitStringResource()
{
    SetTitle(QStringLiteral("清理历史备份"));
    Chk_SelectAll->setText(QStringLiteral("全选"));
    Lab_Alert->setText(QStringLiteral("当前没有需要清理的项目。"));
    if (FBtnOk)
        FBtnOk->setText(QStringLiteral("清理"));
    if (FBtnCancel)
        FBtnCancel->setText(QStringLiteral("关闭"));
}

void TFrmCleanBackup::ShowPrompt(const QString& AText)
{
    Lab_Prompt->setText(AText);
    Layout_Prompt->show();
}

void TFrmCleanBackup::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    if (FLoadStarted)
        return;
    // One load per dialog; a later show event must not replace the manager whose entries FGroups
    // points to.
    FLoadStarted = true;
    ShowPrompt(KLoadingText);
    FManager = TBackupFactory::CreateBackupManager(nullptr);
    FManager->LoadMode = BlSimple;
    const QPointer<TFrmCleanBackup> self(this);
    FManager->SetLoadCompleteCallback([self] {
        if (!self)
            return;
        self->FillList();
        self->Layout_Prompt->hide();
    });
    FManager->LoadBackups();
}

// Adds a row and its group together, so row n of Lst_Projects is FGroups[n]. Skipped groups get
// neither, and CleanStep depends on this match to delete the right files.
void TFrmCleanBackup::FillList()
{
    Lst_Projects->clear();
    FGroups.clear();
    const QString openID = ProjectManager ? ProjectManager->GetID() : QString();
    const QDateTime now = TBackupManager::Now();
    for (const QList<TBackupEntry*>& group : FManager->AllBackupList()) {
        if (group.isEmpty())
            continue;
        const TBackupEntry* newest = group.first();
        // Leaves out the open project, whose backups are not offered for deletion. The group's
        // first entry stands for the whole group, for its name, ID and last backup date.
        if (ProjectManager && newest->ProjectID == openID)
            continue;
        auto* item = new QListWidgetItem(Lst_Projects);
        item->setText(
            newest->ProjectName + QStringLiteral("\n") +
            QStringLiteral("最后备份时间：%1").arg(newest->BackupTime.toString(QStringLiteral("yyyy-MM-dd"))));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Projects not backed up for 30 days or more start ticked. Whole dates count, not hours: a
        // newest backup of 1 March is ticked on 31 March (30 days) but not on 30 March (29).
        item->setCheckState(newest->BackupTime.date().daysTo(now.date()) >= 30 ? Qt::Checked : Qt::Unchecked);
        FGroups.append(group);
    }
    Lab_Alert->setVisible(Lst_Projects->count() == 0);
}

// OK starts a cleaning and leaves the dialog open; any other result closes it, except while files
// are being deleted.
void TFrmCleanBackup::done(int r)
{
    if (r == mrOk) {
        OkClick();
        return;
    }
    if (FCleaning)
        return; // the list would no longer match the folder
    // Since no cleaning is under way, no queued CleanStep remains that would read the entries
    // through FGroups.
    FManager.reset();
    TFrm_Dialog::done(r);
}

void TFrmCleanBackup::OkClick()
{
    if (FCleaning)
        return;
    bool any = false;
    for (int i = 0; i < Lst_Projects->count(); ++i)
        any = any || Lst_Projects->item(i)->checkState() == Qt::Checked;
    // With nothing ticked there is nothing to confirm, so the question is not asked.
    if (!any)
        return;
    TAlert::YesNo(QStringLiteral("确定要删除吗？"), QStringLiteral("提示"));
    if (TAlert::LastModalResult != mrYes)
        return;
    if (FBtnOk)
        FBtnOk->setEnabled(false);
    FCleaning = true;
    // The ticks say which rows go: they stay as they are until the cleaning has ended.
    Lst_Projects->setEnabled(false);
    Chk_SelectAll->setEnabled(false);
    ShowPrompt(QStringLiteral("正在删除历史备份版本..."));
    // One past the last row, so the first CleanStep finds no finished row to remove and starts its
    // search at the last one.
    FCleanRow = Lst_Projects->count();
    FCleanFiles.clear();
    // Queued rather than called, so the event loop can paint the prompt before the first file
    // goes.
    QTimer::singleShot(0, this, [this] { CleanStep(); });
}

// Deletes one file per call and queues itself again. With rows 0 and 2 of three ticked, FCleanRow
// goes 3, 2 (files deleted, row removed), past the unticked 1 to 0 (the same), then -1, which ends
// the cleaning. Going downwards, a removed row does not shift those still to come.
void TFrmCleanBackup::CleanStep()
{
    // The next ticked row, from the last to the first, once the current one has no files left.
    while (FCleanFiles.isEmpty()) {
        if (FCleanRow >= 0 && FCleanRow < Lst_Projects->count() &&
            Lst_Projects->item(FCleanRow)->checkState() == Qt::Checked) {
            // takeItem hands the item over without freeing it, hence the delete. The group goes at
            // the same index to keep rows and FGroups matched.
            delete Lst_Projects->takeItem(FCleanRow);
            FGroups.removeAt(FCleanRow);
        }
        --FCleanRow;
        while (FCleanRow >= 0 && Lst_Projects->item(FCleanRow)->checkState() != Qt::Checked)
            --FCleanRow;
        if (FCleanRow < 0) {
            EndCleaning();
            return;
        }
        for (const TBackupEntry* entry : FGroups.at(FCleanRow))
            FCleanFiles.append(entry->BackupFilename);
        if (FCleanFiles.isEmpty())
            continue;
    }
    const QString file = FCleanFiles.takeFirst();
    // A file that is already missing counts as deleted. One that cannot be removed stops the whole
    // cleaning: its row stays listed, rows finished earlier are gone, and a second try passes over
    // the files already deleted.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        // Ends the cleaning before the message, so the dialog's controls are usable again and it
        // can be closed afterwards.
        EndCleaning();
        TAlert::Ok(QStringLiteral("备份文件\"%1\"无法删除。").arg(QFileInfo(file).fileName()), QStringLiteral("提示"));
        return;
    }
    // Going back to the event loop between files keeps the window responsive during a long
    // cleaning. The timer is bound to this dialog and does not fire once it is destroyed.
    QTimer::singleShot(0, this, [this] { CleanStep(); });
}

// The common end for a finished and a broken-off cleaning: it drops the files not yet deleted,
// unlocks the controls, lets done close the dialog again, and shows the empty-list message if no
// row is left.
void TFrmCleanBackup::EndCleaning()
{
    FCleaning = false;
    FCleanFiles.clear();
    FCleanRow = -1;
    Layout_Prompt->hide();
    Lst_Projects->setEnabled(true);
    Chk_SelectAll->setEnabled(true);
    Lab_Alert->setVisible(Lst_Projects->count() == 0);
    if (FBtnOk)
        FBtnOk->setEnabled(true);
}
