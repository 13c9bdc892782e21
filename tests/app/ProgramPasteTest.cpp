// The real program on a desktop of its own: picture files copied as a file manager copies
// them (a text/uri-list on the clipboard), or a picture as a browser copies it (PNG bytes),
// pasted with Ctrl+V and saved with Ctrl+S.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // The number of Image controls of every page file the saved archive holds, read with
    // Python's zipfile.
    int StoredImages(const QString& AFile)
    {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "print(sum(z.read(n).count(b'controlTypeID=\"Image\"') for n in z.namelist()"
                                     " if n.endswith('.vbx')))\n"),
                      AFile});
        if (!python.waitForFinished(30000) || python.exitCode() != 0)
            return -1;
        return python.readAllStandardOutput().trimmed().toInt();
    }

    // The program on a desktop of its own with a copy of a small project, "p.vx"; skipped
    // without xclip, which offers the clipboard.
    class ProgramPaste : public ::testing::Test {
    protected:
        void SetUp() override
        {
            if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
                GTEST_SKIP() << "xclip is not installed (scripts/install-deps.sh installs it)";
            FSession = std::make_unique<TXvfbSession>();
            ASSERT_TRUE(FSession->IsReady()) << FSession->Failure().toStdString();
            FSession->ChooseLookBeforehand();
            Project = FSession->Home() + "/p.vx";
            ASSERT_TRUE(CopyFixture("project/archive/basic.vx", Project));
        }
        TXvfbSession& Session() { return *FSession; }

        // Starts the program on the project, offers the file on the clipboard as AType
        // (xclip keeps serving it in the background until the display ends), pastes with
        // Ctrl+V over the page and saves with Ctrl+S; waits until the saved project holds
        // AAdded more images, then closes the program.
        void PasteAndSave(const QString& AType, const QString& AFile, int AAdded)
        {
            const int before = StoredImages(Project);
            ASSERT_GE(before, 0);
            TAppProcess app(Session(), {Project});
            const TXWindow window = app.WaitForWindowNamed("p");
            ASSERT_NE(window, 0u) << app.Output().toStdString();
            int code = -1;
            Session().Run(QStringLiteral("xclip"),
                          {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), AType,
                           QStringLiteral("-i"), AFile},
                          &code);
            ASSERT_EQ(code, 0);
            WaitUntil([&] {
                Session().Run("xdotool", {"windowactivate", QString::number(window)});
                return Session().ActiveWindow() == window;
            });
            Session().Run(
                "xdotool",
                {"mousemove", "--window", QString::number(window), "700", "450", "key", "ctrl+v", "key", "ctrl+s"});
            EXPECT_TRUE(WaitUntil([&] { return StoredImages(Project) == before + AAdded || !app.IsRunning(); }))
                << StoredImages(Project) << " " << app.Output().toStdString();
            EXPECT_EQ(StoredImages(Project), before + AAdded);
            ASSERT_TRUE(app.IsRunning()) << app.Output().toStdString();
            app.CloseWindow(window);
            EXPECT_TRUE(app.WaitForExit(20000)) << app.Output().toStdString();
        }

        QString Project;

    private:
        std::unique_ptr<TXvfbSession> FSession;
    };

    TEST_F(ProgramPaste, SevenPictureFilesOnTheClipboardPasteFiveImagesThatCtrlSSaves)
    {
        QStringList uris;
        for (int i = 0; i < 7; ++i) {
            QImage picture(30 + i, 20, QImage::Format_RGB32);
            picture.fill(QColor(40 * i % 255, 120, 200));
            const QString path = Session().Home() + QStringLiteral("/copied%1.png").arg(i);
            ASSERT_TRUE(picture.save(path, "PNG"));
            uris.append(QUrl::fromLocalFile(path).toString());
        }
        const QString list = Session().Home() + "/uris.txt";
        QFile listFile(list);
        ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
        listFile.write((uris.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        listFile.close();
        PasteAndSave(QStringLiteral("text/uri-list"), list, 5);
    }

    // How many entries of the saved archive hold exactly the file's bytes, read with
    // Python's zipfile.
    int EntriesHolding(const QString& AArchive, const QString& AFile)
    {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "b = open(sys.argv[2], 'rb').read()\n"
                                     "print(sum(z.read(n) == b for n in z.namelist()))\n"),
                      AArchive, AFile});
        if (!python.waitForFinished(30000) || python.exitCode() != 0)
            return -1;
        return python.readAllStandardOutput().trimmed().toInt();
    }

    TEST_F(ProgramPaste, APictureAnotherProgramOffersAsPngBytesIsSavedAsThoseBytes)
    {
        // A 3,000 x 2,000 picture as a browser offers it: PNG bytes only.
        QImage picture(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb(x / 12 & 0xFF, y / 8 & 0xFF, (x * 7 + y * 3) & 0xFF);
        }
        // At a fast level of deflate, as the program would never write it itself.
        const QString png = Session().Home() + "/offered.png";
        ASSERT_TRUE(picture.save(png, "PNG", 80));

        ASSERT_NO_FATAL_FAILURE(PasteAndSave(QStringLiteral("image/png"), png, 1));
        EXPECT_EQ(EntriesHolding(Project, png), 1);
    }

} // namespace
} // namespace vantplex::test
