// The image import dialog against the local test server: the two search requests and
// their paging, the reply readers, the result grid, the web page's download (pictures,
// bodies too large, addresses that are no web address), the local file page, the source
// buttons and the compression choice.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "assets/importimage/FormImportImage.h"
#include "components/VantComModels.h"
#include "controls/dialogs/Alert.h"
#include "foundation/settings/AppOption.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/TestServer.h"

namespace vantplex::test {
namespace {

    // ---- reply readers and request addresses ----

    struct TReplyCase {
        const char* Name;
        const char* Text;
        // An empty list and no list differ: the first is a readable reply without pictures, the
        // second a reply that could not be used.
        std::optional<QStringList> Expected;
    };

    TEST(ImageSearchRepliesTest, PhotoRepliesGiveOneAddressPerPhotoOrNoList)
    {
        const QString host = QStringLiteral("https://farm{farm}.pictures.test");
        const QList<TReplyCase> cases{
            {"one photo", R"(jsonFlickrApi({"photos":{"photo":[{"farm":1,"server":"s","id":"i","secret":"c"}]}}))",
             QStringList{QStringLiteral("https://farm1.pictures.test/s/i_c.jpg")}},
            {"prefix in any case", R"(JSONFLICKRAPI({"photos":{"photo":[]}}))", QStringList{}},
            {"no photos", R"(jsonFlickrApi({"stat":"fail"}))", std::nullopt},
            {"no prefix", R"({"photos":{"photo":[]}})", std::nullopt},
            {"broken JSON", R"(jsonFlickrApi({"photos":)", std::nullopt},
            {"a field of another type",
             R"(jsonFlickrApi({"photos":{"photo":[{"farm":"1","server":"s","id":"i","secret":"c"}]}}))", std::nullopt},
        };
        for (const TReplyCase& c : cases)
            EXPECT_EQ(ReadPhotoSearchReply(QString::fromUtf8(c.Text), host), c.Expected) << c.Name;
    }

    TEST(ImageSearchRepliesTest, ImageRepliesGiveTheResultsAddresses)
    {
        EXPECT_EQ(
            ReadImageSearchReply(R"({"responseData":{"results":[{"url":"https://a/1.png"},{"url":"https://b/2"}]}})"),
            (QStringList{QStringLiteral("https://a/1.png"), QStringLiteral("https://b/2")}));
        // A reply can be valid JSON and still hold no result object; that counts as no list, just
        // like text that is not JSON.
        EXPECT_EQ(ReadImageSearchReply(R"({"responseData":null})"), std::nullopt);
        EXPECT_EQ(ReadImageSearchReply(QStringLiteral("<html>")), std::nullopt);
    }

    TEST(ImageSearchRepliesTest, AddressesMayBeUsedOnlyOverTheRightSchemes)
    {
        const QList<std::tuple<const char*, bool, bool>> cases{
            // address, as a service, as a picture
            {"https://search.test", true, true},       {"http://127.0.0.1:8080", true, true},
            {"http://search.test", false, true},       {"file:///etc/passwd", false, false},
            {"ftp://search.test/a.png", false, false}, {"not an address", false, false},
        };
        for (const auto& [address, service, picture] : cases) {
            EXPECT_EQ(IsAllowedServiceAddress(QString::fromUtf8(address)), service) << address;
            EXPECT_EQ(IsAllowedPictureAddress(QString::fromUtf8(address)), picture) << address;
        }
    }

    TEST(ImageSearchRepliesTest, TheGridHasSixCellsInTwoRows)
    {
        // The gap of 10 also surrounds the grid, so three columns share 620 - 4 * 10 = 580 pixels,
        // 193.333 each, and two rows share 410 - 3 * 10 = 380, 190 each.
        const QList<QRectF> rects = TVantImageGird::CellRects(QSizeF(620, 410), 10, 10);
        ASSERT_EQ(rects.size(), 6);
        EXPECT_NEAR(rects.at(0).width(), 193.333, 0.001);
        EXPECT_DOUBLE_EQ(rects.at(0).height(), 190);
        EXPECT_EQ(rects.at(0).topLeft(), QPointF(10, 10));
        // The third cell starts after one margin and two steps of cell plus gap, at about 416.667.
        EXPECT_NEAR(rects.at(2).left(), 10 + 2 * (193.333 + 10), 0.001);
        // The fourth cell opens the second row: 10 + 190 + 10 = 210.
        EXPECT_DOUBLE_EQ(rects.at(3).top(), 210);
    }

    // ---- the dialog ----

    class ImportImageDialogTest : public ::testing::Test {
    protected:
        // Redirects both searches to the test server and fixes the start source and the language.
        // This has to come before a dialog is built, because the dialog chooses its source buttons
        // from these values.
        void SetUp() override
        {
            ASSERT_TRUE(Server.IsRunning()) << Server.Error().toStdString();
            TAppOption& options = GetAppOption();
            options.SetImageSearchPhotoService(Server.HttpUrl(QString()));
            // The pattern sits in the path here, not in the host name, so pictures of different
            // farms still come from the one test server.
            options.SetImageSearchPhotoPictureHost(Server.HttpUrl(QStringLiteral("/farm{farm}")));
            options.SetImageSearchPhotoKey(QStringLiteral("0123456789abcdef0123456789abcdef"));
            options.SetImageSearchImageService(Server.HttpUrl(QString()));
            options.SetImportImageFrom(IfLocal);
            // The order of the source buttons depends on the language name.
            SetUILanguageNameQuery([] { return QStringLiteral("中文简体"); });
        }
        // The language query, the file chooser and the service options are shared by the whole
        // program and would reach into later tests. The import source needs no reset here, since
        // SetUp stores it again.
        void TearDown() override
        {
            SetUILanguageNameQuery({});
            TFrm_ImportImage::SetFileChooser({});
            TAppOption& options = GetAppOption();
            // The setters have the same signature, so one loop over member pointers can clear the
            // four options.
            for (auto setter : {&TAppOption::SetImageSearchPhotoService, &TAppOption::SetImageSearchPhotoPictureHost,
                                &TAppOption::SetImageSearchPhotoKey, &TAppOption::SetImageSearchImageService})
                (options.*setter)(QString());
        }
        // Has no parent widget, so the pointer returned is the sole owner. PrepareShow fills the
        // dialog without displaying it; tests that need a visible window call show themselves.
        std::unique_ptr<TFrm_ImportImage> Dialog()
        {
            auto dialog = std::make_unique<TFrm_ImportImage>(nullptr);
            dialog->PrepareShow();
            return dialog;
        }
        // Goes the way of a user: choose the source, type, submit. It returns once the list of
        // addresses has arrived; the pictures of the cells may still be downloading.
        void Search(TFrm_ImportImage& ADialog, TImageFrom AFrom, const QString& AText)
        {
            ADialog.SelectSource(AFrom);
            ADialog.SearchPage(AFrom).Edit->setText(AText);
            ADialog.SubmitPage();
            WaitSearch(ADialog, AFrom);
        }
        // Replies are delivered by the event loop, so the loop has to run while waiting. A timeout
        // ends this helper with a failure, but the calling test continues.
        void WaitSearch(TFrm_ImportImage& ADialog, TImageFrom AFrom)
        {
            ASSERT_TRUE(RunEventsUntil([&] { return !ADialog.SearchPage(AFrom).IsLoading; }));
        }
        // Submits an address on the web page and waits in two stages, for the transfer and for the
        // decoding. It is used for successes and failures alike; the caller checks which one
        // happened.
        void Download(TFrm_ImportImage& ADialog, const QString& AURL)
        {
            ADialog.SelectSource(IfWeb);
            ADialog.Edit_Web->setText(AURL);
            ADialog.SubmitPage();
            ASSERT_TRUE(RunEventsUntil([&] { return !ADialog.IsWebLoading(); }, 30000));
            // The decoding's result arrives after the download.
            RunEventsUntil([&] {
                // Two outcomes end the wait: the picture is displayed, or the label holds a text
                // that is not a progress text. Progress texts begin with "下载", whereas the failure
                // text "图片下载失败。" does not.
                const QString text = ADialog.Label_Web->text();
                // The dialog itself is not shown, so isVisible would be false throughout;
                // isVisibleTo tells whether the picture would appear with it.
                return ADialog.Image_Web->isVisibleTo(&ADialog) ||
                    (!text.isEmpty() && !text.startsWith(QStringLiteral("下载")));
            });
        }
        QString LastQuery(const char* AName) { return Server.Stats().value(QLatin1String(AName)).toString(); }

        // Belongs to the fixture and so outlives the dialogs, which are local to the test bodies.
        TTestServer Server;
    };

    TEST_F(ImportImageDialogTest, ThePhotoSearchAsksItsPageAndFillsTheFirstCell)
    {
        auto dialog = Dialog();
        Search(*dialog, IfFlickr, QStringLiteral("red cat"));
        // Pages are counted from 0, six results are asked for to match the six cells, and the
        // space in the text is sent as %20.
        EXPECT_EQ(LastQuery("last_photo_query"),
                  QStringLiteral("method=flickr.photos.search&api_key=0123456789abcdef0123456789abcdef&format=json"
                                 "&sort=relevance&page=0&per_page=6&text=red%20cat"));
        const auto& page = dialog->SearchPage(IfFlickr);
        // The server names one photo, yet the grid still has six items; those without a result
        // keep an empty address.
        ASSERT_EQ(page.Grid->Items().size(), 6);
        EXPECT_EQ(page.Grid->Items().at(0)->URL(), Server.HttpUrl(QStringLiteral("/farm1/s/i_c.jpg")));
        for (int i = 1; i < 6; ++i)
            EXPECT_TRUE(page.Grid->Items().at(i)->URL().isEmpty()) << i;
        EXPECT_TRUE(page.Next->isEnabled());
        EXPECT_FALSE(page.Previous->isEnabled());
        EXPECT_TRUE(page.Fault->isHidden());

        // Three pages on, a new text asks page 3 of it.
        for (int i = 0; i < 3; ++i) {
            // Waiting after each step matters, as the next page is requested only when the
            // previous reply is in. Three steps lead from page 0 to page 3.
            dialog->NextPage(IfFlickr);
            WaitSearch(*dialog, IfFlickr);
        }
        EXPECT_TRUE(page.Previous->isEnabled());
        Search(*dialog, IfFlickr, QStringLiteral("dog"));
        // The page number belongs to the page of the dialog and not to the text, so a new text
        // does not reset it.
        EXPECT_TRUE(LastQuery("last_photo_query").contains(QStringLiteral("&page=3&per_page=6&text=dog")));

        Search(*dialog, IfFlickr, QStringLiteral("nophotos"));
        EXPECT_FALSE(page.Fault->isHidden());
        EXPECT_EQ(page.Fault->text(), QStringLiteral("图片下载失败。"));
        // A failed search also removes the results of the search before.
        EXPECT_TRUE(page.Grid->Items().isEmpty());
    }

    TEST_F(ImportImageDialogTest, TheImageSearchAsksByStartAndDownloadsItsResults)
    {
        auto dialog = Dialog();
        Search(*dialog, IfGoogle, QStringLiteral("sky"));
        dialog->NextPage(IfGoogle);
        WaitSearch(*dialog, IfGoogle);
        dialog->NextPage(IfGoogle);
        WaitSearch(*dialog, IfGoogle);
        // This service counts results instead of pages: two steps of six results give start=12.
        EXPECT_EQ(LastQuery("last_image_query"), QStringLiteral("v=1.0&rsz=6&start=12&q=sky"));
        const auto& grid = *dialog->SearchPage(IfGoogle).Grid;
        // The address list is there already, but each cell loads its picture separately, so the
        // test waits for this cell's own status.
        ASSERT_TRUE(RunEventsUntil([&] { return grid.Items().at(1)->DownloadStatus() == TLoadingStatus::success; }));
        // The server's pictures differ in width, 31 for the second cell and 30 for the first,
        // which shows that a cell holds its own picture.
        EXPECT_EQ(grid.Items().at(1)->ContentBmp().size(), QSize(31, 20));
        EXPECT_EQ(dialog->GetImageURL(), grid.Items().at(0)->URL()) << "the first cell is selected";
        // The dialog returns the picture of the selected first cell, and the second one having
        // arrived says nothing about the first.
        ASSERT_TRUE(RunEventsUntil([&] { return grid.Items().at(0)->DownloadStatus() == TLoadingStatus::success; }));
        const std::unique_ptr<QImage> picture = dialog->GetImageBitmap();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(30, 20));
    }

    TEST_F(ImportImageDialogTest, TheWebPageGivesTheDownloadedPicture)
    {
        auto dialog = Dialog();
        const QString address = Server.HttpUrl(QStringLiteral("/png?w=64&h=48&slow=1"));
        Download(*dialog, address);
        EXPECT_TRUE(dialog->Image_Web->isVisibleTo(dialog.get()));
        EXPECT_EQ(dialog->GetImageURL(), address);
        const std::unique_ptr<QImage> picture = dialog->GetImageBitmap();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(64, 48));
        // SetUp stored IfLocal, so this value can only come from the dialog remembering the source
        // used.
        EXPECT_EQ(GetAppOption().GetImportImageFrom(), IfWeb);
    }

    TEST_F(ImportImageDialogTest, BodiesTooLargeAndOtherAddressesFail)
    {
        // 41943040 bytes are 40 * 1024 * 1024, or 40 MiB. The four addresses fail for different
        // reasons, yet the user sees the same text and the dialog offers neither picture nor
        // address.
        const QStringList addresses{Server.HttpUrl(QStringLiteral("/bytes?n=41943040")),
                                    Server.HttpUrl(QStringLiteral("/endless")), QStringLiteral("file:///etc/passwd"),
                                    Server.HttpUrl(QStringLiteral("/status?code=404"))};
        for (const QString& address : addresses) {
            SCOPED_TRACE(address.toStdString());
            // A new dialog per address, so that no text or picture of the previous round can
            // satisfy the checks.
            auto dialog = Dialog();
            Download(*dialog, address);
            EXPECT_EQ(dialog->Label_Web->text(), QStringLiteral("图片下载失败。"));
            EXPECT_FALSE(dialog->Image_Web->isVisibleTo(dialog.get()));
            EXPECT_EQ(dialog->GetImageBitmap(), nullptr);
            EXPECT_TRUE(dialog->GetImageURL().isEmpty());
        }
    }

    TEST_F(ImportImageDialogTest, TheLocalPageReadsOnlyTheChosenFile)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.png"));
        // The pixels are left unset because only the size is compared.
        ASSERT_TRUE(QImage(20, 10, QImage::Format_ARGB32).save(path));
        QStringList messages;
        // Answers the dialog's messages in place of a user and keeps their texts. It stays in
        // force until the end of the test, so the list is cleared between the steps that are
        // checked.
        TScopedAlertResponder answer([&](const TAlertRequest& ARequest) {
            messages << ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        auto dialog = Dialog();
        EXPECT_EQ(dialog->GetImageBitmap(), nullptr) << "nothing chosen yet";
        EXPECT_TRUE(dialog->GetImageURL().isEmpty());
        // A typed path (or a pasted "file:" address) is taken with Enter like a browsed one;
        // one that names no file changes nothing and says so.
        EXPECT_FALSE(dialog->Edit_Local->isReadOnly());
        dialog->Edit_Local->setText(dir.filePath(QStringLiteral("missing.png")));
        QTest::keyClick(dialog->Edit_Local, Qt::Key_Return);
        EXPECT_EQ(dialog->GetImageBitmap(), nullptr);
        EXPECT_EQ(messages, QStringList{QStringLiteral("找不到文件“missing.png”，请检查路径是否正确。")});
        messages.clear();
        // The address form is turned back into a plain path, which is what GetImageURL returns
        // below.
        dialog->Edit_Local->setText(QUrl::fromLocalFile(path).toString());
        QTest::keyClick(dialog->Edit_Local, Qt::Key_Return);
        ASSERT_NE(dialog->GetImageBitmap(), nullptr);
        EXPECT_EQ(dialog->GetImageBitmap()->size(), QSize(20, 10));
        EXPECT_EQ(dialog->GetImageURL(), path);
        // Replaces the file selection window with a fixed answer. The setting is static and holds
        // for later dialogs too, until TearDown removes it.
        TFrm_ImportImage::SetFileChooser([path](QWidget*) { return path; });
        dialog->OpenLocalFile();
        EXPECT_EQ(dialog->GetImageURL(), path);
        ASSERT_NE(dialog->GetImageBitmap(), nullptr);
        EXPECT_EQ(dialog->GetImageBitmap()->size(), QSize(20, 10));
        EXPECT_TRUE(dialog->Btn_OpenImageFile->isHidden());

        // A file that is no picture: a message, and the open-file button again.
        const QString broken = dir.filePath(QStringLiteral("b.png"));
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        // The content has to be on disk before the dialog opens the file by its name.
        file.close();
        TFrm_ImportImage::SetFileChooser([broken](QWidget*) { return broken; });
        dialog->OpenLocalFile();
        EXPECT_EQ(messages,
                  QStringList{QStringLiteral("“b.png”不是可以导入的图片，请选择 PNG、JPG 等格式的图片文件。")});
        // The picture shown before stays: nothing was taken.
        EXPECT_EQ(dialog->GetImageURL(), path);

        // A picture file that cannot be read whole (cut short): the dialog's own message and
        // the open-file button again.
        const QString cut = dir.filePath(QStringLiteral("c.png"));
        {
            // Both files are closed at the end of this block, before the dialog reads the
            // shortened one.
            QFile whole(path);
            ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
            QFile part(cut);
            ASSERT_TRUE(part.open(QIODevice::WriteOnly));
            // A PNG starts with 8 bytes of signature and a header block of 25 bytes, 33 together.
            // Forty bytes therefore keep the size readable but cut off the pixel data: the file is
            // recognised as a picture and fails only when it is decoded.
            part.write(whole.readAll().left(40));
        }
        messages.clear();
        TFrm_ImportImage::SetFileChooser([cut](QWidget*) { return cut; });
        dialog->OpenLocalFile();
        EXPECT_EQ(messages, QStringList{QStringLiteral("导入图片出现异常，请检查文件是否被占用。")});
        EXPECT_FALSE(dialog->Btn_OpenImageFile->isHidden());
        // Unlike the file that was no picture, this one had already been accepted, so the earlier
        // picture is no longer offered.
        EXPECT_EQ(dialog->GetImageBitmap(), nullptr);
    }

    // 确定 takes what is typed, as Enter does: the dialog closes with the typed path's
    // picture, stays open with the reason for a path that is no picture, closes with
    // nothing when nothing is typed, and waits for a typed address's download.
    TEST_F(ImportImageDialogTest, OkTakesTheTypedPathAsEnterDoesAndRefusesOneThatIsNoPicture)
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(QImage(24, 16, QImage::Format_ARGB32).save(picture));
        const QString text = dir.filePath(QStringLiteral("notes.png"));
        {
            QFile file(text);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        // A picture's bytes in a file larger than any picture may be (sparse: it takes no disk).
        const QString huge = dir.filePath(QStringLiteral("huge.png"));
        ASSERT_TRUE(QFile::copy(picture, huge));
        // One byte above the limit. The beginning is still a valid picture, so the size alone is
        // the reason for the refusal.
        ASSERT_TRUE(QFile::resize(huge, MaxPictureFileBytes + 1));
        const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
        // Creates a named pipe with a picture's file ending, so the name gives no hint that it is
        // not a regular file.
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // One input with its expected outcome. An invalid Size means that no picture is returned,
        // and an empty Message that no alert appears.
        struct TCase {
            const char* What;
            QString Typed;
            bool Closes;
            QSize Size;
            QString Message;
        };
        const QList<TCase> cases{
            {"a picture's path", picture, true, QSize(24, 16), QString()},
            {"its file: address", QUrl::fromLocalFile(picture).toString(), true, QSize(24, 16), QString()},
            {"nothing typed", QString(), true, QSize(), QString()},
            {"a text file", text, false, QSize(),
             QStringLiteral("“notes.png”不是可以导入的图片，请选择 PNG、JPG 等格式的图片文件。")},
            {"a missing file", dir.filePath(QStringLiteral("gone.png")), false, QSize(),
             QStringLiteral("找不到文件“gone.png”，请检查路径是否正确。")},
            {"a folder", dir.path(), false, QSize(),
             QStringLiteral("“%1”不是图片文件，而是一个文件夹。").arg(QFileInfo(dir.path()).fileName())},
            // Refused without being read (some decoders read the whole file first).
            {"a file larger than any picture", huge, false, QSize(),
             QStringLiteral("“huge.png”太大，无法作为图片导入。")},
            // Refused without being read (a read would wait for a writer for ever).
            {"a pipe", pipe, false, QSize(),
             QStringLiteral("“pipe.png”不是可以导入的图片，请选择 PNG、JPG 等格式的图片文件。")},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.What);
            QStringList messages;
            TScopedAlertResponder answer([&](const TAlertRequest& ARequest) {
                messages << ARequest.Text;
                return TAlertAnswer{mrOk, {}, {}};
            });
            auto dialog = Dialog();
            // The dialog is shown, without blocking, because closing is detected by its
            // visibility; unshown, it would look closed from the start.
            dialog->show();
            dialog->Edit_Local->setText(c.Typed);
            QTest::mouseClick(dialog->ButtonOK(), Qt::LeftButton);
            EXPECT_EQ(dialog->isVisible(), !c.Closes);
            // Compares the whole list, so a second message for the same click would fail as well.
            EXPECT_EQ(messages, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
            const std::unique_ptr<QImage> taken = dialog->GetImageBitmap();
            // A missing picture is mapped to the invalid size that the table uses for it.
            EXPECT_EQ(taken ? taken->size() : QSize(), c.Size);
            if (c.Closes) {
                EXPECT_EQ(dialog->result(), mrOk);
                // The plain path is expected for the "file:" address too, and an empty one when
                // nothing was typed.
                EXPECT_EQ(dialog->GetImageURL(), c.Size.isValid() ? picture : QString());
            }
            // Takes away the dialogs that stayed open after a refusal.
            dialog->hide();
        }

        // A typed address: 确定 downloads it and closes once the picture is there.
        auto dialog = Dialog();
        dialog->show();
        dialog->SelectSource(IfWeb);
        const QString address = Server.HttpUrl(QStringLiteral("/png?w=40&h=30"));
        dialog->Edit_Web->setText(address);
        QTest::mouseClick(dialog->ButtonOK(), Qt::LeftButton);
        // Checked before the event loop runs again, so the download cannot have finished yet.
        EXPECT_TRUE(dialog->isVisible()) << "waits for the download";
        // Running the events lets the download and the decoding finish, after which the dialog
        // closes without another click.
        ASSERT_TRUE(RunEventsUntil([&] { return !dialog->isVisible(); }, 30000));
        EXPECT_EQ(dialog->result(), mrOk);
        EXPECT_EQ(dialog->GetImageURL(), address);
        const std::unique_ptr<QImage> downloaded = dialog->GetImageBitmap();
        ASSERT_NE(downloaded, nullptr);
        EXPECT_EQ(downloaded->size(), QSize(40, 30));
    }

    TEST_F(ImportImageDialogTest, SourceButtonsFollowTheLanguageAndTheServicesSet)
    {
        // Lists the sources in button order. The dialog passed in may be a temporary, which lives
        // until the end of the comparison.
        auto captions = [](TFrm_ImportImage& ADialog) {
            QList<TImageFrom> list;
            for (TPressedButton* button : ADialog.SourceButtons())
                list << button->ImageFrom();
            return list;
        };
        EXPECT_EQ(captions(*Dialog()), (QList<TImageFrom>{IfLocal, IfWeb, IfFlickr, IfGoogle}));
        SetUILanguageNameQuery([] { return QStringLiteral("English"); });
        EXPECT_EQ(captions(*Dialog()), (QList<TImageFrom>{IfFlickr, IfWeb, IfLocal, IfGoogle}));

        // Unset or plain-HTTP services have no button; a stored choice of one falls back.
        GetAppOption().SetImageSearchPhotoService(QString());
        // A host other than the local machine; the same address would be accepted if it used
        // https.
        GetAppOption().SetImageSearchImageService(QStringLiteral("http://search.test"));
        GetAppOption().SetImportImageFrom(IfFlickr);
        auto dialog = Dialog();
        EXPECT_EQ(captions(*dialog), (QList<TImageFrom>{IfWeb, IfLocal}));
        // The fallback is the local page, even though the web button comes first in this language.
        EXPECT_EQ(dialog->CurrentSource(), IfLocal);
    }

    TEST_F(ImportImageDialogTest, TheCompressionChoiceAsksOnlyInPhoneProjects)
    {
        auto dialog = Dialog();
        dialog->SetIsCompress(true);
        EXPECT_EQ(dialog->Chk_IsOriginSize->text(), QStringLiteral("按照图片实际比例载入"));
        dialog->SetIsCompress(false);
        EXPECT_EQ(dialog->Chk_IsOriginSize->text(), QStringLiteral("按照图片原始大小载入"));

        QStringList titles;
        // Answers No, which here means that compression is to stay on.
        TScopedAlertResponder answer([&](const TAlertRequest& ARequest) {
            titles << ARequest.Title;
            return TAlertAnswer{mrNo, {}, {}};
        });
        dialog->SetIsMoilbeProject(true);
        dialog->Chk_IsCompress->setChecked(true);
        // Clearing the box raises the warning. The No is given while this call is running, so the
        // box is ticked again when it returns.
        dialog->Chk_IsCompress->setChecked(false);
        // One title in total: neither ticking the box at first nor ticking it again after the
        // answer asks a question.
        EXPECT_EQ(titles, QStringList{QStringLiteral("警告")});
        EXPECT_TRUE(dialog->Chk_IsCompress->isChecked()) << "No ticks it again";
        EXPECT_TRUE(GetAppOption().GetImportImageComIsCompress());

        titles.clear();
        auto desktop = Dialog();
        desktop->SetIsMoilbeProject(false);
        // Ticks the box whatever state the stored option gave it, so that the next line is a real
        // change.
        desktop->Chk_IsCompress->setChecked(true);
        desktop->Chk_IsCompress->setChecked(false);
        // The responder is still in force, so a question would have left its title here.
        EXPECT_TRUE(titles.isEmpty());
        EXPECT_FALSE(desktop->Chk_IsCompress->isChecked());
    }

} // namespace
} // namespace vantplex::test
