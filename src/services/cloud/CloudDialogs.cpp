/*
 * Holds three cloud dialogs and the small helpers that build their buttons, labels, pictures and
 * toasts. The sync dialog is driven from outside: the caller sets state and type, fills the texts
 * with InitMsg, and supplies callbacks that do the transfer. A click on download or upload locks
 * the dialog and runs the callback, whose work reports back through ChangeProgressValue and ends
 * in IsComplete or IsFault, which unlock it. Visibility of the parts is the shared state:
 * LayoutContent places things by what is hidden, so it has to run after each change. The save
 * prompt and the publish result are simple modal dialogs opened by their static Show functions.
 */
#include "services/cloud/CloudDialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "controls/ClipboardText.h"
#include "controls/ControlEx.h"
#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/settings/AppOption.h"

namespace {

constexpr int SyncFormWidth = 650;
constexpr int SyncTitleBar = 48;
constexpr int SyncButtonHeight = 32;
constexpr int SyncButtonWidth = 86;

QPushButton* MakeCloudButton(QWidget* AParent, const char* AName, int AWidth, bool ARed)
{
    QPushButton* button = MakeDialogButton(AParent, AName, ARed ? "buttonRedstyle" : "buttonstyle");
    button->setFixedSize(AWidth, SyncButtonHeight);
    return button;
}

// Changing a dynamic property does not restyle a Qt widget by itself; unpolish and polish make the
// style look at StyleLookup again.
void SetCloudButtonRed(QPushButton* AButton)
{
    AButton->setProperty("StyleLookup", QStringLiteral("buttonRedstyle"));
    AButton->style()->unpolish(AButton);
    AButton->style()->polish(AButton);
}

QLabel* MakeCloudLabel(QWidget* AParent, const char* AName, const char* AStyle = "messagestyle")
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setProperty("StyleLookup", QLatin1String(AStyle));
    label->setWordWrap(true);
    return label;
}

QLabel* MakeCloudPicture(QWidget* AParent, const char* AName, const QString& AKey)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setAlignment(Qt::AlignCenter);
    // A missing picture leaves an empty label rather than failing. The pixmap is made from the
    // image, which remains the resource manager's and is not freed here.
    if (const QImage* image = TResourceManager::GetPicRes(AKey))
        label->setPixmap(QPixmap::fromImage(*image));
    return label;
}

// A toast on the window itself (the window need not be the active one).
void ShowCloudToast(QWidget* AWindow, const QString& AText)
{
    QWidget* host = AWindow;
    // A TFrm_Dialog draws its content on its back panel, so the toast is parented to that panel
    // and centred on it; any other window hosts the toast itself.
    if (auto* dialog = qobject_cast<TFrm_Dialog*>(AWindow); dialog && dialog->RectBack())
        host = dialog->RectBack();
    auto* toast = new TToast(host);
    toast->SetText(AText, true, 0);
    toast->move((host->width() - toast->width()) / 2, (host->height() - toast->height()) / 2);
    toast->Start();
}

} // namespace

// ---------------------------------------------------------------- sync dialog

TFrmSyncAlarmInfo::TFrmSyncAlarmInfo(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmSyncAlarmInfo"));
    Lay_StateIcon = new QWidget(this);
    Lay_StateIcon->setObjectName(QStringLiteral("Lay_StateIcon"));
    Img_Download = MakeCloudPicture(Lay_StateIcon, "Img_Download", QStringLiteral("cloud_download"));
    Img_Upload = MakeCloudPicture(Lay_StateIcon, "Img_Upload", QStringLiteral("cloud_upload"));
    Lay_Icon = new QWidget(this);
    Lay_Icon->setObjectName(QStringLiteral("Lay_Icon"));
    Icon = MakeCloudPicture(Lay_Icon, "Icon", QStringLiteral("cloud_conflict"));
    Txt_SyncMsg = MakeCloudLabel(this, "Txt_SyncMsg");
    Layout2 = new QWidget(this);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    Lab_CheckDetail = new TUxlabel(Layout2);
    Lab_CheckDetail->setObjectName(QStringLiteral("Lab_CheckDetail"));
    Lab_CheckDetail->SetIsLink(true);
    Lab_CheckDetail->SetIsUnderLineAlways(true);
    Lab_CheckDetail->SetFontNormalColor(0xFFEB6840u);
    Lab_CheckDetail->SetLinkColor(0xFFEB6840u);
    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setAttribute(Qt::WA_StyledBackground, true);
    Rectangle1->setStyleSheet(QStringLiteral("background-color: #E7E7E7;"));
    Lay_Detail = new QWidget(this);
    Lay_Detail->setObjectName(QStringLiteral("Lay_Detail"));
    Txt_CloudInfo = MakeCloudLabel(Lay_Detail, "Txt_CloudInfo", "labelstyle");
    Txt_LocalInfo = MakeCloudLabel(Lay_Detail, "Txt_LocalInfo", "labelstyle");
    Txt_CloudInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Txt_LocalInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Lay_Progress = new QWidget(this);
    Lay_Progress->setObjectName(QStringLiteral("Lay_Progress"));
    Pb_UploadOrDownload = new QProgressBar(Lay_Progress);
    Pb_UploadOrDownload->setObjectName(QStringLiteral("Pb_UploadOrDownload"));
    Pb_UploadOrDownload->setProperty("StyleLookup", QStringLiteral("progressbarSmallstyle"));
    Pb_UploadOrDownload->setRange(0, 100);
    Pb_UploadOrDownload->setValue(0);
    Pb_UploadOrDownload->setTextVisible(false);
    Lay_BtnCenter = new QWidget(this);
    Lay_BtnCenter->setObjectName(QStringLiteral("Lay_BtnCenter"));
    Btn_Download = MakeCloudButton(Lay_BtnCenter, "Btn_Download", SyncButtonWidth, true);
    Btn_Upload = MakeCloudButton(Lay_BtnCenter, "Btn_Upload", SyncButtonWidth, false);
    Btn_Cancel = MakeCloudButton(Lay_BtnCenter, "Btn_Cancel", SyncButtonWidth, false);
    // One handler serves the three buttons; it needs to know which was pressed, because after
    // completion the remaining button has a new meaning.
    for (QPushButton* button : {Btn_Download, Btn_Upload, Btn_Cancel})
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonClicked(button); });
    connect(Lab_CheckDetail, &TUxlabel::clicked, this, [this] { Lab_CheckDetailClick(); });

    // The optional parts start hidden. UpdateButtons, the detail link and the start of a transfer
    // show them when they apply.
    Lay_Progress->hide();
    Lay_Detail->hide();
    Rectangle1->hide();
    Img_Download->hide();
    Img_Upload->hide();
    Lay_Icon->hide();

    resize(SyncFormWidth, 450);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
    // Room for two buttons and one gap: 86 + 86 + 10 = 182. UpdateButtons replaces it once a state
    // is set.
    FRowWidth = Btn_Download->width() + Btn_Cancel->width() + 10;
    LayoutContent();
}

TFrmSyncAlarmInfo::~TFrmSyncAlarmInfo() = default;

void TFrmSyncAlarmInfo::InitStringResource()
{
    Btn_Cancel->setText(QStringLiteral("取消"));
    Btn_Download->setText(QStringLiteral("下载"));
    Btn_Upload->setText(QStringLiteral("上传"));
    Lab_CheckDetail->SetText(QStringLiteral("查看详情"));
}

void TFrmSyncAlarmInfo::LayoutForm()
{
    TFrm_Dialog::LayoutForm();
    LayoutContent();
}

// Places everything by hand from the current panel size, FMsgHeight, the row settings and the
// hidden flags. It tests isHidden rather than isVisible, because isVisible is false for every
// child until the dialog itself is on screen. Until the button row and the back panel exist it
// does nothing.
void TFrmSyncAlarmInfo::LayoutContent()
{
    if (!Lay_BtnCenter || !RectBack())
        return;
    const int w = RectBack()->width();
    const int h = RectBack()->height();
    const int msgTop = SyncTitleBar + 16;
    // The message area: the state pictures above the text, or the conflict picture beside
    // it.
    int textTop = msgTop;
    int textLeft = 40;
    // With a state picture the text moves down 88 and gives up that height, so the message area
    // keeps its bottom edge. For a pull, msgTop is 48 + 16 = 64, the text starts at 152 and is 64
    // + 160 - 152 = 72 high.
    if (!Lay_StateIcon->isHidden() && (!Img_Download->isHidden() || !Img_Upload->isHidden())) {
        Lay_StateIcon->setGeometry(0, msgTop, w, 80);
        Img_Download->setGeometry(0, 0, w, 80);
        Img_Upload->setGeometry(0, 0, w, 80);
        textTop = msgTop + 88;
    }
    if (!Lay_Icon->isHidden()) {
        Lay_Icon->setGeometry(40, msgTop + 8, 56, 56);
        Icon->setGeometry(0, 0, 56, 56);
        textLeft = 112;
    }
    Txt_SyncMsg->setGeometry(textLeft, textTop, w - textLeft - 40, msgTop + FMsgHeight - textTop);
    // From here y follows the message area: for a pull the link row is at 228, the separator at
    // 258 and the details at 268. Progress bar and buttons are instead measured from the bottom
    // edge, so they follow the form height.
    int y = msgTop + FMsgHeight + 4;
    Layout2->setGeometry(0, y, w, 24);
    Lab_CheckDetail->adjustSize();
    Lab_CheckDetail->move((w - Lab_CheckDetail->width()) / 2, (24 - Lab_CheckDetail->height()) / 2);
    y += 30;
    Rectangle1->setGeometry(40, y, w - 80, 1);
    Lay_Detail->setGeometry(40, y + 10, w - 80, 80);
    const int half = (w - 80) / 2;
    Txt_CloudInfo->setGeometry(0, 0, half, 80);
    Txt_LocalInfo->setGeometry(half, 0, w - 80 - half, 80);
    Lay_Progress->setGeometry(40, h - 84, w - 80, 4);
    Pb_UploadOrDownload->setGeometry(0, 0, w - 80, 4);
    // The row is centred, or ends 24 from the right edge when FRowRight is set. FRowWidth must
    // match the shown buttons, or they sit off centre or are cut off by the row widget.
    const int rowX = FRowRight ? w - 24 - FRowWidth : (w - FRowWidth) / 2;
    Lay_BtnCenter->setGeometry(rowX, h - 56, FRowWidth, SyncButtonHeight);
    // The shown buttons from the left, 10 apart.
    int x = 0;
    // Hidden buttons take no space, so the next shown one moves up to their place.
    for (QPushButton* button : {Btn_Download, Btn_Upload, Btn_Cancel}) {
        if (button->isHidden())
            continue;
        button->move(x, 0);
        x += button->width() + 10;
    }
}

// For the end states, where a single button is left; UpdateButtons sets the width itself and
// always returns to a centred row.
void TFrmSyncAlarmInfo::SetRowWidth(int AWidth, bool ARightAligned)
{
    FRowWidth = AWidth;
    FRowRight = ARightAligned;
    LayoutContent();
}

// Like SetSyncType, recomputes size, buttons and title from both fields, so the two can be set in
// either order. InitMsg chooses its texts by the state, so call it after this.
void TFrmSyncAlarmInfo::SetSyncState(TSyncState AValue)
{
    FSyncState = AValue;
    UpdateSize();
    UpdateButtons();
    UpdateTitle();
}

void TFrmSyncAlarmInfo::SetSyncType(TSyncType AValue)
{
    FSyncType = AValue;
    UpdateSize();
    UpdateButtons();
    UpdateTitle();
}

void TFrmSyncAlarmInfo::UpdateSize()
{
    int height = 0;
    if (FSyncState == SyPull || FSyncState == SyPush) {
        height = 450;
        FMsgHeight = 160;
    } else if (FSyncState == SyConflict) {
        height = 400;
        FMsgHeight = 210;
    }
    // Any other state keeps the present form size and message height and is only laid out again.
    if (height == 0) {
        LayoutContent();
        return;
    }
    // Open details add 150, and a publish drops 150 because it has no state picture or detail
    // link. A pull is thus 450 high, 600 with details, and 300 as a publish; a conflict stays at
    // 400 in either type while the details are closed.
    if (!Lay_Detail->isHidden())
        height += 150;
    if ((FSyncState == SyPull || FSyncState == SyPush) && FSyncType == StRelease)
        height -= 150;
    SetFormWidth(SyncFormWidth);
    SetFormHeight(height);
    LayoutContent();
}

void TFrmSyncAlarmInfo::UpdateButtons()
{
    switch (FSyncState) {
    case SyPull:
        Btn_Download->show();
        Btn_Cancel->show();
        Btn_Upload->hide();
        Lay_Progress->hide();
        Lay_Icon->hide();
        Lay_StateIcon->show();
        Img_Download->show();
        Img_Upload->hide();
        SetCloudButtonRed(Btn_Download);
        FRowWidth = Btn_Download->width() + Btn_Cancel->width() + 10;
        break;
    case SyPush:
        Btn_Upload->show();
        Btn_Cancel->show();
        Btn_Download->hide();
        Lay_Icon->hide();
        Lay_StateIcon->show();
        Img_Upload->show();
        Img_Download->hide();
        SetCloudButtonRed(Btn_Upload);
        // The upload button becomes narrower before its width is read, giving a row of 66 + 86 +
        // 10 = 162.
        Btn_Upload->setFixedWidth(66);
        FRowWidth = Btn_Upload->width() + Btn_Cancel->width() + 10;
        break;
    case SyConflict:
        Btn_Download->show();
        Btn_Upload->show();
        Btn_Cancel->show();
        Lay_Progress->hide();
        // A conflict has no detail link, because its message already gives both times.
        Layout2->hide();
        Lay_Icon->show();
        Lay_StateIcon->hide();
        Txt_SyncMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetCloudButtonRed(Btn_Download);
        // Three buttons and two gaps: 86 * 3 + 20 = 278 at the standard widths.
        FRowWidth = Btn_Download->width() + Btn_Upload->width() + Btn_Cancel->width() + 20;
        break;
    default:
        break;
    }
    if (FSyncState == SyPull || FSyncState == SyPush)
        Txt_SyncMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Must follow the switch, which shows Lay_StateIcon for a pull or push; a publish hides it
    // again together with the detail link.
    if (FSyncType == StRelease) {
        Layout2->hide();
        Lay_StateIcon->hide();
    }
    FRowRight = false;
    LayoutContent();
}

void TFrmSyncAlarmInfo::UpdateTitle()
{
    // The type wins over the state: a publish has one title whichever way its data goes. For a
    // transfer with an unlisted state the title is left alone.
    if (FSyncType == StRelease) {
        SetTitle(QStringLiteral("发布"));
        return;
    }
    switch (FSyncState) {
    case SyPull:
        SetTitle(QStringLiteral("下载"));
        break;
    case SyPush:
        SetTitle(QStringLiteral("上传"));
        break;
    case SyConflict:
        SetTitle(QStringLiteral("云同步"));
        break;
    default:
        break;
    }
}

// The date has a fixed form while the time follows the system locale, for example 14:07 or 2:07
// PM. An invalid time gives an empty string, so the label is shown with nothing after it.
QString TFrmSyncAlarmInfo::FormatSyncTime(const QDateTime& ATime)
{
    if (!ATime.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    return ATime.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
        locale.toString(ATime.time(), QLocale::ShortFormat);
}

QString TFrmSyncAlarmInfo::SideText(const QString& ASide, const QDateTime& ATime, int APageCount) const
{
    // The first arg call fills %1 and %2 in one pass, which leaves %3 for the page count.
    return QStringLiteral("%1\n\n最后修改时间：%2\n页面数量：%3").arg(ASide, FormatSyncTime(ATime)).arg(APageCount);
}

void TFrmSyncAlarmInfo::InitMsg(int SyncPageCount, int LocalPageCount, const QDateTime& CurrentTime,
                                const QDateTime& SyncTime)
{
    // Both counts are kept for IsComplete, which shows one of them as the new count of the side
    // that was overwritten.
    FSyncPageCount = SyncPageCount;
    FLocalPageCount = LocalPageCount;
    switch (FSyncState) {
    case SyPull:
    case SyPush:
        // Zero cloud pages means nothing is stored there yet, so the block says "none" and
        // SyncTime is not shown.
        Txt_CloudInfo->setText(SyncPageCount == 0 ? QStringLiteral("云端数据\n\n\n无")
                                                  : SideText(QStringLiteral("云端数据"), SyncTime, SyncPageCount));
        Txt_LocalInfo->setText(SideText(QStringLiteral("本地数据"), CurrentTime, LocalPageCount));
        Txt_SyncMsg->setText(FSyncState == SyPull
                                 ? QStringLiteral("检查到云端有新数据，即将覆盖你本地的数据，点击“下载”继续。")
                                 : QStringLiteral("即将使用你本地的数据覆盖云上的数据，点击“上传”继续。"));
        break;
    case SyConflict:
        Txt_SyncMsg->setText(
            QStringLiteral("检查到当前项目数据与云端数据有冲突。\n\n云端数据最后更新时间：%1\n当前项目最后保存"
                           "时间：%2\n\n请你选择需要同步方式。")
                .arg(FormatSyncTime(SyncTime), FormatSyncTime(CurrentTime)));
        break;
    default:
        break;
    }
    UpdateTitle();
}

void TFrmSyncAlarmInfo::Lab_CheckDetailClick()
{
    // The details only open; a second call would otherwise add another 100 to the form height.
    if (!Lay_Detail->isHidden())
        return;
    Lay_Detail->show();
    Rectangle1->show();
    Layout2->hide();
    // Grown before LayoutContent runs, because the progress bar and buttons are placed from the
    // bottom edge and have to move down below the details.
    SetFormHeight(ContentSize().height() + 100);
    LayoutContent();
}

// Holds the dialog open with its buttons dead while a transfer runs. Only IsComplete and IsFault
// undo this, so the code behind the callbacks must end in one of them on each path, or the user
// cannot leave.
void TFrmSyncAlarmInfo::LockButtons()
{
    SetFormCanClose(false);
    for (QPushButton* button : {Btn_Download, Btn_Upload, Btn_Cancel})
        button->setEnabled(false);
}

void TFrmSyncAlarmInfo::DoUpload()
{
    LockButtons();
    SetTitle(FSyncType == StRelease ? QStringLiteral("正在发布，请稍候...") : QStringLiteral("正在上传..."));
    Layout2->hide();
    // Remembers which way the data went: IsComplete turns this button into the finish button and
    // picks its texts by it.
    FClickBtn = Btn_Upload;
    Lay_Progress->show();
    LayoutContent();
    if (OnUploadProc) {
        // Runs a copy, so the callback may replace or clear OnUploadProc without destroying the
        // function being executed. Nothing of the dialog is touched after the call, since a
        // callback that finishes at once may already have reached IsComplete.
        const std::function<void()> proc = OnUploadProc;
        proc();
    }
}

// The counterpart of DoUpload, with the same lock, progress bar and copied callback. For a publish
// both show the same title.
void TFrmSyncAlarmInfo::DoDownload()
{
    LockButtons();
    SetTitle(FSyncType == StRelease ? QStringLiteral("正在发布，请稍候...") : QStringLiteral("正在更新..."));
    Layout2->hide();
    FClickBtn = Btn_Download;
    Lay_Progress->show();
    LayoutContent();
    if (OnDownloadProc) {
        const std::function<void()> proc = OnDownloadProc;
        proc();
    }
}

void TFrmSyncAlarmInfo::ButtonClicked(QPushButton* AButton)
{
    // After IsComplete the remaining button no longer starts a transfer; it closes the dialog with
    // mrOk, even if it is the former cancel button.
    if (FCompleted) {
        if (AButton == FClickBtn)
            done(mrOk);
        return;
    }
    if (AButton == Btn_Download)
        DoDownload();
    else if (AButton == Btn_Upload)
        DoUpload();
    else if (AButton == Btn_Cancel)
        done(mrCancel);
}

void TFrmSyncAlarmInfo::ChangeProgressValue(double Value)
{
    // Takes a percentage; values outside 0 to 100 are clamped and fractions cut off, so 99.9 shows
    // 99 and 120 shows 100.
    Pb_UploadOrDownload->setValue(int(std::clamp(Value, 0.0, 100.0)));
}

void TFrmSyncAlarmInfo::IsComplete()
{
    for (QPushButton* button : {Btn_Download, Btn_Upload, Btn_Cancel})
        button->hide();
    // Completion can be reported without a click, when the caller started the work itself; the
    // cancel button then serves as the finish button.
    if (!FClickBtn)
        FClickBtn = Btn_Cancel;
    FCompleted = true;
    FClickBtn->show();
    FClickBtn->setEnabled(true);
    FClickBtn->setText(QStringLiteral("完成"));
    SetTitle(QStringLiteral("完成"));
    const QDateTime now = QDateTime::currentDateTime();
    if (FSyncType == StRelease) {
        Txt_SyncMsg->setText(QStringLiteral("发布完成"));
    } else if (FClickBtn == Btn_Download) {
        Txt_SyncMsg->setText(QStringLiteral("下载完成"));
        // The local side now equals the cloud, so it takes the cloud's page count and the present
        // time. The upload branch does the reverse.
        Txt_LocalInfo->setText(SideText(QStringLiteral("本地数据"), now, FSyncPageCount));
    } else {
        Txt_SyncMsg->setText(QStringLiteral("上传完成"));
        Txt_CloudInfo->setText(SideText(QStringLiteral("云端数据"), now, FLocalPageCount));
    }
    SetCloudButtonRed(FClickBtn);
    Lay_Icon->hide();
    SetFormCanClose(true);
    // Only a download made in the pull state switches this option on; resolving a conflict by
    // download leaves it as it was.
    if (FClickBtn == Btn_Download && FSyncState == SyPull)
        GetAppOption().SetIsPromptySyncWithOpenProject(true);
    // One centred button remains, so the row shrinks to its width: 86 for download, 66 for an
    // upload made in the push state.
    SetRowWidth(FClickBtn->width());
}

void TFrmSyncAlarmInfo::IsFault(const QString& ErrMsg)
{
    for (QPushButton* button : {Btn_Download, Btn_Upload}) {
        button->hide();
        button->setEnabled(false);
    }
    // Done before the cancel button is shown, because FClickBtn can be that same button and would
    // otherwise be hidden again.
    if (FClickBtn) {
        FClickBtn->hide();
        FClickBtn->setEnabled(false);
    }
    Btn_Cancel->show();
    Btn_Cancel->setEnabled(true);
    SetTitle(QStringLiteral("错误"));
    Lay_Detail->hide();
    Rectangle1->hide();
    Layout2->hide();
    Lay_Icon->hide();
    Lay_StateIcon->hide();
    Txt_SyncMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Txt_SyncMsg->setText(ErrMsg);
    SetFormCanClose(true);
    // Right-aligned, unlike the finish button: the row begins at w - 24 - 86. During a failed
    // transfer FCompleted is still false, so this button ends the dialog with mrCancel.
    SetRowWidth(Btn_Cancel->width(), true);
}

// ---------------------------------------------------------------- save prompt

int TFrmSavePromptWithSync::LastResult = mrNone;

TFrmSavePromptWithSync::TFrmSavePromptWithSync(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmSavePromptWithSync"));
    Txt_Msg = MakeCloudLabel(this, "Txt_Msg");
    Txt_Msg->setGeometry(40, 76, 470, 50);
    Chk_Cfg = new TUxCheckBox(this);
    Chk_Cfg->setObjectName(QStringLiteral("Chk_Cfg"));
    Chk_Cfg->setGeometry(40, 190, 220, 24);
    Btn_Yes = MakeCloudButton(this, "Btn_Yes", 66, true);
    Btn_Cancel = MakeCloudButton(this, "Btn_Cancel", 66, false);
    // Placed from the right edge of the 550 wide form: margin 24, buttons 66 and a gap of 10 put
    // No at 460 and Yes at 384. A change of width has to be made here and in resize.
    Btn_Yes->move(550 - 24 - 66 - 10 - 66, 186);
    Btn_Cancel->move(550 - 24 - 66, 186);
    connect(Btn_Yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Chk_Cfg->OnChange = [this](QObject*) { Chk_CfgChange(); };
    resize(550, 240);
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

void TFrmSavePromptWithSync::InitStringResource()
{
    SetTitle(QStringLiteral("提示"));
    Txt_Msg->setText(QStringLiteral("同步前须保存当前修改，是否要继续同步操作？"));
    Chk_Cfg->setText(QStringLiteral("下次自动保存，不再提示"));
    Btn_Cancel->setText(QStringLiteral("否"));
    Btn_Yes->setText(QStringLiteral("是"));
}

void TFrmSavePromptWithSync::keyPressEvent(QKeyEvent* event)
{
    // Enter answers with the red button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(mrYes);
        event->accept();
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}

void TFrmSavePromptWithSync::Chk_CfgChange()
{
    // The box says "do not ask again", so the stored value is its inverse: ticked stores false. It
    // is written on each change, so it holds even if the user then answers No.
    GetAppOption().SetIsPromptSyncWithUpload(!Chk_Cfg->IsChecked());
}

// Blocks until answered. The dialog is a local and gone on return, so the answer is also kept in
// LastResult, where it stays until the next showing.
int TFrmSavePromptWithSync::Show()
{
    TFrmSavePromptWithSync dialog(GetApplicationMainForm());
    LastResult = dialog.exec();
    return LastResult;
}

// ---------------------------------------------------------------- publish result

TFrm_ReleaseAlert::TFrm_ReleaseAlert(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_ReleaseAlert"));
    Txt_Msg = MakeCloudLabel(this, "Txt_Msg");
    Txt_Msg->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Txt_Msg->setGeometry(40, 66, 437, 30);
    Lbl_Info = MakeCloudLabel(this, "Lbl_Info", "labelstyle");
    Lbl_Info->setGeometry(40, 116, 90, 30);
    Edt_Key = new QLineEdit(this);
    Edt_Key->setObjectName(QStringLiteral("Edt_Key"));
    // Read-only rather than disabled, so the text can still be selected and copied by hand.
    Edt_Key->setReadOnly(true);
    Edt_Key->setGeometry(132, 116, 255, 30);
    Btn_CopyKey = MakeCloudButton(this, "Btn_CopyKey", 80, false);
    Btn_CopyKey->move(397, 115);
    Lbl_URL = MakeCloudLabel(this, "Lbl_URL", "labelstyle");
    Lbl_URL->setGeometry(40, 164, 90, 30);
    Edt_URL = new QLineEdit(this);
    Edt_URL->setObjectName(QStringLiteral("Edt_URL"));
    Edt_URL->setReadOnly(true);
    Edt_URL->setGeometry(132, 164, 255, 30);
    Btn_CopyURL = MakeCloudButton(this, "Btn_CopyURL", 80, false);
    Btn_CopyURL->move(397, 163);
    Btn_View = MakeCloudButton(this, "Btn_View", 120, true);
    Btn_View->move((517 - 120) / 2, 240);
    connect(Btn_CopyKey, &QPushButton::clicked, this, [this] { Btn_CopyKeyClick(false); });
    connect(Btn_CopyURL, &QPushButton::clicked, this, [this] { Btn_CopyKeyClick(true); });
    connect(Btn_View, &QPushButton::clicked, this, [this] { Btn_ViewClick(); });
    resize(517, 309);
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

void TFrm_ReleaseAlert::InitStringResource()
{
    SetTitle(QStringLiteral("提示"));
    Txt_Msg->setText(QStringLiteral("发布完成"));
    Lbl_Info->setText(QStringLiteral("原型查看码"));
    Lbl_URL->setText(QStringLiteral("下载地址"));
    Btn_CopyKey->setText(QStringLiteral("复制"));
    Btn_CopyURL->setText(QStringLiteral("复制"));
    Btn_View->setText(QStringLiteral("查看"));
}

void TFrm_ReleaseAlert::SetKey(const QString& AValue)
{
    Edt_Key->setText(AValue);
    // setText leaves the cursor at the end, which would scroll a long value and hide its
    // beginning; SetURL does the same.
    Edt_Key->setCursorPosition(0);
}

void TFrm_ReleaseAlert::SetURL(const QString& AValue)
{
    Edt_URL->setText(AValue);
    Edt_URL->setCursorPosition(0);
}

// Serves both copy buttons: true copies the address, false the key.
void TFrm_ReleaseAlert::Btn_CopyKeyClick(bool AURL)
{
    SetClipboardText(AURL ? Edt_URL->text() : Edt_Key->text());
    ShowCloudToast(this, QStringLiteral("复制成功"));
}

void TFrm_ReleaseAlert::Btn_ViewClick()
{
    // The address comes from the service: only a web address is handed to the browser.
    const QUrl url(Edt_URL->text().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme fails here, as do other schemes and an empty host. The dialog then
    // stays open, so the text can still be copied.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ShowCloudToast(this, QStringLiteral("地址无效"));
        return;
    }
    OpenExternalLink(url.toString());
    done(mrOk);
}

// Both values are set before exec, which returns only when the dialog is closed; its result is not
// passed on.
void TFrm_ReleaseAlert::Show(const QString& Key, const QString& URL)
{
    TFrm_ReleaseAlert dialog(GetApplicationMainForm());
    dialog.SetKey(Key);
    dialog.SetURL(URL);
    dialog.exec();
}
