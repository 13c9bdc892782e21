#pragma once
// The fixture of the main window's export tests: the export, demo and print hooks pointed at
// the test's own folders, every export dialog answered through Answer (cancelled without
// one), the demo runtime cache emptied first, and steps answering the image and demo
// dialogs.
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "MainWindowFixture.h"
#include "app/window/FormMainHelper.h"
#include "foundation/platform/AppUtils.h"
#include "render/RenderFixture.h"
#include "render/dialogs/ExportAppDlg.h"
#include "render/dialogs/ExportDialogBase.h"
#include "render/dialogs/ExportHtmlDlg.h"
#include "render/dialogs/ExportSettingDlg.h"
#include "render/export/Export2HtmlTool.h"
#include "render/export/ExportAppJob.h"
#include "render/export/ExportBase.h"
#include "render/export/ExportPicture.h"
#include "render/print/VantPrinter.h"

namespace vantplex::test {

class TMainWindowExportFixture : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        DataFolder = Dir.filePath(QStringLiteral("dat"));
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        ExportHtmlDataFolderHook() = [this] { return DataFolder; };
        ExportHtmlOpenFolderHook() = [this](const QUrl& AFolder) { Opened << AFolder.toLocalFile(); };
        TExportPicture::OpenFolderHook() = [this](const QUrl& AFolder) { Opened << AFolder.toLocalFile(); };
        ExportOpenFolderHook() = [this](const QString& AFolder) { Opened << AFolder; };
        ExportDocumentsFolderHook() = [this] { return Dir.filePath(QStringLiteral("Documents")); };
        SavedShellOpen = ShellOpenFolderHook();
        ExportFolderPickerHook() = nullptr;
        AppData = Dir.filePath(QStringLiteral("appdat"));
        ExportAppDataFolderHook() = [this] { return AppData; };
        // Every test starts with an empty demo runtime cache (the folder is this
        // process's own, shared by the tests that run in it).
        QFile::remove(GetDemoRuntimeCachePath());
        ASSERT_TRUE(QDir(GetDemoRuntimeCachePath()).removeRecursively());
        ExportDialogExecHook() = [this](QDialog* ADialog) {
            ++Dialogs;
            if (Answer)
                Answer(ADialog);
            else
                ADialog->done(mrCancel);
            return ADialog->result();
        };
    }
    void TearDown() override
    {
        ExportAppProgramHook() = nullptr;
        ExportDialogExecHook() = nullptr;
        ExportAppDataFolderHook() = [] { return GetResourceDataPath(); };
        ExportHtmlDataFolderHook() = [] { return GetResourceDataPath(); };
        ExportHtmlOpenFolderHook() = nullptr;
        TExportPicture::OpenFolderHook() = nullptr;
        ExportOpenFolderHook() = nullptr;
        ExportDocumentsFolderHook() = nullptr;
        TVantPrinter::PdfFileNameHook() = nullptr;
        ShellOpenFolderHook() = SavedShellOpen;
        MainWindowTest::TearDown();
    }

    // A copy of a fixture project of the export tests, open in the window.
    QString StartWith(const QString& AFixture)
    {
        const QString path = Dir.filePath(QFileInfo(AFixture).fileName());
        EXPECT_TRUE(CopyFixture(QStringLiteral("render/export/") + AFixture, path));
        Start(path);
        Form->ActionListUpdate();
        return path;
    }
    void UseTemplate()
    {
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("render/export/template.zip")),
                                DataFolder + QStringLiteral("/htmlTemplate.dat")));
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const TAlertRequest& request : Log.Requests)
            texts << request.Text;
        return texts;
    }
    // The demo-application dialog answered with the Linux package into ATarget.
    void AnswerLinuxPackage(const QString& ATarget, bool AOpenFolder = false)
    {
        Answer = [ATarget, AOpenFolder](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrmExportApp*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->FolderEdit()->setText(ATarget);
            dialog->LinuxBox()->setChecked(true);
            dialog->OpenFolderBox()->setChecked(AOpenFolder);
            dialog->done(mrOk);
        };
    }
    // The image dialog answered with the whole project as PNG files into ATarget.
    void AnswerWholeProjectImages(const QString& ATarget, bool AOpenFolder = false)
    {
        Answer = [ATarget, AOpenFolder](QDialog* ADialog) {
            auto* dialog = qobject_cast<TExportSettingDlg*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->FolderEdit()->setText(ATarget);
            dialog->AllProjectButton()->setChecked(true);
            dialog->PngButton()->setChecked(true);
            dialog->OpenFolderBox()->setChecked(AOpenFolder);
            dialog->done(mrOk);
        };
    }
    // A key on the window, made active again first (a prompt or dialog before took it).
    void Press(int AKey, Qt::KeyboardModifiers AModifiers)
    {
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QTest::keyClick(Form.get(), Qt::Key(AKey), AModifiers);
    }

    QString DataFolder;
    QString AppData;
    TShellOpenFolder SavedShellOpen;
    QStringList Opened;
    int Dialogs = 0;
    std::function<void(QDialog*)> Answer;
};

} // namespace vantplex::test
