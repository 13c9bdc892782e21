/*
 * Builds an options dialog whose controls write changes straight into the program's options and,
 * where it matters, into the open page. The constructor builds the pages, wires the handlers in
 * Connect and then fills the controls in LoadControls. FLoading is set while code fills the
 * controls, so that loading does not count as a user's change. Store runs a change and saves the
 * options at once, which leaves nothing to save when the dialog closes. RestoreDefaults resets the
 * options, reloads the controls and pushes the values to the page through ApplyPageOptions.
 */
#include "app/dialogs/FormAppSetting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "controls/colors/ComboColorBox.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "controls/edits/NumberEdits.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/backups/BackupManager.h"
#include "project/backups/BackupUtils.h"
#include "project/manager/ProjectManager.h"
#include "render/VantCache.h"
#include "services/cloud/SyncManager.h"

namespace {

// The sizes offered in the grid list. The box is editable, so GridSizeChanged also takes other
// whole numbers from 1 to KGridSizeMax, such as 25.
const char* const KGridSizes[] = {"4", "6", "8", "10", "12", "14", "16", "18", "20", "50", "80", "100"};
const char* const KBackupSizes[] = {"100", "150", "200", "300", "500"};
// The backup interval's range in minutes, both ends included. BackupIntervalChanged puts the
// stored interval back when the typed one lies outside it.
constexpr int KBackupIntervalMin = 5;
constexpr int KBackupIntervalMax = 60;
constexpr int KGridSizeMax = 100;
// The link flag is read and written by key and section, so LoadControls, ShowLinksChanged and
// ApplyPageOptions must use the same pair, and the two reads the same default of true.
const QString KLinkFlagKey = QStringLiteral("comLinkFlagVisible");
const QString KLinkFlagSection = QStringLiteral("app");

// The colour a snap line is drawn in: a colour kept with the old alpha $30 is drawn opaque.
TAlphaColor SnapLineDrawColor(TAlphaColor AValue)
{
    // 0x30FF0000 becomes 0xFFFF0000, since the OR fills the alpha byte and leaves the colour bytes
    // alone. A value with another alpha, such as 0x80FF0000, comes back as it is.
    return (AValue >> 24) == 0x30u ? (AValue | 0xFF000000u) : AValue;
}

QLabel* SectionTitle(const QString& AText, QWidget* AParent)
{
    auto* label = new QLabel(AText, AParent);
    // The constructor's style sheet selects on this property with QLabel[settingSection="true"].
    // Without it the title would look like a plain label.
    label->setProperty("settingSection", true);
    return label;
}

// A row: the controls from the left, the rest of the row empty.
QHBoxLayout* Row(QVBoxLayout* ALayout, std::initializer_list<QWidget*> AWidgets, int AIndent = 14)
{
    // addLayout makes ALayout the owner of the row. The row is returned so that a caller can still
    // adjust it, as the backup size row does with its spacing.
    auto* row = new QHBoxLayout();
    row->setContentsMargins(AIndent, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget* widget : AWidgets)
        row->addWidget(widget);
    row->addStretch(1);
    ALayout->addLayout(row);
    return row;
}

QLabel* Caption(const QString& AText, QWidget* AParent)
{
    auto* label = new QLabel(AText, AParent);
    label->setProperty("settingCaption", true);
    return label;
}

TUxComboColorBox* ColorBox(const char* AName, QWidget* AParent)
{
    auto* box = new TUxComboColorBox(AParent);
    box->setObjectName(QLatin1String(AName));
    box->SetIsUseGradient(false);
    box->SetIsUseAlpha(false);
    // The box paints itself at its designed size; the rows' layouts keep it.
    box->setFixedSize(60, 22);
    return box;
}

QCheckBox* CheckBox(const char* AName, const QString& AText, QWidget* AParent)
{
    auto* box = new QCheckBox(AText, AParent);
    box->setObjectName(QLatin1String(AName));
    return box;
}

// A page of the right side: a scroll area around a column of sections.
QVBoxLayout* PageColumn(QWidget* APage)
{
    // Callers add their sections to the returned column and take column->parentWidget() as the
    // parent of their controls: that is the scrolled body, not APage. They end with a stretch,
    // which keeps the sections at the top when the page is taller than its content.
    auto* outer = new QVBoxLayout(APage);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(APage);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the body follow the size of the viewport. Otherwise it would keep its own size and the
    // column would not widen with the dialog.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("Pnl_SettingBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(28, 14, 28, 14);
    column->setSpacing(10);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    return column;
}

void SetChecked(QCheckBox* ABox, bool AValue)
{
    // Qt emits toggled only when the state really changes, so a box that already has the value
    // runs no handler. For the other boxes LoadControls relies on FLoading.
    ABox->setChecked(AValue);
}

} // namespace

// =======================================================================================
// building

TFrmAppSetting::TFrmAppSetting(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmAppSetting"));
    QVBoxLayout* content = AddClientContent(this, QMargins(0, 0, 0, 0));
    QWidget* area = content->parentWidget();
    auto* columns = new QHBoxLayout();
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    Lst_SettingType = new QListWidget(area);
    Lst_SettingType->setObjectName(QStringLiteral("Lst_SettingType"));
    Lst_SettingType->setFixedWidth(168);
    Lst_SettingType->setFocusPolicy(Qt::NoFocus);
    Lst_SettingType->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows, the pages added to the stack below and the values of TSettingType share one order,
    // because SwitchAppSetting uses the type as the index in both. A new category has to take the
    // same place in all three.
    for (const QString& text : {QStringLiteral("  页面"), QStringLiteral("  系统"), QStringLiteral("  云同步")}) {
        auto* item = new QListWidgetItem(text, Lst_SettingType);
        item->setSizeHint(QSize(0, 40));
    }
    // Cloud sync exists only with a web service and the Chinese interface.
    if (!TSyncManager::IsAvailable())
        delete Lst_SettingType->takeItem(StSync);
    columns->addWidget(Lst_SettingType);

    Pages = new QStackedWidget(area);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pnl_Page = new QWidget(Pages);
    Pnl_Page->setObjectName(QStringLiteral("Pnl_Page"));
    Pnl_System = new QWidget(Pages);
    Pnl_System->setObjectName(QStringLiteral("Pnl_System"));
    // The sync page is built even when its row was taken out of the list, because Connect and
    // LoadControls use its check boxes without a null test.
    Pnl_Sync = new QWidget(Pages);
    Pnl_Sync->setObjectName(QStringLiteral("Pnl_Sync"));
    Pages->addWidget(Pnl_Page);
    Pages->addWidget(Pnl_System);
    Pages->addWidget(Pnl_Sync);
    columns->addWidget(Pages, 1);
    content->addLayout(columns, 1);

    BuildPagePage();
    BuildSystemPage();
    BuildSyncPage();

    // The rules are appended to the sheet already set on the dialog. Setting them alone would drop
    // that sheet.
    setStyleSheet(styleSheet() + QStringLiteral(R"(
#Lst_SettingType { background: #f4f5f7; border: none; border-right: 1px solid #e6e8eb; outline: none;
  font-size: 14px; color: #4a4d52; padding-top: 8px; }
#Lst_SettingType::item { padding-left: 12px; border-left: 3px solid transparent; }
#Lst_SettingType::item:hover { background: #eceef1; }
#Lst_SettingType::item:selected { background: #ffffff; color: #1f9fb0; border-left: 3px solid #41c7d6; }
#Pnl_SettingBody { background: #ffffff; }
QLabel[settingSection="true"] { font-size: 14px; font-weight: bold; color: #2b2e33; padding-top: 6px; }
QLabel[settingCaption="true"] { font-size: 13px; color: #4a4d52; }
#Lab_RestoreDefaults { font-size: 13px; }
)"));

    resize(900, 620);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StEscape});
    // Btn_Close points to the same button as FBtnOk, whose text InitStringResource sets to the one
    // for closing. Changes are stored as they are made, so the button has nothing to confirm.
    Btn_Close = FBtnOk;
    if (Btn_Close)
        Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    // The link that restores the defaults sits at the left end of the button band.
    Lab_RestoreDefaults = new QLabel(BottomLayout());
    Lab_RestoreDefaults->setObjectName(QStringLiteral("Lab_RestoreDefaults"));
    Lab_RestoreDefaults->setText(QStringLiteral("<a href=\"#\" style=\"color:#1f9fb0; text-decoration:none;\">"
                                                "恢复默认设置</a>"));
    Lab_RestoreDefaults->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Lab_RestoreDefaults->setCursor(Qt::PointingHandCursor);
    // The label is in no layout, so it has to be sized to its text before its height can centre it
    // in the band. A band 50 high and a label 18 high give a top of (50 - 18) / 2 = 16.
    Lab_RestoreDefaults->adjustSize();
    Lab_RestoreDefaults->move(24, (BottomLayout()->height() - Lab_RestoreDefaults->height()) / 2);
    connect(Lab_RestoreDefaults, &QLabel::linkActivated, this, [this] { RestoreDefaults(); });

    // The handlers are connected before the first load, so filling the controls can already call
    // them. Those that store stop at FLoading, while the UpdateEnabling connections still do their
    // work.
    Connect();
    LoadControls();
    // A row of -1 means that nothing is selected and leaves the page as it is. Any other row
    // converts straight into a type, since both share one order.
    connect(Lst_SettingType, &QListWidget::currentRowChanged, this, [this](int ARow) {
        if (ARow >= 0)
            SwitchAppSetting(TSettingType(ARow));
    });
    SwitchAppSetting(StSystem);
}

TFrmAppSetting::~TFrmAppSetting() = default;

void TFrmAppSetting::InitStringResource()
{
    // The rest of the dialog's texts are given as the controls are built, so running this again
    // sets just the title and the button.
    SetTitle(QStringLiteral("选项"));
    if (FBtnOk)
        FBtnOk->setText(QStringLiteral("关闭"));
}

void TFrmAppSetting::BuildPagePage()
{
    QVBoxLayout* column = PageColumn(Pnl_Page);
    QWidget* body = column->parentWidget();

    column->addWidget(SectionTitle(QStringLiteral("对齐"), body));
    Chk_Page_SnapAlign = CheckBox("Chk_Page_SnapAlign", QStringLiteral("对齐辅助线"), body);
    Ccb_Page_SnapLineColor = ColorBox("Ccb_Page_SnapLineColor", body);
    Row(column, {Chk_Page_SnapAlign, Caption(QStringLiteral("辅助线颜色"), body), Ccb_Page_SnapLineColor});
    Chk_Page_SnapToGrid = CheckBox("Chk_Page_SnapToGrid", QStringLiteral("对齐网格"), body);
    Row(column, {Chk_Page_SnapToGrid});
    Chk_Page_ShowGrid = CheckBox("Chk_Page_ShowGrid", QStringLiteral("显示网格"), body);
    Ccb_Page_GridLineColor = ColorBox("Ccb_Page_GridLineColor", body);
    Row(column, {Chk_Page_ShowGrid, Caption(QStringLiteral("格子颜色"), body), Ccb_Page_GridLineColor});
    Cmb_Page_GridSize = new QComboBox(body);
    Cmb_Page_GridSize->setObjectName(QStringLiteral("Cmb_Page_GridSize"));
    Cmb_Page_GridSize->setEditable(true);
    // With NoInsert a typed size is not added to the list. It stays in the edit line, where
    // GridSizeChanged reads and checks it.
    Cmb_Page_GridSize->setInsertPolicy(QComboBox::NoInsert);
    Cmb_Page_GridSize->setFixedWidth(90);
    for (const char* size : KGridSizes)
        Cmb_Page_GridSize->addItem(QLatin1String(size));
    Row(column, {Caption(QStringLiteral("网格尺寸"), body), Cmb_Page_GridSize});

    column->addWidget(SectionTitle(QStringLiteral("页面"), body));
    Chk_Page_IsShowShellFrame = CheckBox("Chk_Page_IsShowShellFrame", QStringLiteral("工作区中显示手机外壳"), body);
    Row(column, {Chk_Page_IsShowShellFrame});
    Ccb_Page_BackgroundColor = ColorBox("Ccb_Page_BackgroundColor", body);
    Row(column, {Caption(QStringLiteral("页面背景颜色"), body), Ccb_Page_BackgroundColor});

    column->addWidget(SectionTitle(QStringLiteral("其它"), body));
    Rb_Page_Transparent = new QRadioButton(QStringLiteral("透明"), body);
    Rb_Page_Transparent->setObjectName(QStringLiteral("Rb_Page_Transparent"));
    Rb_Page_Translucent = new QRadioButton(QStringLiteral("半透明"), body);
    Rb_Page_Translucent->setObjectName(QStringLiteral("Rb_Page_Translucent"));
    Rb_Page_Opacity = new QRadioButton(QStringLiteral("不透明"), body);
    Rb_Page_Opacity->setObjectName(QStringLiteral("Rb_Page_Opacity"));
    // The button ids are the TFreezeState values. LoadControls uses them to find the button for
    // the stored state, and Connect turns the id of a checked button back into a state.
    FFreezeGroup = new QButtonGroup(this);
    FFreezeGroup->addButton(Rb_Page_Transparent, FsVisible);
    FFreezeGroup->addButton(Rb_Page_Translucent, FsLightVisible);
    FFreezeGroup->addButton(Rb_Page_Opacity, FsInvisible);
    Row(column,
        {Caption(QStringLiteral("编辑组时背景冻结方式"), body), Rb_Page_Transparent, Rb_Page_Translucent,
         Rb_Page_Opacity});
    Chk_Page_SelectComIntersect =
        CheckBox("Chk_Page_SelectComIntersect", QStringLiteral("鼠标框选组件时，和组件相交，即选定"), body);
    Row(column, {Chk_Page_SelectComIntersect});

    column->addWidget(SectionTitle(QStringLiteral("参考线"), body));
    GuideLineColorBox1 = ColorBox("GuideLineColorBox1", body);
    Row(column, {Caption(QStringLiteral("参考线颜色"), body), GuideLineColorBox1});

    column->addWidget(SectionTitle(QStringLiteral("工作区外壳"), body));
    Chk_WorkShellFrameDefault = CheckBox("Chk_WorkShellFrameDefault", QStringLiteral("使用默认方案"), body);
    Row(column, {Chk_WorkShellFrameDefault});
    Cmb_WorkShellFrameFillColor = ColorBox("Cmb_WorkShellFrameFillColor", body);
    // ColorBox has switched alpha off; the shell's fill is the one colour in this dialog that may
    // be chosen partly transparent.
    Cmb_WorkShellFrameFillColor->SetIsUseAlpha(true);
    Cmb_WorkShellFrameStrokeColor = ColorBox("Cmb_WorkShellFrameStrokeColor", body);
    // The indent of 38 instead of 14 sets this row under the check box above, which decides in
    // UpdateEnabling whether the two colours can be changed.
    Row(column,
        {Caption(QStringLiteral("颜色"), body), Cmb_WorkShellFrameFillColor, Caption(QStringLiteral("边框颜色"), body),
         Cmb_WorkShellFrameStrokeColor},
        38);
    column->addStretch(1);
}

void TFrmAppSetting::BuildSystemPage()
{
    QVBoxLayout* column = PageColumn(Pnl_System);
    QWidget* body = column->parentWidget();

    column->addWidget(SectionTitle(QStringLiteral("软件升级"), body));
    Chk_System_AutoUpdate = CheckBox("Chk_System_AutoUpdate", QStringLiteral("自动更新"), body);
    Row(column, {Chk_System_AutoUpdate});

    column->addWidget(SectionTitle(QStringLiteral("其它"), body));
    Chk_ShowStartupForm = CheckBox("Chk_ShowStartupForm", QStringLiteral("显示开始页"), body);
    Row(column, {Chk_ShowStartupForm});
    Chk_DeleteMorePageAlert =
        CheckBox("Chk_DeleteMorePageAlert", QStringLiteral("一次删除超过3个页面，验证提示"), body);
    Row(column, {Chk_DeleteMorePageAlert});
    Chk_Paste = CheckBox("Chk_Paste", QStringLiteral("粘贴组件时，在原位置显示"), body);
    Row(column, {Chk_Paste});
    Chk_ShowLinks = CheckBox("Chk_ShowLinks", QStringLiteral("显示组件链接标志"), body);
    Row(column, {Chk_ShowLinks});

    column->addWidget(SectionTitle(QStringLiteral("历史备份"), body));
    chk_System_AutoBackup = CheckBox("chk_System_AutoBackup", QStringLiteral("自动备份"), body);
    Row(column, {chk_System_AutoBackup});
    // The edit gets its limits and its value in LoadControls, not here.
    NumberEdit_BackupInternal = new TNumberEdit(body);
    NumberEdit_BackupInternal->setObjectName(QStringLiteral("NumberEdit_BackupInternal"));
    NumberEdit_BackupInternal->setFixedWidth(64);
    Row(column,
        {Caption(QStringLiteral("备份间隔"), body), NumberEdit_BackupInternal, Caption(QStringLiteral("分钟"), body)});
    Chk_SystemBackupAlertClean = CheckBox("Chk_SystemBackupAlertClean", QStringLiteral("当备份文件超过"), body);
    Cmb_SystemBackupDirectorySize = new QComboBox(body);
    Cmb_SystemBackupDirectorySize->setObjectName(QStringLiteral("Cmb_SystemBackupDirectorySize"));
    Cmb_SystemBackupDirectorySize->setFixedWidth(80);
    for (const char* size : KBackupSizes)
        Cmb_SystemBackupDirectorySize->addItem(QLatin1String(size));
    QHBoxLayout* sizeRow = Row(
        column,
        {Chk_SystemBackupAlertClean, Cmb_SystemBackupDirectorySize, Caption(QStringLiteral("M时，提示清理"), body)});
    // Closer than the 10 that Row sets, because the check box, the size and the caption read as
    // one sentence.
    sizeRow->setSpacing(6);
    Btn_SystemOpenBackupFile = new QPushButton(QStringLiteral("打开备份文件夹"), body);
    Btn_SystemOpenBackupFile->setObjectName(QStringLiteral("Btn_SystemOpenBackupFile"));
    Btn_SystemBackupClean = new QPushButton(QStringLiteral("立即清理"), body);
    Btn_SystemBackupClean->setObjectName(QStringLiteral("Btn_SystemBackupClean"));
    for (QPushButton* button : {Btn_SystemOpenBackupFile, Btn_SystemBackupClean}) {
        button->setProperty("StyleLookup", QStringLiteral("buttonstyle"));
        // Keeps Qt from making the button a dialog's default, which Return would press while
        // another field is being edited.
        button->setAutoDefault(false);
        // At least 100 wide, more for a long text: a hint of 70 gives max(100, 86) = 100, a hint
        // of 120 gives 136.
        button->setMinimumWidth(std::max(100, button->sizeHint().width() + 16));
        button->setFixedHeight(30);
    }
    Row(column, {Btn_SystemOpenBackupFile, Btn_SystemBackupClean});
    column->addStretch(1);
}

void TFrmAppSetting::BuildSyncPage()
{
    QVBoxLayout* column = PageColumn(Pnl_Sync);
    QWidget* body = column->parentWidget();
    column->addWidget(SectionTitle(QStringLiteral("消息状态"), body));
    Chk_Prompty_with_Open =
        CheckBox("Chk_Prompty_with_Open", QStringLiteral("打开项目后，下载数据的时候，提示我"), body);
    Row(column, {Chk_Prompty_with_Open});
    Chk_Prompt_with_Close = CheckBox("Chk_Prompt_with_Close", QStringLiteral("关闭项目前，上传数据"), body);
    Row(column, {Chk_Prompt_with_Close});
    Chk_Prompt_With_Push = CheckBox("Chk_Prompt_With_Push", QStringLiteral("上传项目前，提示我保存项目"), body);
    Row(column, {Chk_Prompt_With_Push});
    column->addStretch(1);
}

// =======================================================================================
// categories and parts

void TFrmAppSetting::SwitchAppSetting(TSettingType AType)
{
    // The network settings live in their own dialog.
    if (AType == StProxy || int(AType) >= Lst_SettingType->count())
        return;
    // A refused type leaves both the page and FCurrentSetting as they were. With the sync row
    // taken out the list counts 2 rows, so StSync, index 2, is refused although its page is still
    // in the stack.
    FCurrentSetting = AType;
    Pages->setCurrentIndex(int(AType));
    if (Lst_SettingType->currentRow() != int(AType)) {
        // Selecting the row would emit currentRowChanged, whose handler calls this method again.
        // The test above also skips the selection when the user's click has already made it.
        const QSignalBlocker blocker(Lst_SettingType);
        Lst_SettingType->setCurrentRow(int(AType));
    }
}

QStringList TFrmAppSetting::CategoryTexts() const
{
    // Gives the texts in row order, leading spaces included. The sync text is absent when its row
    // was taken out.
    QStringList texts;
    for (int i = 0; i < Lst_SettingType->count(); ++i)
        texts << Lst_SettingType->item(i)->text();
    return texts;
}

void TFrmAppSetting::SetPageWorker(TVantPageWorker* AValue)
{
    // Takes over the page that the handlers act on; null means that no page is open. It reads the
    // page's state into the controls and changes nothing on the page itself.
    FPageWorker = AValue;
    // The old flag is kept and put back at the end, so that a call made while loading is already
    // under way does not end it early.
    const bool loading = FLoading;
    FLoading = true;
    if (FPageWorker) {
        Ccb_Page_BackgroundColor->SetSolidColor(FPageWorker->BackgroundColor());
        Chk_Page_IsShowShellFrame->setChecked(FPageWorker->IsShowShellFrame());
    } else {
        // Without a page the box shows the stored option, which is also what its handler changes
        // then.
        Chk_Page_IsShowShellFrame->setChecked(GetAppOption().GetIsShowShellFrame());
    }
    // The background belongs to the page and has no stored option, so without a page there is
    // nothing for the box to change.
    Ccb_Page_BackgroundColor->setEnabled(FPageWorker != nullptr);
    FLoading = loading;
}

std::function<void(const QUrl&)>& TFrmAppSetting::OpenFolderHook()
{
    // Returned by reference, so a caller can put another function in place of the desktop's folder
    // window. The backup button asks for the hook at each click, so a replacement works even after
    // the dialog was built.
    static std::function<void(const QUrl&)> hook = [](const QUrl& AUrl) { QDesktopServices::openUrl(AUrl); };
    return hook;
}

// =======================================================================================
// loading and storing

void TFrmAppSetting::LoadControls()
{
    TAppOption& options = GetAppOption();
    // From here on Store and the handlers that test the flag do nothing. Without it, filling one
    // control could save the options and push values to the page in the middle of the load. The
    // flag is cleared at the end whatever it was before.
    FLoading = true;
    SetChecked(Chk_Page_SnapAlign, options.GetIsSnapAlign());
    Ccb_Page_SnapLineColor->SetSolidColor(SnapLineDrawColor(options.GetSnapLineColor()));
    SetChecked(Chk_Page_SnapToGrid, options.GetIsSnapToGrid());
    SetChecked(Chk_Page_ShowGrid, options.GetIsShowGrid());
    Ccb_Page_GridLineColor->SetSolidColor(options.GetGridLineColor());
    const QString gridSize = QString::number(options.GetGridSize());
    // A stored 20 is in the list and gets selected; a stored 25 is not, so it is written into the
    // edit line instead.
    const int gridIndex = Cmb_Page_GridSize->findText(gridSize);
    if (gridIndex >= 0)
        Cmb_Page_GridSize->setCurrentIndex(gridIndex);
    else
        Cmb_Page_GridSize->setEditText(gridSize);
    // The open page's own state comes before the stored option, as the two may differ.
    SetChecked(Chk_Page_IsShowShellFrame,
               FPageWorker ? FPageWorker->IsShowShellFrame() : options.GetIsShowShellFrame());
    if (FPageWorker)
        Ccb_Page_BackgroundColor->SetSolidColor(FPageWorker->BackgroundColor());
    // button() returns null for an id the group does not know. The radio buttons then stay as they
    // are.
    if (QAbstractButton* freeze = FFreezeGroup->button(int(options.GetGroupFreezeBgTransparency())))
        freeze->setChecked(true);
    SetChecked(Chk_Page_SelectComIntersect, options.GetIsSelectComIntersect());
    GuideLineColorBox1->SetSolidColor(options.GetGuideLineColor());
    SetChecked(Chk_WorkShellFrameDefault, options.GetIsPageWorkShellFrameDefault());
    Cmb_WorkShellFrameFillColor->SetSolidColor(options.GetPageWorkerShellFrameFillColor());
    Cmb_WorkShellFrameStrokeColor->SetSolidColor(options.GetPageWorkerShellFrameStrokeColor());

    SetChecked(Chk_System_AutoUpdate, options.GetIsAutoUpdate());
    SetChecked(Chk_ShowStartupForm, options.GetIsShowStartupForm());
    SetChecked(Chk_DeleteMorePageAlert, options.GetIsValidateAlertDeleteMorePage());
    SetChecked(Chk_Paste, options.GetIsPasteComAtSamePlace());
    // When the key has not been written yet, the links count as visible.
    SetChecked(Chk_ShowLinks, options.Read(KLinkFlagKey, true, KLinkFlagSection).toBool());
    SetChecked(chk_System_AutoBackup, options.GetIsAutoBackup());
    // The limits are given before the value, so the edit knows its range by the time the stored
    // interval arrives.
    NumberEdit_BackupInternal->SetMinValue(KBackupIntervalMin);
    NumberEdit_BackupInternal->SetMaxValue(KBackupIntervalMax);
    NumberEdit_BackupInternal->SetText(QString::number(options.GetAutoBackupInternal()));
    SetChecked(Chk_SystemBackupAlertClean, options.GetIsCleanProjectMoreThanSettingSize());
    // The box is not editable, so a stored size that is not in the list, such as 250, leaves the
    // selection alone. The stored option is not changed by this.
    const int sizeIndex =
        Cmb_SystemBackupDirectorySize->findText(QString::number(options.GetCleanHistoryProjectDirectorySize()));
    if (sizeIndex >= 0)
        Cmb_SystemBackupDirectorySize->setCurrentIndex(sizeIndex);

    SetChecked(Chk_Prompty_with_Open, options.GetIsPromptySyncWithOpenProject());
    SetChecked(Chk_Prompt_with_Close, options.GetIsPromptSyncWithClose());
    SetChecked(Chk_Prompt_With_Push, options.GetIsPromptSyncWithUpload());
    FLoading = false;
    // The toggled connections run this only when a box changes its state. The direct call covers
    // boxes that were already in the loaded state, as on the first load.
    UpdateEnabling();
}

void TFrmAppSetting::UpdateEnabling()
{
    // The shell colours count only when the default scheme is off, and the size limit only when
    // its reminder is on. This depends on the two check boxes alone, so it can be called at any
    // time, during loading too.
    const bool custom = !Chk_WorkShellFrameDefault->isChecked();
    Cmb_WorkShellFrameFillColor->setEnabled(custom);
    Cmb_WorkShellFrameStrokeColor->setEnabled(custom);
    Cmb_SystemBackupDirectorySize->setEnabled(Chk_SystemBackupAlertClean->isChecked());
}

void TFrmAppSetting::Store(const std::function<void()>& AStore)
{
    if (FLoading)
        return;
    // AStore runs before this call returns, which is why callers may capture their locals by
    // reference. Saving comes after it, so the file gets the new value.
    AStore();
    GetAppOption().Save();
}

void TFrmAppSetting::Connect()
{
    // AChange is copied into the connection, because the parameter is gone when the box is toggled
    // later. The inner lambda may take it by reference, since Store runs it at once.
    const auto onCheck = [this](QCheckBox* ABox, std::function<void(bool)> AChange) {
        connect(ABox, &QCheckBox::toggled, this, [this, AChange](bool AValue) { Store([&] { AChange(AValue); }); });
    };
    const auto onColor = [this](TUxComboColorBox* ABox, std::function<void(TAlphaColor)> AChange) {
        // OnChanged is a member that holds the handler, not a signal: assigning it again would
        // replace this handler. The colour is read from the box when the change comes in, as the
        // callback does not carry it.
        ABox->OnChanged = [this, ABox, AChange](QObject*) {
            const TAlphaColor color = ABox->Color();
            Store([&] { AChange(color); });
        };
    };
    // ---- page ----
    onCheck(Chk_Page_SnapAlign, [this](bool v) {
        GetAppOption().SetIsSnapAlign(v);
        if (FPageWorker)
            FPageWorker->SetIsSnapAlign(v);
    });
    // The option keeps the colour as picked, while the page gets it through SnapLineDrawColor, the
    // same conversion that LoadControls and ApplyPageOptions use.
    onColor(Ccb_Page_SnapLineColor, [this](TAlphaColor c) {
        GetAppOption().SetSnapLineColor(c);
        if (FPageWorker)
            FPageWorker->SetSnapAlignLineColor(SnapLineDrawColor(c));
    });
    onCheck(Chk_Page_SnapToGrid, [this](bool v) {
        GetAppOption().SetIsSnapToGrid(v);
        if (FPageWorker)
            FPageWorker->SetIsSnapToGrid(v);
    });
    onCheck(Chk_Page_ShowGrid, [this](bool v) {
        GetAppOption().SetIsShowGrid(v);
        if (FPageWorker) {
            FPageWorker->SetIsShowGrid(v);
            FPageWorker->Repaint();
        }
    });
    onColor(Ccb_Page_GridLineColor, [this](TAlphaColor c) {
        GetAppOption().SetGridLineColor(c);
        if (FPageWorker)
            FPageWorker->SetGridLineColor(c);
    });
    // A choice from the list arrives through activated, a typed size through editingFinished on
    // Return or loss of focus. One change may come in by both ways; the second call finds the
    // value already stored and stops.
    connect(Cmb_Page_GridSize, &QComboBox::activated, this, [this](int) { GridSizeChanged(); });
    connect(Cmb_Page_GridSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { GridSizeChanged(); });
    onCheck(Chk_Page_IsShowShellFrame, [this](bool v) {
        GetAppOption().SetIsShowShellFrame(v);
        if (FPageWorker)
            FPageWorker->SetIsShowShellFrame(v);
    });
    Ccb_Page_BackgroundColor->OnChanged = [this](QObject*) {
        // A setting of the open page, not of the program: nothing is stored.
        if (!FLoading && FPageWorker)
            FPageWorker->SetBackgroundColor(Ccb_Page_BackgroundColor->Color());
    };
    // Switching from one radio button to another reports twice, once for the button released and
    // once for the one pressed. Only the pressed one carries the new state.
    connect(FFreezeGroup, &QButtonGroup::idToggled, this, [this](int AId, bool AChecked) {
        if (!AChecked)
            return;
        Store([&] {
            GetAppOption().SetGroupFreezeBgTransparency(TFreezeState(AId));
            if (FPageWorker)
                FPageWorker->SetFreezeState(TFreezeState(AId));
        });
    });
    onCheck(Chk_Page_SelectComIntersect, [](bool v) { GetAppOption().SetIsSelectComIntersect(v); });
    onColor(GuideLineColorBox1, [this](TAlphaColor c) {
        GetAppOption().SetGuideLineColor(c);
        // Guide lines are drawn by the container around the page, so this colour goes there and
        // not to the page worker.
        if (FPageWorkerContainer) {
            FPageWorkerContainer->SetGuideLineColor(c);
            FPageWorkerContainer->update();
        }
    });
    onCheck(Chk_WorkShellFrameDefault, [this](bool v) {
        GetAppOption().SetIsPageWorkShellFrameDefault(v);
        ShellFrameChanged();
    });
    // A separate connection, because the handler above passes through Store and is skipped while
    // loading, whereas the colour boxes must follow the check box then as well.
    connect(Chk_WorkShellFrameDefault, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    onColor(Cmb_WorkShellFrameFillColor, [this](TAlphaColor c) {
        GetAppOption().SetPageWorkerShellFrameFillColor(c);
        ShellFrameChanged();
    });
    onColor(Cmb_WorkShellFrameStrokeColor, [this](TAlphaColor c) {
        GetAppOption().SetPageWorkerShellFrameStrokeColor(c);
        ShellFrameChanged();
    });

    // ---- system ----
    onCheck(Chk_System_AutoUpdate, [](bool v) { GetAppOption().SetIsAutoUpdate(v); });
    onCheck(Chk_ShowStartupForm, [](bool v) { GetAppOption().SetIsShowStartupForm(v); });
    onCheck(Chk_DeleteMorePageAlert, [](bool v) { GetAppOption().SetIsValidateAlertDeleteMorePage(v); });
    onCheck(Chk_Paste, [](bool v) { GetAppOption().SetIsPasteComAtSamePlace(v); });
    // Connected directly and not through onCheck, because ShowLinksChanged has to send a signal
    // when no page is open, and tests FLoading itself.
    connect(Chk_ShowLinks, &QCheckBox::toggled, this, [this](bool v) { ShowLinksChanged(v); });
    onCheck(chk_System_AutoBackup, [](bool v) { GetAppOption().SetIsAutoBackup(v); });
    NumberEdit_BackupInternal->SetOnChange([this](QObject*) { BackupIntervalChanged(); });
    onCheck(Chk_SystemBackupAlertClean, [](bool v) { GetAppOption().SetIsCleanProjectMoreThanSettingSize(v); });
    connect(Chk_SystemBackupAlertClean, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(Cmb_SystemBackupDirectorySize, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // An index of -1 means no selection, and its empty text would be stored as 0.
        if (AIndex < 0)
            return;
        const int size = Cmb_SystemBackupDirectorySize->itemText(AIndex).toInt();
        Store([&] { GetAppOption().SetCleanHistoryProjectDirectorySize(size); });
    });
    connect(Btn_SystemOpenBackupFile, &QPushButton::clicked, this, [] {
        const QString path = GetBackupPath();
        // The folder may not exist before the first backup, and there would be nothing to open.
        // mkpath also succeeds when the folder is already there.
        QDir().mkpath(path);
        OpenFolderHook()(QUrl::fromLocalFile(path));
    });
    // The project manager is read at the click, so the one set by then is used, not the one from
    // the time of connecting.
    connect(Btn_SystemBackupClean, &QPushButton::clicked, this,
            [this] { TBackupUtils::ShowCleanBackup(FProjectManager); });

    // ---- cloud sync ----
    onCheck(Chk_Prompty_with_Open, [](bool v) { GetAppOption().SetIsPromptySyncWithOpenProject(v); });
    onCheck(Chk_Prompt_with_Close, [](bool v) { GetAppOption().SetIsPromptSyncWithClose(v); });
    onCheck(Chk_Prompt_With_Push, [](bool v) { GetAppOption().SetIsPromptSyncWithUpload(v); });
}

void TFrmAppSetting::GridSizeChanged()
{
    if (FLoading)
        return;
    TAppOption& options = GetAppOption();
    // The stored size is both the value to fall back on and the one that tells whether anything
    // changed.
    const int stored = options.GetGridSize();
    const QString text = Cmb_Page_GridSize->currentText().trimmed();
    bool isNumber = false;
    int value = text.toInt(&isNumber);
    // With 10 stored, the texts "abc", "0", "-5" and "150" all lead back to 10, while "25" is
    // taken as 25.
    if (!isNumber || value <= 0 || value > KGridSizeMax)
        value = stored;
    const QString valueText = QString::number(value);
    // Compared with the untrimmed text, so " 25 " is rewritten as "25" and a refused entry is
    // replaced by the stored size.
    if (valueText != Cmb_Page_GridSize->currentText()) {
        // Keeps the box from announcing its own correction as a new choice.
        const QSignalBlocker blocker(Cmb_Page_GridSize);
        const int index = Cmb_Page_GridSize->findText(valueText);
        if (index >= 0)
            Cmb_Page_GridSize->setCurrentIndex(index);
        // Needed for a size that is not in the list, such as 25, which has no index to select.
        Cmb_Page_GridSize->setEditText(valueText);
    }
    // Nothing is saved when the size is the same, for instance after a refused entry or when the
    // field just loses focus.
    if (value == stored)
        return;
    // The page gets the new size at once, inside Store, so the stored option and the open page
    // change together.
    Store([&] {
        options.SetGridSize(value);
        if (FPageWorker)
            FPageWorker->SetSnapGridSize(value);
    });
}

void TFrmAppSetting::BackupIntervalChanged()
{
    if (FLoading)
        return;
    TAppOption& options = GetAppOption();
    // The box keeps a typed interval within its range (and tells the range).
    bool isNumber = false;
    // Text that is no whole number, an empty one included, leaves isNumber false and is treated
    // like a value out of range.
    const int value = NumberEdit_BackupInternal->text().trimmed().toInt(&isNumber);
    if (!isNumber || value < KBackupIntervalMin || value > KBackupIntervalMax) {
        const bool loading = FLoading;
        // SetText can call this handler again. With the flag set that call returns at once and
        // does not store the value that was just put back. With 30 stored, a typed 3 or 90 ends
        // here with 30 in the box.
        FLoading = true;
        NumberEdit_BackupInternal->SetText(QString::number(options.GetAutoBackupInternal()));
        FLoading = loading;
        return;
    }
    // A running backup manager is given the interval as well, since storing the option alone would
    // not reach it from here.
    Store([&] {
        options.SetAutoBackupInternal(value);
        if (FProjectManager && FProjectManager->BackupManager)
            FProjectManager->BackupManager->SetBackupInterval(value);
    });
}

void TFrmAppSetting::ShowLinksChanged(bool AValue)
{
    if (FLoading)
        return;
    // The flag is stored before anyone is told, so a receiver of the signal that reads the option
    // finds the new value.
    Store([&] { GetAppOption().Write(KLinkFlagKey, AValue, KLinkFlagSection); });
    // An open page is changed directly. Without one the signal is sent instead, so that whoever
    // listens can follow the change.
    if (FPageWorker)
        FPageWorker->SetIsShowComLinkFlag(AValue);
    else
        emit OnComLinkFlagVisibleChanged(this);
}

void TFrmAppSetting::ShellFrameChanged()
{
    // Takes the three frame values from the options and not from the caller, so a handler must set
    // its option before calling this. ApplyPageOptions uses it too, after a reset.
    TAppOption& options = GetAppOption();
    if (FPageWorker) {
        FPageWorker->SetIsShellFrameDrawDefault(options.GetIsPageWorkShellFrameDefault());
        FPageWorker->SetShellFrameFillColor(options.GetPageWorkerShellFrameFillColor());
        FPageWorker->SetShellFrameStrokeColor(options.GetPageWorkerShellFrameStrokeColor());
        FPageWorker->Repaint();
    }
    // Page pictures taken with the old frame are made again when next asked for.
    GetVantCacheManager()->Clear();
}

void TFrmAppSetting::ApplyPageOptions()
{
    // Pushes the stored options to the open page and its container, which the handlers otherwise
    // do one at a time. RestoreDefaults needs it because LoadControls fills the controls with
    // FLoading set, so their handlers do not reach the page.
    TAppOption& options = GetAppOption();
    if (FPageWorker) {
        FPageWorker->SetIsSnapAlign(options.GetIsSnapAlign());
        FPageWorker->SetSnapAlignLineColor(SnapLineDrawColor(options.GetSnapLineColor()));
        FPageWorker->SetIsSnapToGrid(options.GetIsSnapToGrid());
        FPageWorker->SetIsShowGrid(options.GetIsShowGrid());
        FPageWorker->SetGridLineColor(options.GetGridLineColor());
        FPageWorker->SetSnapGridSize(options.GetGridSize());
        FPageWorker->SetFreezeState(options.GetGroupFreezeBgTransparency());
        FPageWorker->SetIsShowComLinkFlag(options.Read(KLinkFlagKey, true, KLinkFlagSection).toBool());
    }
    if (FPageWorkerContainer) {
        FPageWorkerContainer->SetGuideLineColor(options.GetGuideLineColor());
        FPageWorkerContainer->update();
    }
    // Called without a page too: the cached page pictures have to go in either case.
    ShellFrameChanged();
}

void TFrmAppSetting::RestoreDefaults()
{
    // The answer is not returned but left in LastModalResult, so it has to be read before another
    // alert is shown. Anything other than yes leaves the options untouched.
    TAlert::YesNo(QStringLiteral("确定要恢复默认设置吗？"), QStringLiteral("提示"));
    if (TAlert::LastModalResult != mrYes)
        return;
    TAppOption& options = GetAppOption();
    // The proxy belongs to the installation's network, like the service addresses (which
    // the default set leaves alone): resetting it would cut the program off its services.
    TProxyOption& proxy = options.Proxy();
    // proxy refers to the object inside the options, so the values are copied out before the reset
    // and written back after it. A field added to the proxy needs the same two steps to outlive a
    // reset.
    const TProxyType proxyType = proxy.GetProxyType();
    const QString proxyAddress = proxy.GetProxyAddress();
    const int proxyPort = proxy.GetProxyProt();
    const QString proxyUser = proxy.GetProxyUserName();
    const QString proxyPassword = proxy.GetProxyPassword();
    options.SetDefaultOptionData();
    proxy.SetProxyType(proxyType);
    proxy.SetProxyAddress(proxyAddress);
    proxy.SetProxyProt(proxyPort);
    proxy.SetProxyUserName(proxyUser);
    proxy.SetProxyPassword(proxyPassword);
    // Saved after the proxy is back in place, so the file does not hold the reset proxy in
    // between.
    options.Save();
    // The controls are filled first, with their handlers held off by FLoading; the page then gets
    // the values in one go.
    LoadControls();
    ApplyPageOptions();
    // The open project's backups run at the interval now stored, not the one replaced.
    if (FProjectManager && FProjectManager->BackupManager)
        FProjectManager->BackupManager->SetBackupInterval(options.GetAutoBackupInternal());
}
