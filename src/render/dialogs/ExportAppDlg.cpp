/*
 * Builds a folder row and four check boxes, fills them from the stored project options and hands
 * the choices back as a TExportAppOptions. The constructor makes the controls first, then the
 * dialog's buttons, and loads the stored values last, so the folder field's change signal finds
 * what UpdateOkEnabled looks at. Enabling OK and reporting the packages both go through Counts,
 * which keeps the two in step. Reading the choices with GetExportAppOptions also stores and saves
 * them.
 */
#include "render/dialogs/ExportAppDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs/DialogParts.h"
#include "foundation/settings/AppOption.h"

namespace {

const QString KAppDialogCaption = QStringLiteral("导出演示播放包");

} // namespace

TFrmExportApp::TFrmExportApp(QWidget* AOwner) : TExportDialogBase(AOwner)
{
    setWindowTitle(KAppDialogCaption);
    QVBoxLayout* content = AddClientContent(this, QMargins(24, 16, 24, 0));
    QWidget* panel = content->parentWidget();
    content->setSpacing(10);
    content->addWidget(MakeFolderRow(panel));
    const auto box = [panel, content](const char* AName, const QString& ACaption) {
        auto* check = new QCheckBox(ACaption, panel);
        check->setObjectName(QLatin1String(AName));
        content->addWidget(check);
        return check;
    };
    FChkCompleteOpenFile = box("chk_CompleteOpenFile", QStringLiteral("导出完成后，打开文件夹"));
    FChkExportWinExe = box("Chk_ExportWinExe", QStringLiteral("导出Windows演示包"));
    FChkExportMacApp = box("Chk_ExportMacApp", QStringLiteral("导出Mac演示包"));
    FChkExportLinuxApp = box("Chk_ExportLinuxApp", QStringLiteral("导出Linux演示包"));
    content->addStretch(1);
    resize(FormWidth, FormHeight);
    IsCenterAlign = true;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});

    TProjectOption& option = GetAppOption().P();
    const QString folder = option.GetExportAppFileDir();
    // Setting the text fires textChanged, which already runs UpdateOkEnabled here; the package
    // boxes are connected after their stored values are in, so loading them does not.
    FFolderEdit->setText(folder.isEmpty() ? ExportDocumentsFolder() : folder);
    FChkCompleteOpenFile->setChecked(option.GetIsExportAppAfterOpenFloder());
    FChkExportWinExe->setChecked(option.GetIsExportWinApp());
    FChkExportMacApp->setChecked(option.GetIsExportMacApp());
    FChkExportLinuxApp->setChecked(option.GetIsExportLinuxApp());
    for (QCheckBox* package : {FChkExportWinExe, FChkExportMacApp, FChkExportLinuxApp})
        connect(package, &QCheckBox::toggled, this, [this] { UpdateOkEnabled(); });
    // Qt reports a child widget as hidden until it or its parent is first shown. Showing the boxes
    // explicitly lets Counts accept them before the dialog appears, and the call also sets the
    // first state of OK.
    SetAvailablePackages(true, true, true);
}

void TFrmExportApp::InitStringResource()
{
    SetTitle(KAppDialogCaption);
}

void TFrmExportApp::SetAvailablePackages(bool AWindows, bool AMac, bool ALinux)
{
    FChkExportWinExe->setVisible(AWindows);
    FChkExportMacApp->setVisible(AMac);
    FChkExportLinuxApp->setVisible(ALinux);
    UpdateOkEnabled();
}

// Tests isHidden, not isVisible: isVisible is also false for a shown box whose dialog is closed,
// so choices read after closing would come out unchecked.
bool TFrmExportApp::Counts(const QCheckBox* ABox)
{
    return !ABox->isHidden() && ABox->isChecked();
}

void TFrmExportApp::UpdateOkEnabled()
{
    // The Linux box is created last, so once it exists the other two exist as well.
    if (!ButtonOK() || !FChkExportLinuxApp)
        return;
    ButtonOK()->setEnabled(!FFolderEdit->text().isEmpty() &&
                           (Counts(FChkExportWinExe) || Counts(FChkExportMacApp) || Counts(FChkExportLinuxApp)));
}

void TFrmExportApp::ChooseFolder()
{
    // The hook may hold an empty function, which then acts like a cancelled picker.
    const auto& pick = ExportFolderPickerHook();
    const QString folder = pick ? pick(this, QString(), QString()) : QString();
    // A cancelled picker keeps the folder there was.
    if (!folder.isEmpty())
        FFolderEdit->setText(QDir::fromNativeSeparators(folder));
}

TExportAppOptions TFrmExportApp::GetExportAppOptions()
{
    TExportAppOptions options;
    options.FilePath = FFolderEdit->text();
    options.IsAfterOpenFloder = FChkCompleteOpenFile->isChecked();
    options.IsExportWin = Counts(FChkExportWinExe);
    options.IsExportMac = Counts(FChkExportMacApp);
    options.IsExportLinux = Counts(FChkExportLinuxApp);
    TAppOption& app = GetAppOption();
    TProjectOption& option = app.P();
    option.SetExportAppFileDir(options.FilePath);
    option.SetIsExportAppAfterOpenFloder(options.IsAfterOpenFloder);
    if (!FChkExportWinExe->isHidden())
        option.SetIsExportWinApp(FChkExportWinExe->isChecked());
    if (!FChkExportMacApp->isHidden())
        option.SetIsExportMacApp(FChkExportMacApp->isChecked());
    if (!FChkExportLinuxApp->isHidden())
        option.SetIsExportLinuxApp(FChkExportLinuxApp->isChecked());
    app.Save();
    return options;
}
