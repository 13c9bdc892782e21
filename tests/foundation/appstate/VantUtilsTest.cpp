/*
 * Checks small interface helpers: the shortcut suffix for hints, copying a file into the temp
 * folder under a name made from its content, and importing a picture through a dialog. Modal
 * interaction is replaced so that nothing waits for a user: a timer closes the message box, and a
 * scripted dialog supplied by a factory stands in for the import dialog. Hooks, factory and main
 * form are process-wide, so whoever sets them must remove them again. The temp folder is shared as
 * well, and equal content leads to the same file name in different tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/ToolkitHooks.h"
#include "foundation/settings/AppOption.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/forms/DialogForm.h"
#include "foundation/forms/UiHooks.h"
#include "foundation/core/SysUtils.h"
#include "foundation/appstate/VantUtils.h"
#include "support/TestEnv.h"

using vantplex::test::ReadFileBytes;
using vantplex::test::WriteFileBytes;

namespace {

// Accepts the next modal box and keeps its texts.
struct TBoxCatcher {
    QString Title;
    QStringList Texts;
    // Must be armed before the call that opens the box, because that call blocks. The timer then
    // fires inside the box's own event loop; if no box is up yet, it arms itself again. The
    // catcher has to outlive the timer, which holds a pointer to it.
    void Arm()
    {
        QTimer::singleShot(0, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return Arm();
            Title = box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>())
                Texts << label->text();
            // Accepting ends the modal loop and lets the blocked call return. The cast relies on
            // the box being a QDialog, so no other kind of modal window may be open.
            static_cast<QDialog*>(box)->accept();
        });
    }
};

TEST(VantUtils, HintSuffixNamesTheShortcut)
{
    QAction save;
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(GetHintsuffix(&save), QStringLiteral(" (Ctrl+S)"));
    QAction plain;
    EXPECT_EQ(GetHintsuffix(&plain), QString());
    // A null action is allowed and gives no suffix, just like an action without a shortcut.
    EXPECT_EQ(GetHintsuffix(nullptr), QString());
}

class CopyFileToTempTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Two dots in the name show that only the last extension is carried over: the copy ends in
        // .png, not in .final.png.
        Source = Dir.filePath(QStringLiteral("picture.final.png"));
        WriteFileBytes(Source, "picture bytes");
    }
    void TearDown() override
    {
        // A test that installed the toolkit's hooks takes them away again.
        SetMessageBoxProc(nullptr);
        SetCancelHintProc(nullptr);
    }
    QTemporaryDir Dir;
    QString Source;
};

TEST_F(CopyFileToTempTest, CopyIsNamedByContentAndReplacedOnTheNextCopy)
{
    // The name depends on the content alone, so the same bytes map to the same path and a repeated
    // copy does not pile up files.
    const QString expected = GetTempPath() + QLatin1Char('/') + GetFileMD5(Source) + QStringLiteral(".png");
    const QString first = CopyFileToTemp(Source);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(ReadFileBytes(first), QByteArray("picture bytes"));

    WriteFileBytes(first, "spoilt"); // the earlier copy no longer matches its source
    // An existing file at the target is not accepted on the strength of its name; it is replaced
    // from the source.
    const QString second = CopyFileToTemp(Source);
    EXPECT_EQ(second, first);
    EXPECT_EQ(ReadFileBytes(second), QByteArray("picture bytes"));
    EXPECT_EQ(ReadFileBytes(Source), QByteArray("picture bytes"));
}

TEST_F(CopyFileToTempTest, FileWithoutExtensionKeepsNone)
{
    const QString source = Dir.filePath(QStringLiteral("README"));
    WriteFileBytes(source, "text");
    EXPECT_EQ(CopyFileToTemp(source), GetTempPath() + QLatin1Char('/') + GetFileMD5(source));
}

TEST_F(CopyFileToTempTest, TheCopyItselfIsReturnedUnchanged)
{
    const QString copy = CopyFileToTemp(Source);
    ASSERT_FALSE(copy.isEmpty());
    // The copy is named after its own content, so source and target are the same path. Deleting
    // the target before copying would destroy the only file, which is why the content is checked
    // as well.
    EXPECT_EQ(CopyFileToTemp(copy), copy);
    EXPECT_EQ(ReadFileBytes(copy), QByteArray("picture bytes"));
}

TEST_F(CopyFileToTempTest, MissingSourceGivesEmptyPathWithoutMessage)
{
    EXPECT_EQ(CopyFileToTemp(Dir.filePath(QStringLiteral("none.png"))), QString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CopyFileToTempTest, FailingCopyShowsItsMessageAndGivesEmptyPath)
{
    // A folder stands where the copy should go: it cannot be deleted as a file.
    const QString target = GetTempPath() + QLatin1Char('/') + GetFileMD5(Source) + QStringLiteral(".png");
    // Earlier tests of this fixture copy the same content, so a plain file may already sit at this
    // path and would block making the folder.
    QFile::remove(target);
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inner")));
    InstallToolkitHooks(); // the message reaches the toolkit's box as in the program
    TBoxCatcher box;
    // The box opens inside the next call and blocks it, so the catcher has to be waiting
    // beforehand.
    box.Arm();
    EXPECT_EQ(CopyFileToTemp(Source), QString());
    EXPECT_EQ(box.Title, QStringLiteral("提示"));
    EXPECT_FALSE(box.Texts.join(QString()).isEmpty());
    // Left in place, the folder would make later copies of the same content fail too.
    QDir(target).removeRecursively();
}

// The import dialog as the test drives it.
class TFakeImportDialog : public IImportImageDialog {
public:
    // Works in both directions: the test sets the answers beforehand and reads afterwards what was
    // handed to the dialog.
    struct TScript {
        bool Ok = true;
        QString URL;
        bool OriginSize = false;
        bool Compress = false;
        QSize Size;
        bool Mobile = false;
        QWidget* Owner = nullptr;
    };
    // Held by reference, so the recorded values are still there once the dialog itself has been
    // destroyed.
    explicit TFakeImportDialog(TScript& script) : Script(script) {}
    void SetIsCompress(bool Value) override { Script.Compress = Value; }
    void SetCompressSize(const QSize& Value) override { Script.Size = Value; }
    void SetIsMoilbeProject(bool Value) override { Script.Mobile = Value; }
    bool ShowModal() override { return Script.Ok; }
    std::unique_ptr<QImage> GetImageBitmap() override
    {
        // The odd size of 4 by 3 lets a test recognise this picture in the result and in a saved
        // file.
        auto image = std::make_unique<QImage>(4, 3, QImage::Format_ARGB32);
        image->fill(Qt::red);
        return image;
    }
    QString GetImageURL() override { return Script.URL; }
    bool GetIsOriginSize() override { return Script.OriginSize; }
    TScript& Script;
};

class ShowImportImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored factory points to this fixture, so it must be removed before the fixture is
        // gone.
        SetImportImageDialogFactory([this](QWidget* owner) {
            Script.Owner = owner;
            return std::make_unique<TFakeImportDialog>(Script);
        });
    }
    void TearDown() override { SetImportImageDialogFactory(nullptr); }
    TFakeImportDialog::TScript Script;
    QTemporaryDir Dir;
};

TEST_F(ShowImportImageTest, DialogGetsTheOptionsAndTheOwnSizeChoiceIsStored)
{
    QWidget mainForm;
    SetApplicationMainForm(&mainForm);
    Script.OriginSize = false;
    // Set to the opposite of the dialog's answer; only a real write after the dialog closes makes
    // the last check pass.
    GetAppOption().SetImportImageComIsOriginSize(true);
    const TImportImageResult result = ShowImportImage(true, QSize(375, 667), true);
    // The main form is a local variable, so the global pointer to it has to be cleared before the
    // test returns.
    SetApplicationMainForm(nullptr);
    EXPECT_TRUE(Script.Mobile);
    EXPECT_TRUE(Script.Compress);
    EXPECT_EQ(Script.Size, QSize(375, 667));
    EXPECT_EQ(Script.Owner, &mainForm);
    ASSERT_NE(result.Bitmap, nullptr);
    EXPECT_EQ(result.Bitmap->size(), QSize(4, 3));
    EXPECT_TRUE(result.FilePath.isEmpty()); // no source
    EXPECT_FALSE(result.IsOriginSize);
    EXPECT_FALSE(GetAppOption().GetImportImageComIsOriginSize());
}

TEST_F(ShowImportImageTest, WebPictureIsSavedAsPngUnderItsAddress)
{
    Script.URL = QStringLiteral("https://img.example.org/a/b.jpg?x=1|2*\"<>\\");
    Script.OriginSize = true;
    const TImportImageResult result = ShowImportImage(false, QSize(100, 100), false);
    const QString expected = GetTempPath() + QStringLiteral("/https___img.example.org_a_b.jpg_x=1_2_____.png");
    EXPECT_EQ(result.FilePath, expected);
    ASSERT_NE(result.Bitmap, nullptr);
    EXPECT_TRUE(result.IsOriginSize);
    // Naming the format makes loading depend on the data being PNG and not on the extension.
    QImage saved(expected, "PNG");
    EXPECT_EQ(saved.size(), QSize(4, 3));
}

TEST_F(ShowImportImageTest, LocalFileIsCopiedIntoTheTempFolder)
{
    Script.URL = Dir.filePath(QStringLiteral("local.png"));
    // These bytes are no real picture. The test still passes because the file is copied as it is,
    // while the bitmap comes from the dialog.
    WriteFileBytes(Script.URL, "local picture");
    const TImportImageResult result = ShowImportImage(false, QSize(), false);
    ASSERT_NE(result.Bitmap, nullptr);
    EXPECT_EQ(result.FilePath, GetTempPath() + QLatin1Char('/') + GetFileMD5(Script.URL) + QStringLiteral(".png"));
}

TEST_F(ShowImportImageTest, AWebPictureWithANameTooLongIsSavedUnderItsAddresssMD5)
{
    // A file name longer than any file system allows.
    Script.URL = QStringLiteral("http://example.org/") + QString(300, QLatin1Char('x'));
    const TImportImageResult result = ShowImportImage(false, QSize(), false);
    ASSERT_NE(result.Bitmap, nullptr);
    // The hash is taken over the address in UTF-8, not over the picture's bytes as for a local
    // file.
    const QString md5 =
        QString::fromLatin1(QCryptographicHash::hash(Script.URL.toUtf8(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(result.FilePath, GetTempPath() + QLatin1Char('/') + md5 + QStringLiteral(".png"));
    EXPECT_TRUE(QFileInfo::exists(result.FilePath));
}

TEST_F(ShowImportImageTest, CancelOrNoDialogGivesNothing)
{
    Script.Ok = false;
    Script.URL = QStringLiteral("http://example.org/p.png");
    TImportImageResult result = ShowImportImage(false, QSize(), false);
    EXPECT_EQ(result.Bitmap, nullptr);
    EXPECT_TRUE(result.FilePath.isEmpty());

    // Having no factory counts as a cancelled dialog: the result is empty and nothing is raised.
    SetImportImageDialogFactory(nullptr);
    result = ShowImportImage(false, QSize(), false);
    EXPECT_EQ(result.Bitmap, nullptr);
}

} // namespace
