/*
 * Lets the user choose how the HTML demo is exported, shows a live preview and turns the controls
 * into a TExportHtmlSetting. The constructor builds the controls, loads the stored choices and
 * applies the platform's rules; the owner then passes in the platform, page worker and project
 * manager, each of which updates the controls or preview that depend on it. FUpdating is shared by
 * the loading, the rules and the toggle handlers, and keeps changes made by code from rendering
 * the preview. OK goes through OkClick, which may ask about an existing archive and then stores
 * the choices.
 */
#include "render/dialogs/ExportHtmlDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/HintManager.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "editor/VantPageWorker.h"
#include "foundation/settings/AppOption.h"
#include "project/manager/ProjectManager.h"
#include "render/ExportBitmapUtil.h"
#include "render/export/Export2HtmlTool.h"

namespace {

const QString KHtmlDialogCaption = QStringLiteral("导出演示");
// Shown until a project with a stored "Tips" entry replaces it.
const QString KDefaultLoadInfo = QStringLiteral("加载中，请稍候...");
constexpr int KLogoButtonSide = 64;

// The picture files a logo may be.
QString QtLogoFilter()
{
    return QStringLiteral("图标文件 (*.png *.jpg *.bmp)");
}

} // namespace

TFrm_ExportHtmlDlg::TFrm_ExportHtmlDlg(QWidget* AOwner) : TExportDialogBase(AOwner)
{
    setWindowTitle(KHtmlDialogCaption);
    BuildControls();
    resize(FormWidth, FormHeight);
    IsCenterAlign = true;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // The order matters: loading needs the controls, the platform rules work on the loaded check
    // marks, and UpdateOkEnabled needs both the buttons and the folder text.
    LoadFromHistory();
    SetVantPlatform(FPlatform);
    UpdateOkEnabled();
}

TFrm_ExportHtmlDlg::~TFrm_ExportHtmlDlg()
{
    // Pending hints of the dialog's controls go with it.
    GetHintManager()->HideHint();
    // The child controls are still alive here, since Qt deletes them in the base class destructors
    // that run afterwards, so the hint manager gets valid pointers.
    GetHintManager()->CancelHint(FIconControl);
    if (FBtnViewerHelp)
        GetHintManager()->CancelHint(FBtnViewerHelp);
}

void TFrm_ExportHtmlDlg::InitStringResource()
{
    SetTitle(KHtmlDialogCaption);
}

// Looks on disk at each call, so the answer can change while the dialog is open. An empty hook
// counts as no viewer.
bool TFrm_ExportHtmlDlg::HasViewerProgram()
{
    const std::function<QString()>& folder = ExportHtmlDataFolderHook();
    return folder && QFileInfo(QDir(folder()).filePath(QStringLiteral("running.exe"))).isFile();
}

// Fills a grid of three columns. "line" is the current row: it is raised with the last control of
// a row, so controls that share a row use plain "line" before that.
void TFrm_ExportHtmlDlg::BuildControls()
{
    QVBoxLayout* content = AddClientContent(this, QMargins(24, 12, 24, 0));
    QWidget* panel = content->parentWidget();
    content->setSpacing(14);
    content->addWidget(MakeFolderRow(panel));
    // Replaces the object names MakeFolderRow gave, so a lookup by name in this dialog has to use
    // these.
    FFolderEdit->setObjectName(QStringLiteral("Edt_ExportFolder"));
    FFolderButton->setObjectName(QStringLiteral("Btn_OpenFloder"));
    QGridLayout* grid = MakePreviewRow(content, 340);
    const auto box = [panel](const char* AName, const QString& ACaption) {
        return MakeCheckBox(panel, AName, ACaption);
    };
    int line = 0;
    FChkOpenFolder = box("Chk_OpenFolderAfterExport", QStringLiteral("导出完成后，打开文件夹"));
    grid->addWidget(FChkOpenFolder, line++, 0, 1, 3);
    FChkZip = box("Chk_Zip", QStringLiteral("导出完成后，把文件打入压缩包"));
    grid->addWidget(FChkZip, line++, 0, 1, 3);
    FChkShowBorder = box("Chk_ShowBorder", QStringLiteral("窗口边框"));
    FChkTransparent = box("Chk_Transparent", QStringLiteral("背景透明"));
    grid->addWidget(FChkShowBorder, line, 0);
    grid->addWidget(FChkTransparent, line++, 1);
    FChkRuningExe = box("Chk_RuningExe", QStringLiteral("添加") + ExportHtmlViewerFileName());
    grid->addWidget(FChkRuningExe, line, 0, 1, 2);
    FBtnViewerHelp = new QToolButton(panel);
    FBtnViewerHelp->setObjectName(QStringLiteral("Img_RuningExeHelp"));
    FBtnViewerHelp->setText(QStringLiteral("?"));
    FBtnViewerHelp->setAutoRaise(true);
    GetHintManager()->SetHint(FBtnViewerHelp, QStringLiteral("了解更多..."));
    connect(FBtnViewerHelp, &QToolButton::clicked, this, [] {
        const QString site = GetAppOption().GetWebSiteURL();
        // Without a site address or an opener the click does nothing.
        const auto& open = ExportOpenUrlHook();
        if (!site.isEmpty() && open)
            open(site + QStringLiteral("/support"));
    });
    grid->addWidget(FBtnViewerHelp, line++, 2, Qt::AlignLeft);
    FLabScale = new QLabel(QStringLiteral("缩放倍数"), panel);
    FRbOne = new QRadioButton(QStringLiteral("1x"), panel);
    FRbOne->setObjectName(QStringLiteral("Rb_One"));
    FRbTwo = new QRadioButton(QStringLiteral("2x"), panel);
    FRbTwo->setObjectName(QStringLiteral("Rb_Two"));
    auto* scaleRow = new QHBoxLayout();
    scaleRow->addWidget(FLabScale);
    scaleRow->addWidget(FRbOne);
    scaleRow->addWidget(FRbTwo);
    scaleRow->addStretch(1);
    grid->addLayout(scaleRow, line++, 0, 1, 3);
    // Never shown, but still read: LoadFromHistory checks it, and its state goes into the preview,
    // the export setting and the stored options.
    FChkIncludeCommentCom = box("chk_IncludeCommentCom", QStringLiteral("包含批注组件"));
    FChkIncludeCommentCom->setVisible(false);
    // Also hidden. It carries the stored value from loading to saving; the export and the preview
    // decide about outside components by platform instead.
    FChkIncludeOverComs = box("chk_IncludeOverComs", QStringLiteral("包含工作区外部组件"));
    FChkIncludeOverComs->setVisible(false);
    FLabCount = new QLabel(panel);
    FLabCount->setObjectName(QStringLiteral("Lab_PageCount"));
    grid->addWidget(FLabCount, line++, 0, 1, 3);

    auto* heading = new QLabel(QStringLiteral("演示选项"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, line++, 0, 1, 3);
    FChkApplyPlayFromRun = box("Chk_ApplyPlayFromRun", QStringLiteral("将当前运行时的设置，导出为演示的初始配置"));
    grid->addWidget(FChkApplyPlayFromRun, line++, 0, 1, 3);
    FChkShowLeftPnl = box("Chk_ShowLeftPnl", QStringLiteral("显示左侧面板"));
    grid->addWidget(FChkShowLeftPnl, line++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("提示语"), panel), line, 0);
    FEdtInfo = new QLineEdit(panel);
    FEdtInfo->setObjectName(QStringLiteral("Edt_Info"));
    FEdtInfo->setText(KDefaultLoadInfo);
    grid->addWidget(FEdtInfo, line++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("启动Logo"), panel), line, 0, Qt::AlignTop);
    FIconControl = new QToolButton(panel);
    FIconControl->setObjectName(QStringLiteral("FIconControl"));
    FIconControl->setFixedSize(KLogoButtonSide, KLogoButtonSide);
    FIconControl->setIconSize(QSize(KLogoButtonSide - 8, KLogoButtonSide - 8));
    FIconControl->setText(QStringLiteral("+"));
    FIconControl->setCursor(Qt::PointingHandCursor);
    GetHintManager()->SetHint(FIconControl, QStringLiteral("点击选择图标"));
    connect(FIconControl, &QToolButton::clicked, this, [this] { ChooseLogo(); });
    grid->addWidget(FIconControl, line++, 1, Qt::AlignLeft);
    // "line" is now the first unused row. Giving it the stretch keeps the controls together at the
    // top.
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(2, 1);

    connect(FChkShowBorder, &QCheckBox::toggled, this, [this] {
        if (FUpdating)
            return;
        // ApplyRules may uncheck the transparency box, but does so with FUpdating set, so its
        // handler stays quiet and the preview is rendered once, with both boxes already in
        // agreement.
        ApplyRules();
        RenderPreview();
    });
    connect(FChkTransparent, &QCheckBox::toggled, this, [this] {
        if (!FUpdating)
            RenderPreview();
    });
}

// FUpdating is held while the check marks are set, so the toggle handlers neither apply rules nor
// render from half-loaded choices. The folder field's signal is not held back and still updates
// OK.
void TFrm_ExportHtmlDlg::LoadFromHistory()
{
    TAppOption& app = GetAppOption();
    TProjectOption& option = app.P();
    FUpdating = true;
    QString folder = option.GetExportHtmlFilePath();
    // A stored folder that has since been removed is replaced by the Documents folder, as is an
    // empty one.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = ExportDocumentsFolder();
    FFolderEdit->setText(folder);
    FChkOpenFolder->setChecked(option.GetIsExportHtmlAfterOpenFloder());
    FChkZip->setChecked(option.GetIsExportHtmlZipFile());
    FChkTransparent->setChecked(option.GetIsExportHtmlBackgroundTransparent());
    FChkShowBorder->setChecked(option.GetIsExportHtmlShowBorder());
    // Without the viewer the box is left unchecked whatever is stored; SaveToHistory then leaves
    // the stored key alone.
    FChkRuningExe->setChecked(HasViewerProgram() && option.GetIsExportHtmlAddRuningExe());
    // Anything above 1 selects 2x, so a stored 1.5 shows as 2x and is saved as 2.0 on OK.
    const bool two = option.GetExportHtmlZoomScale() > 1.0f;
    FRbTwo->setChecked(two);
    FRbOne->setChecked(!two);
    FChkIncludeCommentCom->setChecked(true);
    FChkIncludeOverComs->setChecked(option.GetIncludeOutComs());
    FChkShowLeftPnl->setChecked(app.GetIsPreviewShowLeftPanel());
    FUpdating = false;
}

// On desktop a window border rules out a transparent background: with the border on, transparency
// is unchecked and disabled. Turning the border off enables the box again but does not restore its
// earlier check mark. Other platforms are left unchanged.
void TFrm_ExportHtmlDlg::ApplyRules()
{
    // The previous value is restored at the end, not set to false, so that a call made while
    // FUpdating is already set does not end the outer update early.
    const bool updating = FUpdating;
    FUpdating = true;
    const bool desktop = FPlatform == MtDesktop;
    if (desktop) {
        const bool border = FChkShowBorder->isChecked();
        FChkTransparent->setEnabled(!border);
        if (border)
            FChkTransparent->setChecked(false);
    }
    FUpdating = updating;
}

// Shows the controls that fit the platform: transparency and border for desktop, the viewer for
// mobile and pad if it is present, and the scale for platforms other than mobile, pad and blank. A
// web project thus sees the scale but neither of the other groups. Hidden boxes keep their check
// marks, so code that reads them has to consider the platform as well.
void TFrm_ExportHtmlDlg::SetVantPlatform(TVantPlatform AValue)
{
    FPlatform = AValue;
    const bool mobile = AValue == MtMobile || AValue == MtPad;
    const bool desktop = AValue == MtDesktop;
    FChkTransparent->setVisible(desktop);
    FChkShowBorder->setVisible(desktop);
    const bool viewer = mobile && HasViewerProgram();
    FChkRuningExe->setVisible(viewer);
    FBtnViewerHelp->setVisible(viewer);
    const bool scale = !mobile && AValue != MtBlank;
    FLabScale->setVisible(scale);
    FRbOne->setVisible(scale);
    FRbTwo->setVisible(scale);
    ApplyRules();
    RenderPreview();
}

// Renders at once with the current platform and choices. Before a worker is set, RenderPreview
// returns without doing anything.
void TFrm_ExportHtmlDlg::SetPageWork(TVantPageWorker* AValue)
{
    FPageWorker = AValue;
    RenderPreview();
}

void TFrm_ExportHtmlDlg::SetPageTotalCount(int AValue)
{
    FLabCount->setText(QStringLiteral("共导出%1个页面").arg(AValue));
}

// The loading tip and logo are kept per project. Without a file name they are neither loaded nor
// stored.
bool TFrm_ExportHtmlDlg::HasProjectFile() const
{
    return FProjectManager && !FProjectManager->FileName.isEmpty();
}

// Fills in the tip and logo stored under the project's ID. With no project file or no stored entry
// the controls stay as they are.
void TFrm_ExportHtmlDlg::SetProjectManager(TProjectManager* AValue)
{
    FProjectManager = AValue;
    if (!HasProjectFile())
        return;
    const QString id = FProjectManager->GetID();
    TProjectOption& option = GetAppOption().P();
    const std::optional<TJson> info = option.ExportHTMLProjectInfo(id);
    if (!info)
        return;
    const QString tips = JsonReadText(*info, "Tips");
    // Tests for the key and not for empty text, because a tip the user cleared is stored as empty
    // and must replace the default.
    if (info->contains("Tips"))
        FEdtInfo->setText(tips);
    const QString logo = JsonReadText(*info, "logoPath");
    if (logo.isEmpty())
        return;
    const QImage image = QFileInfo(logo).isFile() ? ReadLogo(logo) : QImage();
    // The path is taken over only once the picture has been read, so FLogoPath does not name a
    // stored file that failed to load.
    if (!image.isNull()) {
        FLogoPath = logo;
        ShowLogo(image);
        return;
    }
    // A logo that is gone or does not read is forgotten.
    if (info->contains("Tips"))
        option.ExportHTMLProjectInfo(id, QString(), tips);
    else
        option.SetProjectLog(id, QString());
}

QImage TFrm_ExportHtmlDlg::ReadLogo(const QString& AFile)
{
    QImageReader reader(AFile);
    // The size is asked for before the picture is decoded, so an oversized one is refused without
    // allocating its pixels. A side of exactly MaxLogoSide still passes; a file whose size the
    // reader cannot tell is refused.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxLogoSide || size.height() > MaxLogoSide)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

// Changes just the button's face; FLogoPath is set by the callers. A null image brings back the
// "+".
void TFrm_ExportHtmlDlg::ShowLogo(const QImage& AImage)
{
    if (AImage.isNull()) {
        FIconControl->setIcon(QIcon());
        FIconControl->setText(QStringLiteral("+"));
        return;
    }
    FIconControl->setText(QString());
    // The icon area is 64 - 8 = 56 pixels a side, so a 200 by 100 logo is shown as 56 by 28. Small
    // logos are enlarged to fit.
    FIconControl->setIcon(QIcon(
        QPixmap::fromImage(AImage.scaled(FIconControl->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation))));
}

// A cancelled picker or a refused picture keeps the logo chosen before. A new one reaches the
// project's stored entry when OK saves the choices.
void TFrm_ExportHtmlDlg::ChooseLogo()
{
    const auto& pick = ExportPicturePickerHook();
    const QString file = pick ? pick(this, QtLogoFilter()) : QString();
    if (file.isEmpty())
        return;
    const QImage image = ReadLogo(file);
    if (image.isNull()) {
        TAlert::Ok(QStringLiteral("你选择的文件可能在其它地方已经被打开。"));
        return;
    }
    FLogoPath = file;
    ShowLogo(image);
}

// Looks for the archive by the export's name: with FFileName "demo" that is "demo.zip" in AFolder.
// With the zip box unchecked the answer is false, so no question follows.
bool TFrm_ExportHtmlDlg::ArchiveExists(const QString& AFolder) const
{
    return FChkZip->isChecked() && !AFolder.isEmpty() &&
        QFileInfo::exists(QDir(AFolder).filePath(FFileName + QStringLiteral(".zip")));
}

bool TFrm_ExportHtmlDlg::AskOverwrite() const
{
    TAlert::YesNo(QStringLiteral("文件\"%1\"已存在，是否覆盖?").arg(FFileName + QStringLiteral(".zip")),
                  QStringLiteral("提示"));
    // YesNo leaves its answer in a shared static, so it has to be read before another alert is
    // shown. Any answer but yes counts as no.
    return TAlert::LastModalResult == mrYes;
}

void TFrm_ExportHtmlDlg::ChooseFolder()
{
    const auto& pick = ExportFolderPickerHook();
    const QString folder =
        pick ? QDir::fromNativeSeparators(pick(this, QStringLiteral("保存"), FFolderEdit->text())) : QString();
    if (folder.isEmpty())
        return;
    // The question comes before the field changes, so declining keeps the old folder. A yes is
    // remembered so that OkClick does not ask again.
    if (ArchiveExists(folder)) {
        if (!AskOverwrite())
            return;
        FOverwriteAnswered = true;
    }
    FFolderEdit->setText(folder);
}

bool TFrm_ExportHtmlDlg::OkClick()
{
    // Catches an archive that no earlier question covered, such as one in the folder loaded at the
    // start. Declining returns false, which keeps the dialog open with nothing stored.
    if (!FOverwriteAnswered && ArchiveExists(FFolderEdit->text())) {
        if (!AskOverwrite())
            return false;
        FOverwriteAnswered = true;
    }
    SaveToHistory();
    return true;
}

// Writes the choices to the option objects and saves them once at the end. It runs from OkClick,
// so cancelling the dialog stores nothing.
void TFrm_ExportHtmlDlg::SaveToHistory()
{
    TAppOption& app = GetAppOption();
    TProjectOption& option = app.P();
    option.SetExportHtmlFilePath(FFolderEdit->text());
    option.SetIsExportHtmlAfterOpenFloder(FChkOpenFolder->isChecked());
    option.SetIsExportHtmlZipFile(FChkZip->isChecked());
    option.SetIsExportHtmlBackgroundTransparent(FChkTransparent->isChecked());
    option.SetIsExportHtmlShowBorder(FChkShowBorder->isChecked());
    // The viewer's key stays as it is while this build has no viewer.
    if (HasViewerProgram())
        option.SetIsExportHtmlAddRuningExe(FChkRuningExe->isChecked());
    option.SetExportHtmlZoomScale(FRbTwo->isChecked() ? 2.0f : 1.0f);
    option.SetIncludeCommentComs(FChkIncludeCommentCom->isChecked());
    option.SetIncludeOutComs(FChkIncludeOverComs->isChecked());
    app.SetIsPreviewShowLeftPanel(FChkShowLeftPnl->isChecked());
    // Stores the logo path and tip under the project's ID, where SetProjectManager looks for them
    // the next time.
    if (HasProjectFile())
        option.ExportHTMLProjectInfo(FProjectManager->GetID(), FLogoPath, FEdtInfo->text());
    app.Save();
}

// Reads the controls without storing anything. Some check marks are combined with the platform,
// because a box hidden for this platform can still be checked from the stored options.
TExportHtmlSetting TFrm_ExportHtmlDlg::GetExportHtmlSettingData() const
{
    const bool mobile = FPlatform == MtMobile || FPlatform == MtPad;
    const bool desktop = FPlatform == MtDesktop;
    TExportHtmlSetting setting;
    setting.TargetFloder = FFolderEdit->text();
    setting.IsCompressZip = FChkZip->isChecked();
    setting.IsOpenFloder = FChkOpenFolder->isChecked();
    setting.FileName = FFileName;
    setting.IsAddRuningExe = mobile && HasViewerProgram() && FChkRuningExe->isChecked();
    setting.Transparent = !mobile && FChkTransparent->isChecked();
    setting.ShowBorder = desktop && FChkShowBorder->isChecked();
    // Without a border the offset keeps the setting's own default.
    if (setting.ShowBorder)
        setting.LinkAreaOffset = FLinkAreaOffset;
    setting.Scale = FPlatform != MtBlank && FRbTwo->isChecked() ? 2.0f : 1.0f;
    // Follows the platform, not the hidden FChkIncludeOverComs box, and agrees with what
    // RenderPreview draws.
    setting.IncludeOutComs = !mobile;
    setting.IncludeCommentComs = FChkIncludeCommentCom->isChecked();
    TPlayConfig& config = setting.RunCfg;
    // Starts from the defaults, which stay in force for the fields below when the current run
    // settings are not to be applied.
    config = TPlayConfig();
    if (FChkApplyPlayFromRun->isChecked()) {
        TAppOption& app = GetAppOption();
        config.ShowLinks = app.GetIsPreviewDisplayLinkArea();
        config.ShowLinkWhenHovered = app.GetIsPreviewLinkAreaWhenHover();
        config.ShowCommentComs = app.GetIsPreviewDisplayCommentComs();
        config.ShowOverBoundCommentComs = app.GetIsPreviewDisplayOverBoundsCommentComs();
        config.ShowRemarkWhenHovered = app.GetIsPreviewDisplayRemark();
        config.BackgroundColor = app.GetPreviewBackgroundColor();
        config.ShellOS = app.GetPreviewShellOS();
        config.ShellDrawMode = app.GetPreviewShellDrawMode();
        config.SetLogo(FLogoPath);
        // Just two modes are passed on: a zoom mode other than PzFit becomes PzNoScale.
        config.ZoomMode = app.GetPreviewZoomMode() == PzFit ? PzFit : PzNoScale;
        if (FProjectManager)
            config.IsCenterThemeWithWebPlatform = FProjectManager->Properities.WebDemoPreviewCenter();
    }
    // The left panel and the tip have controls of their own here, so they apply whether or not the
    // run settings were taken over.
    config.ShowLeftPanel = FChkShowLeftPnl->isChecked();
    config.LoadInfo = FEdtInfo->text();
    return setting;
}

// Builds the options from the current controls and renders at once. The scale is left to
// RefreshPreview, so the 1x or 2x choice does not affect the preview.
void TFrm_ExportHtmlDlg::RenderPreview()
{
    if (!FPageWorker)
        return;
    const bool mobile = FPlatform == MtMobile || FPlatform == MtPad;
    const bool desktop = FPlatform == MtDesktop;
    TExportOptions options;
    options.UseType = UsHtml;
    options.SetBitmapType(BtPNG);
    options.IsIncludeBorderLine = false;
    options.IsIncludeDeviceShell = desktop && FChkShowBorder->isChecked();
    options.SetIsTransparentBackground(desktop && FChkTransparent->isChecked());
    options.IsIncludeOverBoundsComs = !mobile;
    options.IsIncludeCommentComs = FChkIncludeCommentCom->isChecked();
    // Comments outside the page need both conditions: on mobile and pad they are left out even
    // though comments are included.
    options.IsIncludeOverBoundsCommentComs = options.IsIncludeOverBoundsComs && options.IsIncludeCommentComs;
    // RefreshPreview calls the function before it returns, so passing the local options by
    // reference is fine.
    RefreshPreview(
        FPageWorker, [this](TExportOptions& AOptions) { return SnapBitmapWithExport(FPageWorker, AOptions); }, options);
}
