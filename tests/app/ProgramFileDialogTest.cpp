// The real program's file dialogs are Qt's own, and they speak the program's language: the
// first save of a new project asks in a Chinese save dialog ("另存为", "查找范围", "取消"...)
// that proposes the project's title as the file name. Its picture goes to the gallery
// (build/gallery/file-dialog-save-as.png).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "foundation/appstate/VantLanguageManager.h"
#include "harness/XvfbSession.h"

using namespace vantplex::test;

TEST(ProgramFileDialog, TheFirstSaveAsksInChineseAndProposesTheProjectsTitle)
{
    // The dialog's title in the translation the program loads.
    TLanguageManager language;
    language.SetCurrentLanaguage(ZH_CN);
    ASSERT_TRUE(language.IsQtTranslated());
    const QString saveAs = QCoreApplication::translate("QFileDialog", "Save As");
    ASSERT_NE(saveAs, QStringLiteral("Save As"));

    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    TAppProcess app(session, {});
    const TXWindow main = app.WaitForWindowNamed(QStringLiteral("Vantplex"));
    ASSERT_NE(main, 0u) << app.Output().toStdString();
    EXPECT_TRUE(app.WaitUntilIdle());

    // A new project (the dialog's choice as it comes), then its first save.
    session.PressKey(main, QStringLiteral("ctrl+shift+n"));
    const TXWindow newProject = app.WaitForWindowNamed(QStringLiteral("新建项目"));
    ASSERT_NE(newProject, 0u) << app.Output().toStdString();
    EXPECT_TRUE(app.WaitUntilIdle());
    session.PressKey(newProject, QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return session.WindowName(main) == QStringLiteral("项目"); }));
    EXPECT_TRUE(app.WaitUntilIdle());
    session.PressKey(main, QStringLiteral("ctrl+s"));
    const TXWindow dialog = app.WaitForWindowNamed(saveAs);
    ASSERT_NE(dialog, 0u) << app.Output().toStdString();
    EXPECT_TRUE(app.WaitUntilIdle());

    QImage picture;
    // Painted once it is mapped: the first grabs may come before its first paint.
    EXPECT_TRUE(WaitUntil([&] {
        picture = session.Grab(dialog);
        return !picture.isNull() && picture.width() > 200;
    }));
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QStringLiteral(VANTPLEX_BINARY_DIR "/gallery"));
    picture.save(QStringLiteral(VANTPLEX_BINARY_DIR "/gallery/file-dialog-save-as.png"));

    // Enter takes the proposed name in the dialog's folder (the working folder).
    session.PressKey(dialog, QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(session.Home() + QStringLiteral("/项目.vx")).isFile(); }))
        << app.Output().toStdString();
    app.Kill();
}
