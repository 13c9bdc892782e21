/*
 * Builds the form for exporting pages as images, fills it from the project options and turns its
 * state into the setting for the export job or the options for the preview. Construction creates
 * the controls, loads the stored choices, applies the rules between boxes and counts pages; the
 * page worker then supplies the platform and the project manager supplies the pages. A user's
 * change runs through ApplyRules first and then, where the look is concerned, RenderPreview.
 * FUpdating is the shared guard: while it is set, the look, format and scope handlers ignore
 * changes made by the code itself.
 */
#include "render/dialogs/ExportSettingDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/dialogs/DialogParts.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/Rounding.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/ExportBitmapUtil.h"

namespace {

// Used both as the window title and as the first part of the title that UpdatePageCount rebuilds
// with the number of pages.
const QString KImageDialogCaption = QStringLiteral("导出图片");
// The bounds serve the spin box as well as the clamp on the stored value, so a loaded quality
// cannot fall outside what the box accepts.
constexpr int KQualityMin = 50;
constexpr int KQualityMax = 100;
constexpr int KQualityPreset = 80;

// Switches a box between enabled and disabled: enabling gives it AEnabledValue, disabling
// unchecks it; a disabled box stays unchecked.
void SwitchBox(QCheckBox* ABox, bool AEnabled, bool AEnabledValue)
{
    // The value is given only at the moment of change, so a box that was enabled and stays enabled
    // keeps the user's choice. With a stored value of true, choosing JPG disables and unchecks the
    // transparency box, and going back to PNG enables it checked, provided no device frame blocks
    // it.
    if (ABox->isEnabled() != AEnabled) {
        ABox->setEnabled(AEnabled);
        ABox->setChecked(AEnabled && AEnabledValue);
    } else if (!AEnabled) {
        // Covers a box that was already disabled when something else, such as loading the stored
        // options, checked it.
        ABox->setChecked(false);
    }
}

} // namespace

// The order matters: loading needs the controls, the rules need the loaded values, and the count
// needs the scope they leave. No page worker is set yet, so the rules run as for a desktop project
// and no preview is drawn until SetPageWorker.
TExportSettingDlg::TExportSettingDlg(QWidget* AOwner) : TExportDialogBase(AOwner)
{
    setWindowTitle(KImageDialogCaption);
    BuildControls();
    resize(FormWidth, FormHeight);
    IsCenterAlign = true;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    LoadFromHistory();
    ApplyRules();
    UpdatePageCount();
    UpdateOkEnabled();
}

void TExportSettingDlg::InitStringResource()
{
    SetTitle(KImageDialogCaption);
}

void TExportSettingDlg::BuildControls()
{
    QVBoxLayout* content = AddClientContent(this, QMargins(24, 12, 24, 0));
    QWidget* panel = content->parentWidget();
    content->setSpacing(14);
    content->addWidget(MakeFolderRow(panel));
    QGridLayout* grid = MakePreviewRow(content, 250);
    // Ties the panel in as parent, so the rows below give just the object name and the caption.
    const auto box = [panel](const char* AName, const QString& ACaption) {
        return MakeCheckBox(panel, AName, ACaption);
    };
    // The current grid row. The last widget of a row advances it with line++, so a widget added
    // after that one lands in the next row.
    int line = 0;
    grid->addWidget(new QLabel(QStringLiteral("范围"), panel), line, 0);
    FRbSelected = new QRadioButton(QStringLiteral("当前选择"), panel);
    FRbSelected->setObjectName(QStringLiteral("RadioButton_Selected"));
    FRbAllProject = new QRadioButton(QStringLiteral("整个项目"), panel);
    FRbAllProject->setObjectName(QStringLiteral("RadioButton_AllProject"));
    // The scope and the format are two choices on one panel: each pair is a group of its own.
    auto* scopeGroup = new QButtonGroup(this);
    scopeGroup->addButton(FRbSelected);
    scopeGroup->addButton(FRbAllProject);
    grid->addWidget(FRbSelected, line, 1);
    grid->addWidget(FRbAllProject, line, 2);
    FChkChildPage = box("Chk_ContianChildPage", QStringLiteral("包含子页面"));
    grid->addWidget(FChkChildPage, line++, 3);

    grid->addWidget(new QLabel(QStringLiteral("选项"), panel), line, 0);
    FChkTransparent = box("chk_Transparent", QStringLiteral("背景透明"));
    FChkShowFacade = box("Chk_ShowFacede", QStringLiteral("设备外壳"));
    FChkAddBorder = box("Chk_AddBorder", QStringLiteral("添加边框"));
    grid->addWidget(FChkTransparent, line, 1);
    grid->addWidget(FChkShowFacade, line, 2);
    grid->addWidget(FChkAddBorder, line++, 3);
    FChkAutoSort = box("chk_AutoSort", QStringLiteral("添加页面序号"));
    FChkIncludeCommentCom = box("chk_IncludeCommentCom", QStringLiteral("包含批注组件"));
    FChkIncludeOverComs = box("chk_IncludeOverComs", QStringLiteral("包含工作区外部组件"));
    // ApplyRules does not show this box again, yet its state still counts: it is loaded, saved and
    // read by Setting and RenderPreview.
    FChkIncludeOverComs->setVisible(false);
    grid->addWidget(FChkAutoSort, line, 1);
    grid->addWidget(FChkIncludeCommentCom, line++, 2, 1, 2);

    FLabScale = new QLabel(QStringLiteral("缩放倍数"), panel);
    grid->addWidget(FLabScale, line, 0);
    FChkScale = box("Chk_Scale", QStringLiteral("2x"));
    grid->addWidget(FChkScale, line++, 1);

    grid->addWidget(new QLabel(QStringLiteral("图片格式"), panel), line, 0);
    FRbPng = new QRadioButton(QStringLiteral("PNG"), panel);
    FRbPng->setObjectName(QStringLiteral("Rb_PNG"));
    FRbJpg = new QRadioButton(QStringLiteral("JPG"), panel);
    FRbJpg->setObjectName(QStringLiteral("Rb_JPG"));
    auto* formatGroup = new QButtonGroup(this);
    formatGroup->addButton(FRbPng);
    formatGroup->addButton(FRbJpg);
    grid->addWidget(FRbPng, line, 1);
    grid->addWidget(FRbJpg, line++, 2);
    FLabQuality = new QLabel(QStringLiteral("图像质量"), panel);
    grid->addWidget(FLabQuality, line, 0);
    FSpnQuality = new QSpinBox(panel);
    FSpnQuality->setObjectName(QStringLiteral("LSB_Quality"));
    // The C locale keeps plain digits in the box whatever the system's number format is.
    FSpnQuality->setLocale(QLocale::c());
    FSpnQuality->setRange(KQualityMin, KQualityMax);
    FSpnQuality->setSingleStep(10);
    FSpnQuality->setValue(KQualityPreset);
    FSpnQuality->setFixedWidth(80);
    grid->addWidget(FSpnQuality, line++, 1);

    grid->addWidget(new QLabel(QStringLiteral("保存模式"), panel), line, 0);
    FChkOverrideSave = box("Chk_OverrideSave", QStringLiteral("覆盖原有文件"));
    grid->addWidget(FChkOverrideSave, line++, 1, 1, 3);
    FChkCompleteOpenFile = box("chk_CompleteOpenFile", QStringLiteral("导出完成后，打开文件夹"));
    grid->addWidget(FChkCompleteOpenFile, line++, 1, 1, 3);
    // By now line is 8, one past the last used row (7). Giving this empty row the stretch keeps
    // the real rows together at the top.
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(3, 1);

    // The ones that change the look redraw the preview.
    for (QCheckBox* look : {FChkTransparent, FChkShowFacade, FChkAddBorder, FChkIncludeCommentCom, FChkIncludeOverComs})
        connect(look, &QCheckBox::toggled, this, [this] {
            // The rules and the loading code set several of these boxes in a row; without this
            // check each change would run the rules and redraw the preview in between.
            if (FUpdating)
                return;
            ApplyRules();
            RenderPreview();
        });
    // Has no FUpdating check, so it also runs while the options load; at that point there is no
    // project manager and the count is simply 0.
    connect(FChkChildPage, &QCheckBox::toggled, this, [this] { UpdatePageCount(); });
    // One connection serves both formats: the two buttons exclude each other, so choosing PNG
    // toggles JPG off and arrives here too.
    connect(FRbJpg, &QRadioButton::toggled, this, [this] {
        if (FUpdating)
            return;
        ApplyRules();
        RenderPreview();
    });
    // A change of scope toggles both buttons, one off and one on. Reacting to the one that became
    // checked makes ScopeChanged run once per change.
    connect(FRbSelected, &QRadioButton::toggled, this, [this](bool AChecked) {
        if (!FUpdating && AChecked)
            ScopeChanged(esSelected);
    });
    connect(FRbAllProject, &QRadioButton::toggled, this, [this](bool AChecked) {
        if (!FUpdating && AChecked)
            ScopeChanged(esProject);
    });
}

void TExportSettingDlg::LoadFromHistory()
{
    TProjectOption& option = GetAppOption().P();
    // Held until all controls have their values, because a rule applied halfway would judge a mix
    // of stored and preset choices.
    FUpdating = true;
    QString folder = option.GetExportPictureFilePath();
    // A stored path that ends in a file name is cut to its folder: "/work/shots/home.png" becomes
    // "/work/shots". An existing folder with a dot in its name, such as "/work/v1.2", is kept
    // thanks to the isDir test.
    if (!folder.isEmpty() && !QFileInfo(folder).suffix().isEmpty() && !QFileInfo(folder).isDir())
        folder = QFileInfo(folder).path();
    if (folder.isEmpty())
        folder = ExportDocumentsFolder();
    // The last check covers the stored folder and the documents folder alike; if the folder is not
    // there, the field starts empty.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder.clear();
    FFolderEdit->setText(folder);
    const bool all = option.GetIsExportPictureAllProject();
    // Both calls are needed, since the checked button of an exclusive group cannot be cleared by
    // unchecking it. One of the two receives true and thereby clears the other.
    FRbAllProject->setChecked(all);
    FRbSelected->setChecked(!all);
    FChkChildPage->setChecked(option.GetIsExportPictrueIncludeChildPage());
    // Taken from the option and not from the box, because ApplyRules may uncheck the box soon
    // after; SwitchBox needs the original value when the box becomes available again.
    FStoredTransparent = option.GetIsExportPictureTransparent();
    FChkTransparent->setChecked(FStoredTransparent);
    FChkShowFacade->setChecked(option.GetIsExportPictureDisplayEquipment());
    FStoredAddBorder = option.GetIsExportPictureAddBorder();
    FChkAddBorder->setChecked(FStoredAddBorder);
    FChkAutoSort->setChecked(option.GetIsExportPicturePageNumber());
    FChkIncludeOverComs->setChecked(option.GetIncludeOutComs());
    FChkIncludeCommentCom->setChecked(option.GetIncludeCommentComs());
    // The box knows two states, so a stored factor of 2 or more shows as 2x and anything below as
    // 1x. SaveToHistory writes back 2 or 1.
    FChkScale->setChecked(option.GetExportPictureZoomeScale() >= 2);
    // The stored extension includes the dot and may be in either case; a value other than ".jpg"
    // selects PNG.
    const bool jpg = option.GetExportPictureExtension().compare(QStringLiteral(".jpg"), Qt::CaseInsensitive) == 0;
    FRbJpg->setChecked(jpg);
    FRbPng->setChecked(!jpg);
    // A stored quality off the box's steps is brought into its range.
    FSpnQuality->setValue(std::clamp(option.GetExportPictureQuality(), KQualityMin, KQualityMax));
    FChkCompleteOpenFile->setChecked(option.GetIsExportPictureAfterOpenFloder());
    FChkOverrideSave->setChecked(option.GetIsExportPictureOverrideSave());
    FUpdating = false;
}

TVantPlatform TExportSettingDlg::Platform() const
{
    // Without a page worker the dialog acts as for a desktop project, so callers need no null
    // check of their own.
    return FPageWorker ? FPageWorker->ProjectParams().VantPlatform : MtDesktop;
}

void TExportSettingDlg::ApplyRules()
{
    // Restores the earlier state instead of clearing the flag, so a call made while a caller holds
    // the guard does not release it too soon.
    const bool updating = FUpdating;
    FUpdating = true;
    const TVantPlatform platform = Platform();
    const bool mobile = platform == MtMobile || platform == MtPad;
    const bool webOrBlank = platform == MtWeb || platform == MtBlank;
    // Hiding a row does not uncheck its box. Setting and RenderPreview therefore test the platform
    // again before they use the device frame or the border.
    FChkShowFacade->setVisible(!webOrBlank);
    FChkAddBorder->setVisible(mobile);
    FChkScale->setVisible(platform != MtBlank);
    FLabScale->setVisible(platform != MtBlank);
    // With the whole project chosen the child pages belong to the export anyway, so the choice has
    // a meaning only for selected pages.
    FChkChildPage->setVisible(Scope() == esSelected);
    const bool jpg = FRbJpg->isChecked();
    FSpnQuality->setVisible(jpg);
    FLabQuality->setVisible(jpg);
    // The platform is part of the test because on web and blank projects the hidden box may still
    // be checked from the stored options, and must not block transparency there.
    const bool shell = !webOrBlank && FChkShowFacade->isChecked();
    // JPG has no alpha channel, and a device frame excludes transparency by this rule. A desktop
    // project with PNG and the frame checked thus has the box disabled; unchecking the frame
    // brings back the stored value.
    SwitchBox(FChkTransparent, !shell && !jpg, FStoredTransparent);
    // On phones and tablets frame and border exclude each other, with the frame winning. On other
    // platforms the border box is hidden and left as it is.
    if (mobile)
        SwitchBox(FChkAddBorder, !FChkShowFacade->isChecked(), FStoredAddBorder);
    FUpdating = updating;
}

TExportScope TExportSettingDlg::Scope() const
{
    // The buttons are the one place the scope is kept, so a fallback made by ScopeChanged is seen
    // at once by the count, the setting and the saved options.
    return FRbAllProject->isChecked() ? esProject : esSelected;
}

void TExportSettingDlg::SetPageWorker(TVantPageWorker* AValue)
{
    FPageWorker = AValue;
    const TVantPlatform platform = Platform();
    if (platform == MtWeb || platform == MtBlank) {
        // Guarded so that clearing the box does not draw a preview of its own; the calls below
        // apply the rules and draw it once for the new worker.
        FUpdating = true;
        FChkIncludeOverComs->setChecked(false);
        FUpdating = false;
    }
    ApplyRules();
    RenderPreview();
}

void TExportSettingDlg::SetProjectManager(TProjectManager* AValue)
{
    FProjectManager = AValue;
    // Passing the current scope through ScopeChanged tests a stored "selected pages" choice
    // against the new project and updates the count.
    ScopeChanged(Scope());
}

void TExportSettingDlg::ScopeChanged(TExportScope AScope)
{
    IProjectDisplay* display = FProjectManager ? FProjectManager->Display() : nullptr;
    if (display) {
        // Comes before the emptiness test and before UpdatePageCount, as both read the selected
        // pages.
        display->RefreshSelectedPages();
        // Without chosen pages there is nothing to export but the whole project.
        if (AScope == esSelected && display->GetSelectedPages().isEmpty()) {
            // The guard stops the button's handler from calling ScopeChanged a second time; the
            // rules and the count follow below in any case.
            FUpdating = true;
            FRbAllProject->setChecked(true);
            FUpdating = false;
        }
    }
    // Works from Scope() and not from AScope, so the child page box and the count follow the scope
    // that is really checked after a fallback.
    ApplyRules();
    UpdatePageCount();
}

void TExportSettingDlg::UpdatePageCount()
{
    // Stays 0 when there is no project manager, no main module for the project scope, or no
    // display for the selected scope.
    int count = 0;
    if (FProjectManager) {
        if (Scope() == esProject) {
            if (TVantMainModule* main = FProjectManager->GetMainModule())
                count = main->GetAllChildPageCount();
        } else if (IProjectDisplay* display = FProjectManager->Display()) {
            for (TVantPageItem* item : display->GetSelectedPages())
                count += FChkChildPage->isChecked() ? int(item->GetAllChildPages(true).size()) : 1;
        }
    }
    // Kept for Setting, which hands it on as TotalPages, so the job gets the same number the title
    // shows.
    FPageCount = count;
    SetTitle(KImageDialogCaption + QStringLiteral(" - ") + QStringLiteral("共导出%1个页面").arg(count));
}

void TExportSettingDlg::ChooseFolder()
{
    const auto& pick = ExportFolderPickerHook();
    // Without a picker in the hook the result is an empty text, treated like a picker that returns
    // nothing: the folder in the field stays.
    const QString folder = pick ? pick(this, QStringLiteral("保存"), FFolderEdit->text()) : QString();
    if (!folder.isEmpty())
        FFolderEdit->setText(QDir::fromNativeSeparators(folder));
}

bool TExportSettingDlg::OkClick()
{
    // For the whole project the selection in the page tree is replaced by the main module alone.
    // Selected pages are left as they are, and the dialog accepts in both cases; saving the
    // choices is a separate call.
    if (Scope() == esProject && FProjectManager && FProjectManager->Display() && FProjectManager->GetMainModule())
        FProjectManager->Display()->SetSelectedPages({FProjectManager->GetMainModule()});
    return true;
}

TExportPictureSetting TExportSettingDlg::Setting() const
{
    const TVantPlatform platform = Platform();
    const bool mobile = platform == MtMobile || platform == MtPad;
    TExportPictureSetting setting;
    setting.FilePath = FFolderEdit->text();
    // The condition binds as (not blank and checked), so a blank project gets 1x even if its
    // hidden box is checked.
    setting.Scale = platform != MtBlank && FChkScale->isChecked() ? 2.0f : 1.0f;
    setting.Transprant = FChkTransparent->isChecked();
    setting.CompleteOpenFile = FChkCompleteOpenFile->isChecked();
    setting.ShowFacade = (mobile || platform == MtDesktop) && FChkShowFacade->isChecked();
    setting.AutoAddSerialNumber = FChkAutoSort->isChecked();
    setting.Scope = Scope();
    setting.TotalPages = FPageCount;
    setting.AddBorder = mobile && FChkAddBorder->isChecked();
    setting.IncludOutComs = FChkIncludeOverComs->isChecked();
    setting.IncludeCommentComs = FChkIncludeCommentCom->isChecked();
    // Comments outside the work area need both boxes: with outside components on and comments off,
    // this is false.
    setting.IncludeOutCommentComs = setting.IncludOutComs && setting.IncludeCommentComs;
    if (platform == MtWeb) {
        // Web projects take outside components whatever the hidden box says, which replaces the
        // two values set just above.
        setting.IncludOutComs = true;
        setting.IncludeOutCommentComs = true;
    }
    if (FRbJpg->isChecked()) {
        setting.FileExtension = QStringLiteral(".jpg");
        setting.Quality = FSpnQuality->value();
    } else {
        setting.FileExtension = QStringLiteral(".png");
        // The spin box is hidden for PNG, so its number is not passed on; -1 takes its place.
        setting.Quality = -1;
    }
    // The box is hidden for the project scope and may hold an old value, hence the scope is tested
    // first.
    setting.IncludeChildPage = Scope() == esProject || FChkChildPage->isChecked();
    setting.OverrideSave = FChkOverrideSave->isChecked();
    return setting;
}

void TExportSettingDlg::SaveToHistory()
{
    TAppOption& app = GetAppOption();
    TProjectOption& option = app.P();
    option.SetExportPictureFilePath(FFolderEdit->text());
    option.SetIsExportPictureAllProject(Scope() == esProject);
    option.SetIsExportPictrueIncludeChildPage(FChkChildPage->isChecked());
    option.SetIsExportPictureTransparent(FChkTransparent->isChecked());
    option.SetIsExportPictureDisplayEquipment(FChkShowFacade->isChecked());
    option.SetIsExportPictureAddBorder(FChkAddBorder->isChecked());
    option.SetIsExportPicturePageNumber(FChkAutoSort->isChecked());
    option.SetIncludeOutComs(FChkIncludeOverComs->isChecked());
    option.SetIncludeCommentComs(FChkIncludeCommentCom->isChecked());
    option.SetExportPictureZoomeScale(FChkScale->isChecked() ? 2 : 1);
    option.SetExportPictureExtension(FRbJpg->isChecked() ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    // Stored for PNG as well, so the chosen quality is back when the user returns to JPG.
    option.SetExportPictureQuality(FSpnQuality->value());
    option.SetIsExportPictureAfterOpenFloder(FChkCompleteOpenFile->isChecked());
    option.SetIsExportPictureOverrideSave(FChkOverrideSave->isChecked());
    // The setters above fill the option object; this single call then saves the settings.
    app.Save();
}

void TExportSettingDlg::RenderPreview()
{
    if (!FPageWorker)
        return;
    const TVantPlatform platform = Platform();
    const bool mobile = platform == MtMobile || platform == MtPad;
    TExportOptions options;
    options.SetBitmapType(FRbJpg->isChecked() ? BtJPG : BtPNG);
    // The callers in this dialog that change the format or the frame run ApplyRules first, which
    // has already unchecked the box for JPG.
    options.SetIsTransparentBackground(FChkTransparent->isChecked());
    options.IsIncludeBorderLine = mobile && FChkAddBorder->isChecked();
    options.IsIncludeDeviceShell = FChkShowFacade->isChecked() && platform != MtWeb && platform != MtBlank;
    options.IsIncludeCommentComs = FChkIncludeCommentCom->isChecked();
    options.IsIncludeOverBoundsComs = FChkIncludeOverComs->isChecked();
    options.IsIncludeOverBoundsCommentComs = options.IsIncludeOverBoundsComs && options.IsIncludeCommentComs;
    // As in Setting, web projects show outside components regardless of the hidden box; outside
    // comments in the preview follow the comment box.
    if (platform == MtWeb) {
        options.IsIncludeOverBoundsComs = true;
        options.IsIncludeOverBoundsCommentComs = options.IsIncludeCommentComs;
    }
    // The lambda draws from the options RefreshPreview hands it and not from a captured copy, so
    // it uses them as they are at that moment.
    RefreshPreview(
        FPageWorker,
        [this](TExportOptions& AOptions) { return TExportBitmapUtil::SnapBitmapWithImg(FPageWorker, AOptions); },
        options);
}
