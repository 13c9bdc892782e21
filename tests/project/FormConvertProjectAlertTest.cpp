// The conversion dialog: notes to read before the first conversion, the answer remembered,
// the real dialog behind the desktop prompt, and its picture in build/gallery.
#include "project/ArchiveTestSupport.h"
#include "project/ProjectManagerFactory.h"
#include "project/dialogs/FormConvertProjectAlert.h"

#include "controls/Uxlabel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "support/ModalDriver.h"
#include "support/PictureCompare.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

// While a help address is set and the notes are unread, the dialog keeps Yes disabled until the
// link is clicked.
const QString kHelp = "https://help.example.com/convert";

// The options and the link opener are global, so each test starts with unread notes and a known
// address, and leaves neither its settings nor its opener to later tests.
class FormConvertProjectAlertTest : public ::testing::Test {
protected:
    QStringList Opened;

    void SetUp() override
    {
        GetAppOption().SetIsTransVXTo21Notify(true);
        GetAppOption().SetProjectConvertHelpURL(kHelp);
        // Records the address in place of opening a browser. The lambda holds this fixture's
        // pointer, so it must not outlive the test.
        SetExternalLinkOpener([this](const QUrl& url) {
            Opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // An empty function drops the lambda before the fixture it points to is destroyed.
        SetExternalLinkOpener({});
        GetAppOption().SetIsTransVXTo21Notify(true);
        GetAppOption().SetProjectConvertHelpURL(QString());
        ProjectAlertWindows() = {};
    }
};

} // namespace

TEST_F(FormConvertProjectAlertTest, NotesFirstThenYesRemembered)
{
    {
        TFormConvertProjectAlert dialog;
        EXPECT_EQ(dialog.windowTitle(), "项目转换");
        EXPECT_TRUE(dialog.IsNotesPending());
        EXPECT_FALSE(dialog.Btn_Yes->isEnabled());
        EXPECT_EQ(dialog.Btn_Yes->text(), "是");
        EXPECT_EQ(dialog.Btn_NO->text(), "否");
        EXPECT_EQ(dialog.Lab_Explain->text(), "请务必点击这里，仔细阅读注意事项");
        // The dialog is never shown, so isVisible would be false for every child; isVisibleTo
        // tells whether the layout would appear along with the dialog.
        EXPECT_TRUE(dialog.Layout1->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.Layout2->isVisibleTo(&dialog));
        ASSERT_FALSE(dialog.Img_explain->pixmap().isNull());
        EXPECT_EQ(dialog.Img_explain->pixmap().size(), QSize(472, 132));

        // Emits the label's signal directly, standing in for a mouse click on the link.
        emit dialog.Lab_Explain->clicked();
        EXPECT_EQ(Opened, QStringList{kHelp});
        EXPECT_TRUE(dialog.Btn_Yes->isEnabled());
        EXPECT_EQ(dialog.Btn_Yes->text(), "是，我已经知道注意事项");
        dialog.Btn_NO->click();
        EXPECT_EQ(dialog.result(), mrNo);
        EXPECT_TRUE(GetAppOption().GetIsTransVXTo21Notify()) << "only Yes marks the notes read";
    }
    {
        // No left the flag set, so this new dialog asks for the notes again; Yes works only after
        // the link is clicked.
        TFormConvertProjectAlert dialog;
        emit dialog.Lab_Explain->clicked();
        dialog.Btn_Yes->click();
        EXPECT_EQ(dialog.result(), mrYes);
        EXPECT_FALSE(GetAppOption().GetIsTransVXTo21Notify());
    }
    TFormConvertProjectAlert later;
    EXPECT_FALSE(later.IsNotesPending());
    EXPECT_TRUE(later.Btn_Yes->isEnabled());
    EXPECT_EQ(later.Btn_Yes->text(), "是，我已经知道注意事项");
    EXPECT_FALSE(later.Layout1->isVisibleTo(&later));
    EXPECT_FALSE(later.Layout2->isVisibleTo(&later));
    // Only the temporary dialog in the next statement is built with the flag set again; "later"
    // was built without the notes and keeps its lower height.
    GetAppOption().SetIsTransVXTo21Notify(true);
    EXPECT_LT(later.height(), TFormConvertProjectAlert().height()) << "without the notes the dialog is shorter";
}

TEST_F(FormConvertProjectAlertTest, WithoutHelpAddressThePictureCarriesTheNotes)
{
    // Replaces the address from SetUp before the dialog is built. With no link to click, a
    // disabled Yes could never be unlocked, so it starts enabled although the notes are pending.
    GetAppOption().SetProjectConvertHelpURL(QString());
    TFormConvertProjectAlert dialog;
    EXPECT_TRUE(dialog.IsNotesPending());
    EXPECT_TRUE(dialog.Btn_Yes->isEnabled());
    EXPECT_EQ(dialog.Btn_Yes->text(), "是");
    EXPECT_FALSE(dialog.Layout1->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Layout2->isVisibleTo(&dialog));
}

TEST_F(FormConvertProjectAlertTest, DesktopPromptShowsTheRealDialog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.vx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MakeArchive({{"RUV/A.vbx", "<vantup version=\"3.0\" platform=\"MtMobile\"><controls/></vantup>"}}));
    file.close();
    TProjectDesktopManagerAlert alert;
    {
        // The prompt blocks until its dialog closes, so the handler has to exist before the call.
        // The inner scope ends this one before the handler for Yes is created.
        TOnModal escape([](QWidget* modal) {
            EXPECT_NE(qobject_cast<TFormConvertProjectAlert*>(modal), nullptr);
            PressKey(modal, Qt::Key_Escape);
        });
        // Escape counts as a refusal, which reaches the caller as an exception and leaves no "~"
        // file beside the project.
        EXPECT_THROW(alert.ShowProjectConvertAlert(path), TVantException);
    }
    EXPECT_FALSE(QFile::exists(path + "~"));
    TOnModal yes([](QWidget* modal) { static_cast<TFormConvertProjectAlert*>(modal)->Btn_Yes->click(); });
    // With the notes unread Yes would be disabled, and click() on a disabled button does nothing,
    // so the prompt would stay open.
    GetAppOption().SetIsTransVXTo21Notify(false);
    EXPECT_NO_THROW(alert.ShowProjectConvertAlert(path));
    EXPECT_TRUE(QFile::exists(path + "~"));
}

TEST_F(FormConvertProjectAlertTest, WritesGalleryPicture)
{
    TFormConvertProjectAlert first;
    const QImage pending = GrabWindow(&first);
    GetAppOption().SetIsTransVXTo21Notify(false);
    TFormConvertProjectAlert later;
    const QImage read = GrabWindow(&later);

    const int gap = 24, caption = 24;
    // Sizes are in logical pixels: a grab 800 pixels wide at a device ratio of 2 counts as 400,
    // which is also the width it takes when painted on the sheet.
    const QSize a = pending.deviceIndependentSize().toSize(), b = read.deviceIndependentSize().toSize();
    // Three gaps across: left, between and right. Pictures of 400x300 and 400x200 give a sheet of
    // 872 by 372, the height being two gaps, the caption and the taller picture.
    QImage sheet(gap * 3 + a.width() + b.width(), gap * 2 + caption + std::max(a.height(), b.height()),
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0xE9, 0xEB, 0xEE));
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(0x6B, 0x6F, 0x76));
    p.drawText(QRect(gap, gap, a.width(), caption - 6), Qt::AlignLeft | Qt::AlignBottom,
               "TFormConvertProjectAlert (first conversion: notes to read)");
    p.drawImage(QPoint(gap, gap + caption), pending);
    p.drawText(QRect(gap * 2 + a.width(), gap, b.width(), caption - 6), Qt::AlignLeft | Qt::AlignBottom,
               "TFormConvertProjectAlert (notes read before)");
    p.drawImage(QPoint(gap * 2 + a.width(), gap + caption), read);
    p.end();
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    // QImage::save creates no folders, so the gallery folder has to exist first.
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + "/project-dialogs.png"));
}
