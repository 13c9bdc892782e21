// The page worker's templates, library additions and page images: a template's
// components made at the page's scale, what reaches an asset library, the page thumbnail,
// screenshots of another page and the device frame painted for an export picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "PageWorkerFixture.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/SnapshotHooks.h"
#include "editor/VantSelectFrame.h"
#include "editor/library/VantAssetEntry.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/VantException.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UiHooks.h"
#include "support/ModalDriver.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Keeps every entry it is given.
    class TRecordingLib : public IVantAssetLib {
    public:
        // The failure comes before the entry is stored, so a library that fails keeps the entries
        // it already had.
        void Add(const TVantAssetEntry& AEntry) override
        {
            if (Fail)
                throw EFileNotFound(QStringLiteral("gone"));
            Entries << AEntry;
        }
        QList<TVantAssetEntry> Entries;
        // Can be switched on in the middle of a test to make a library that worked before fail at
        // its next addition.
        bool Fail = false;
    };

    // Builds a page's text with the size given both as its default and as its measure. The
    // controls go in as they are, so a caller can pass any number of elements from Control, but
    // they must be well-formed.
    QByteArray PageXml(TVantPlatform APlatform, QSize ASize, const QByteArray& AControls = QByteArray(),
                       const QString& AOrientation = QString())
    {
        // The root tag is left open here so that the orientation can still be added as an
        // attribute. The size markers occur twice, and one arg call fills both places.
        QString root = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="%1" )"
                                      R"(defaultW="%2" defaultH="%3" measureW="%2" measureH="%3" )"
                                      R"(mobileScreenScale="1" from="FmLocal")")
                           .arg(EnumValueName(APlatform))
                           .arg(ASize.width())
                           .arg(ASize.height());
        // Without an orientation the attribute is left out, which is not the same as writing it
        // empty.
        if (!AOrientation.isEmpty())
            root += QStringLiteral(R"( screenOrientation="%1")").arg(AOrientation);
        return root.toUtf8() + "><controls>" + AControls + "</controls></vantup>";
    }

    QByteArray Control(const char* AKind, int AX, int AY, int AW, int AH)
    {
        return QStringLiteral(R"(<control controlTypeID="%1" x="%2" y="%3" w="%4" h="%5"/>)")
            .arg(QLatin1String(AKind))
            .arg(AX)
            .arg(AY)
            .arg(AW)
            .arg(AH)
            .toUtf8();
    }

    // Tests that need a project of a certain platform call Open first and then Show, which loads a
    // page into the worker that Open has made. Message boxes are caught in Messages instead of
    // being shown, so a test can check both what was said and that nothing was.
    class PageImagesTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            SetMessageBoxProc([this](const QString& AText, const QString&) { Messages << AText; });
        }
        void TearDown() override
        {
            // Both hooks are global and hold references into the fixture or into a test's local
            // variables. They must be removed before those are gone, or a later call would reach
            // dead objects.
            SetMessageBoxProc({});
            SetSnapPageProc({});
            PageWorkerTest::TearDown();
        }
        // Replaces the fixture's document and worker by a fresh pair, so a test can call it
        // repeatedly, once per case, and find an empty project each time. Pointers to the earlier
        // worker or its pages must not be used afterwards.
        void Open(TVantPlatform APlatform, QSize ADefault, float APageScale = 1)
        {
            // The worker goes before the document is replaced, because it was built from the old
            // document's parameters. The pointer is cleared so that it does not dangle until the
            // new worker exists.
            delete Worker;
            Worker = nullptr;
            Document = std::make_unique<TVantDocument>();
            Document->ProjectParam.Params.Create(APlatform, QSizeF(1200, 800));
            Document->ProjectParam.Params.SetDefaultPageSize(ADefault);
            Document->ProjectParam.Params.PageScale = APageScale;
            Document->MakeNewIndex();
            SetCurrentProjectModel(Document.get());
            // Made last, because the platform, default page size and page scale must already be
            // set in the parameters it is given.
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        }
        TVantPage* Show(const QByteArray& AXml, const QString& ATitle = QString())
        {
            TVantPage* page = AddPage(AXml, ATitle);
            // A fatal ASSERT can't be used in a function that returns a value, so a failed load is
            // reported and the page is returned all the same.
            EXPECT_TRUE(Worker->LoadPage(page, false, true));
            Worker->SetVisible(true);
            return page;
        }
        QStringList Messages;
    };

    // ---- templates ----

    TEST_F(PageImagesTest, ATemplateIsMadeAtThePagesScale)
    {
        // The expected factor is page size over template measure. For a phone page of 750 by 1334
        // and a measure of 375 by 667 both ratios are 2, so (10, 20, 100, 50) becomes (20, 40,
        // 200, 100). With 750 by 1000 against 375 by 1000 the ratios are 2 and 1, and the smaller
        // leaves the component as it is. For the web case 1200 / 600 gives 2, and the height, at
        // 800 / 4000, is ignored.
        struct TCase {
            const char* Name;
            TVantPlatform Project;
            QSize Page;
            TVantPlatform Template;
            QSize Measure;
            QRectF Expected;     // the component (10, 20, 100, 50) as made
            QSizeF ContentAfter; // the content size afterwards
        };
        const TCase cases[] = {
            {"phone template on a page twice its size",
             MtMobile,
             {750, 1334},
             MtMobile,
             {375, 667},
             QRectF(20, 40, 200, 100),
             QSizeF(750, 1334)},
            {"the smaller ratio wins",
             MtMobile,
             {750, 1000},
             MtPad,
             {375, 1000},
             QRectF(10, 20, 100, 50),
             QSizeF(750, 1000)},
            {"web template by the width only",
             MtWeb,
             {1200, 800},
             MtWeb,
             {600, 4000},
             QRectF(20, 40, 200, 100),
             QSizeF(1200, 800)},
            {"desktop template: its measures become the content size",
             MtDesktop,
             {1024, 768},
             MtDesktop,
             {800, 600},
             QRectF(10, 20, 100, 50),
             QSizeF(800, 600)},
            {"measures below 0 count as none",
             MtMobile,
             {750, 1334},
             MtMobile,
             {-375, -667},
             QRectF(10, 20, 100, 50),
             QSizeF(750, 1334)},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // A new project for each case, so the single component found below can only come from
            // this case's template.
            Open(c.Project, c.Page);
            Show(PageXml(c.Project, c.Page));
            const QSizeF scaleBefore = Worker->PageScale();
            const QByteArray xml = PageXml(c.Template, c.Measure, Control("Button", 10, 20, 100, 50));
            EXPECT_TRUE(Worker->AddTemplate(QString::fromUtf8(xml)));
            ASSERT_EQ(Worker->RootGroup()->Items().size(), 1);
            EXPECT_EQ(Worker->RootGroup()->Items().first()->BoundsRect(), c.Expected);
            // The template's scale applies only while its components are made. If it stayed
            // behind, everything added to the page later would be scaled as well.
            EXPECT_EQ(Worker->PageScale(), scaleBefore);
            // Only the desktop template changes the content size, from 1024 by 768 to 800 by 600.
            // The others adapt to the page and leave it alone.
            EXPECT_EQ(Worker->GetContentSize(), c.ContentAfter);
            EXPECT_TRUE(Messages.isEmpty());
        }
    }

    TEST_F(PageImagesTest, ATemplateOfAnotherPlatformKindIsRefused)
    {
        Open(MtMobile, {360, 640});
        Show(PageXml(MtMobile, {360, 640}));
        QStringList alerts;
        // The refusal is a modal alert, so something must answer it or the test would wait for a
        // user. The responder records title and text and answers with OK.
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            alerts << ARequest.Title + QLatin1Char('|') + ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        EXPECT_FALSE(
            Worker->AddTemplate(QString::fromUtf8(PageXml(MtDesktop, {800, 600}, Control("Button", 1, 1, 9, 9)))));
        // A platform name that is not known is refused in the same way as a wrong one and raises
        // an alert of its own, hence the two alerts expected below.
        EXPECT_FALSE(Worker->AddTemplate(QStringLiteral("<vantup platform=\"MtNothing\"><controls/></vantup>")));
        EXPECT_TRUE(Worker->RootGroup()->Items().isEmpty());
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts[0], QStringLiteral("提示|模版的平台类型和当前项目不同，不能添加此模版。"));
        // An empty text counts as an error of the caller: it throws, where an unsuitable template
        // is refused with false.
        EXPECT_THROW(Worker->AddTemplate(QString()), TVantException);
    }

    TEST_F(PageImagesTest, AnUnreadableTemplateLeavesNothingAndAnswersFalse)
    {
        Open(MtMobile, {750, 1334});
        Show(PageXml(MtMobile, {750, 1334}, Control("Button", 5, 5, 40, 40)));
        const QSizeF scale = Worker->PageScale();
        // Two whole controls, then the text breaks off.
        QByteArray broken =
            PageXml(MtMobile, {375, 667}, Control("Button", 1, 1, 9, 9) + Control("Button", 20, 1, 9, 9));
        // Cuts off the closing tags and leaves a control that ends inside an attribute. The reader
        // therefore meets the error only after two complete controls, when there is already
        // something to take back.
        broken.chop(QByteArray("</controls></vantup>").size());
        broken += "<control x=";
        EXPECT_FALSE(Worker->AddTemplate(QString::fromUtf8(broken)));
        // The one component left is the page's own button. The two read from the template before
        // the error must be removed again.
        EXPECT_EQ(Worker->RootGroup()->Items().size(), 1);
        // The measure of 375 by 667 asks for a factor of 2 on this page, so a scale that was not
        // restored after the failure would show here.
        EXPECT_EQ(Worker->PageScale(), scale);
        EXPECT_EQ(Messages, QStringList({QStringLiteral("Load vantup data fail.")}));
    }

    // Mobile and pad templates fit each other's projects, and a web template fits a desktop
    // project. The relation can't be assumed for every pair: blank fits web, but mobile does not
    // fit blank. A missing platform, an empty text and a text that is not XML answer false without
    // throwing.
    TEST_F(PageImagesTest, PlatformsMixByKind)
    {
        const struct {
            const char* Xml;
            TVantPlatform Target;
            bool Fits;
        } cases[] = {
            {R"(<vantup platform="MtMobile"/>)", MtPad, true},
            {R"(<vantup platform="MtPad"/>)", MtMobile, true},
            {R"(<vantup platform="MtWeb"/>)", MtDesktop, true},
            {R"(<vantup platform="MtBlank"/>)", MtWeb, true},
            {R"(<vantup platform="MtDesktop"/>)", MtMobile, false},
            {R"(<vantup platform="MtMobile"/>)", MtBlank, false},
            {R"(<vantup/>)", MtMobile, false},
            {"", MtMobile, false},
            {"not xml", MtDesktop, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Xml);
            EXPECT_EQ(TAssetTools::ComparePlatform(QString::fromUtf8(c.Xml), c.Target), c.Fits);
        }
    }

    // ---- library additions ----

    TEST_F(PageImagesTest, ASelectionWithOtherThanImagesAddsNothingToAnImageLibrary)
    {
        Open(MtDesktop, {1024, 768});
        // One label beside the image is enough to refuse the whole selection. The image is not
        // added on its own, and the user gets one message.
        Show(PageXml(MtDesktop, {1024, 768}, Control("Image", 10, 10, 100, 80) + Control("Label", 200, 10, 80, 20)));
        TVantGroup* root = Worker->RootGroup();
        root->SelAll();
        TRecordingLib lib;
        Worker->AddImageToLibrary(&lib);
        EXPECT_TRUE(lib.Entries.isEmpty());
        EXPECT_EQ(Messages, QStringList({QStringLiteral("有控件不是image控件，无法添加")}));

        // The image alone: its element inside a library root, a fitted thumbnail.
        Messages.clear();
        // Reduces the selection to the image, so that the same call on the same page now succeeds.
        for (TVantComponent* com : root->Items())
            if (com->TypeID() == QLatin1String("Image"))
                root->SelOneItem(com);
        Worker->AddImageToLibrary(&lib);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(lib.Entries.size(), 1);
        const TVantAssetEntry& entry = lib.Entries.first();
        EXPECT_TRUE(entry.Source.startsWith(QStringLiteral("<ComponentLib><control")));
        // An element without children may be written in the short form, so both endings are
        // accepted.
        EXPECT_TRUE(entry.Source.endsWith(QStringLiteral("</control></ComponentLib>")) ||
                    entry.Source.endsWith(QStringLiteral("/></ComponentLib>")));
        EXPECT_TRUE(entry.Source.contains(QStringLiteral("controlTypeID=\"Image\"")));
        // The thumbnail is always a square of 200, although the component measures 100 by 80, so
        // the picture is fitted into it.
        EXPECT_EQ(entry.Thumb.size(), QSize(200, 200));
        EXPECT_EQ(entry.VantPlatform, MtDesktop);
        // Width and name stay unset for an image entry. The measures matter for templates, which
        // are tested further down.
        EXPECT_EQ(entry.Width, 0u);
        EXPECT_TRUE(entry.Name.isEmpty());
    }

    TEST_F(PageImagesTest, TheSelectionGoesToAComponentLibraryAsALibrarySheet)
    {
        Open(MtMobile, {360, 640});
        Show(PageXml(MtMobile, {360, 640}, Control("Button", 10, 10, 100, 30) + Control("Label", 10, 60, 80, 20)));
        Worker->RootGroup()->SelAll();
        TRecordingLib lib;
        Worker->AddComToLibrary(&lib);
        ASSERT_EQ(lib.Entries.size(), 1);
        // The space after the tag name shows that this root carries attributes, unlike the bare
        // root of an image entry.
        EXPECT_TRUE(lib.Entries[0].Source.startsWith(QStringLiteral("<ComponentLib ")));
        // The space in the search text matters: without it a <controls> element would be counted
        // too.
        EXPECT_EQ(lib.Entries[0].Source.count(QStringLiteral("<control ")), 2);
        EXPECT_EQ(lib.Entries[0].Thumb.size(), QSize(200, 200));
        EXPECT_EQ(lib.Entries[0].VantPlatform, MtMobile);

        // A library that fails: the user is told, nothing escapes.
        QStringList alerts;
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            alerts << ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        // From here on Add throws EFileNotFound. The worker has to catch it and turn it into an
        // alert, since an exception that escaped would end the test.
        lib.Fail = true;
        // Selected anew, so that the second addition does not depend on what the first one left
        // selected.
        Worker->RootGroup()->SelAll();
        Worker->AddComToLibrary(&lib);
        EXPECT_EQ(alerts, QStringList({QStringLiteral("无法找到该图片资源，请检查是否已经删除。")}));
    }

    TEST_F(PageImagesTest, APictureFileGoesToAnImageLibraryWithoutStayingOnThePage)
    {
        Open(MtDesktop, {1024, 768});
        Show(PageXml(MtDesktop, {1024, 768}, Control("Button", 10, 10, 100, 30)));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pic.png"));
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // If the file could not be written, the failure would otherwise look like one of the
        // library addition.
        ASSERT_TRUE(picture.save(file));
        TRecordingLib lib;
        // With a file given, the entry is made from the picture and not from the selection, which
        // is empty here.
        Worker->AddImageToLibrary(&lib, file);
        ASSERT_EQ(lib.Entries.size(), 1);
        EXPECT_TRUE(lib.Entries[0].Source.contains(QStringLiteral("controlTypeID=\"Image\"")));
        // The image component that served to make the entry is gone again: only the button
        // remains, and nothing is selected.
        EXPECT_EQ(Worker->RootGroup()->Items().size(), 1);
        EXPECT_TRUE(Worker->RootGroup()->SelItems().isEmpty());
    }

    // The measures stored follow the way a template is scaled when it is added: a phone page keeps
    // both, a web page only its width, since its height plays no part, and a desktop page neither.
    TEST_F(PageImagesTest, APageGoesToATemplateLibraryWithItsMeasures)
    {
        const struct {
            TVantPlatform Platform;
            QSize Page;
            quint32 W, H;
        } cases[] = {
            {MtMobile, {360, 640}, 360, 640},
            {MtWeb, {1200, 800}, 1200, 0},
            {MtDesktop, {1024, 768}, 0, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(EnumValueName(c.Platform).toStdString());
            Open(c.Platform, c.Page);
            TVantPage* page = Show(PageXml(c.Platform, c.Page, Control("Button", 10, 10, 100, 30)));
            // Everything is selected beforehand so that the empty selection at the end proves that
            // the call cleared it. On an unselected page that check would say nothing.
            Worker->RootGroup()->SelAll();
            TRecordingLib lib;
            Worker->AddTemplateToLibrary(&lib, page);
            ASSERT_EQ(lib.Entries.size(), 1);
            EXPECT_TRUE(lib.Entries[0].Source.contains(QStringLiteral("<vantup")));
            EXPECT_TRUE(lib.Entries[0].Source.contains(QStringLiteral("controlTypeID=\"Button\"")));
            EXPECT_EQ(lib.Entries[0].Thumb.size(), QSize(200, 200));
            EXPECT_EQ(lib.Entries[0].Width, c.W);
            EXPECT_EQ(lib.Entries[0].Height, c.H);
            EXPECT_TRUE(Worker->RootGroup()->SelItems().isEmpty());
        }
    }

    // ---- page images ----

    TEST_F(PageImagesTest, APageThumbnailLeavesFrameGridAndSelectionAsTheyWere)
    {
        Open(MtMobile, {360, 640});
        Show(PageXml(MtMobile, {360, 640}, Control("Button", 10, 10, 100, 30)));
        TVantComponent* button = Worker->RootGroup()->Items().first();
        Worker->RootGroup()->SelOneItem(button);
        // Brings the selection frame in line with the selection, so there is a frame state to
        // preserve before the thumbnail is made.
        Worker->UpdateSelection(false);
        Worker->SetIsShowGrid(true);
        // The state is remembered instead of assumed, since what counts is that the thumbnail does
        // not change it.
        const bool frameShown = Worker->SelFrame()->Visible();
        const QImage thumb = Worker->CreatePageThumb();
        EXPECT_EQ(thumb.size(), QSize(160, 160));
        EXPECT_EQ(Worker->SelFrame()->Visible(), frameShown);
        EXPECT_TRUE(Worker->IsShowGrid());
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>({button}));
        // Something of the page is in it.
        int painted = 0;
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x)
                painted += qAlpha(thumb.pixel(x, y)) > 0 ? 1 : 0;
        // A quarter of the 160 by 160 square must be painted. A page of 360 by 640 fitted by its
        // height would be 90 wide and cover 14400 pixels, well over the 6400 asked for, while a
        // thumbnail with only the small button in it would fail.
        EXPECT_GT(painted, 160 * 40);
    }

    TEST_F(PageImagesTest, AScreenshotOfAnotherPageReturnsToThePageShownSaved)
    {
        Open(MtDesktop, {1024, 768});
        // This page is added but never shown by the test, so the worker has to load it itself to
        // take the picture.
        TVantPage* other = AddPage(PageXml(MtDesktop, {1024, 768}, Control("Label", 1, 1, 50, 20)));
        TVantPage* shown = Show(PageXml(MtDesktop, {1024, 768}, Control("Button", 10, 10, 100, 30)));
        // An unsaved edit of the page shown.
        Worker->RootGroup()->Items().first()->SetX(300);
        // Records which page the worker holds at the moment of rendering. Looking only after the
        // call would not show that the other page had been loaded at all.
        QList<TVantPage*> rendered;
        TPageShotOptions seen;
        // The hook stands in for the real rendering, so the test sees the options as they arrive.
        // Its picture of 10 by 10 is recognised in the result, which shows that it is handed on
        // unscaled.
        SetSnapPageProc([&](TVantPageWorker* AWorker, const TPageShotOptions& AOptions) {
            rendered << AWorker->CurrentPage();
            seen = AOptions;
            QImage image(10, 10, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            return image;
        });
        const QImage image = Worker->CreateScreenShotByScale(2, other, true, true, false, true, false, true);
        EXPECT_EQ(image.size(), QSize(10, 10));
        EXPECT_EQ(rendered, QList<TVantPage*>({other}));
        EXPECT_EQ(Worker->CurrentPage(), shown);
        EXPECT_FLOAT_EQ(seen.Scale, 2);
        EXPECT_FALSE(seen.IsIncludeDeviceShell);
        EXPECT_TRUE(seen.IsTransparentBackground);
        EXPECT_FALSE(seen.IsIncludeBorderLine);
        EXPECT_TRUE(seen.IsIncludeOverBoundsComs);
        EXPECT_FALSE(seen.IsIncludeCommentComs);
        EXPECT_TRUE(seen.IsIncludeOverBoundsCommentComs);
        // The edit was saved into the page's document before the other page was shown.
        EXPECT_TRUE(shown->GetPageDocument()->WriteToString().contains(QStringLiteral("x=\"300\"")));
        // The page shown was loaded again on the way back, and the edit comes back with it. Had it
        // not been saved first, the button would be at x 10 again.
        EXPECT_FLOAT_EQ(Worker->RootGroup()->Items().first()->X(), 300);

        // A failing picture: nil, and the page shown is shown again.
        SetSnapPageProc([](TVantPageWorker*, const TPageShotOptions&) -> QImage {
            throw TVantException(QStringLiteral("no canvas"));
        });
        // The exception is swallowed and answered with a null picture, so callers must check for
        // that.
        EXPECT_TRUE(Worker->CreateScreenShotByScale(1, other, false, false, true, false, true, false).isNull());
        // The way back to the page shown must also be taken when rendering fails, or the user
        // would be left on the other page.
        EXPECT_EQ(Worker->CurrentPage(), shown);
    }

    TEST_F(PageImagesTest, TheExportFrameOfADesktopWindowAndOfAPortraitPhone)
    {
        // Desktop: the close picture at the title bar's right, the title left of it.
        Open(MtDesktop, {400, 300});
        Show(PageXml(MtDesktop, {400, 300}), QStringLiteral("Home"));
        Worker->SetIsShellFrameDrawDefault(true);
        const QSizeF size = Worker->Size();
        // The frame is painted at scale 2 into a picture twice the worker's size. Positions read
        // from it below are therefore page measures times two, and a measure used without the
        // factor marks the middle of its range.
        QImage desktop((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        desktop.fill(Qt::transparent);
        {
            // The inner block ends the painter before the picture is saved and its pixels are
            // read.
            QPainter painter(&desktop);
            Worker->PaintShellFrame(painter, QRectF(QPointF(0, 0), size), 2);
        }
        SaveGalleryPicture(desktop, QStringLiteral("export_frame_desktop"));
        // Padding and picture width are asked for instead of being written as numbers, so the
        // sampled places follow the layout.
        const TShellPadding pad = Worker->ShellFramePadding();
        const QImage* close = TResourceManager::GetPicRes(QStringLiteral("winClose_b"));
        ASSERT_NE(close, nullptr);
        // The title bar's fill at the default grey, between the title and the close picture;
        // the page's place is left unfilled.
        EXPECT_EQ(
            QColor::fromRgba(desktop.pixel(int((size.width() - pad.Right - close->width() - 30) * 2), int(pad.Top)))
                .rgb(),
            qRgb(0xC4, 0xC4, 0xC4));
        // Width and height without the factor of 2 give the middle of the doubled picture, which
        // lies in the page's place.
        EXPECT_EQ(qAlpha(desktop.pixel(int(size.width()), int(size.height()))), 0);
        // The close picture: somewhere in its place the pixels differ from the grey.
        const QRect place(int((size.width() - pad.Right - close->width()) * 2), 12, close->width() * 2,
                          close->height() * 2);
        // Counting the pixels that differ from the grey shows that something was drawn without
        // tying the test to the exact picture.
        int differing = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                differing += QColor::fromRgba(desktop.pixel(x, y)).rgb() != qRgb(0xC4, 0xC4, 0xC4) ? 1 : 0;
        EXPECT_GT(differing, 4);
        // The title, in the title bar's left part.
        int title = 0;
        // The rows cover the title bar's full height in doubled pixels. The columns end at 200,
        // well short of the close picture, so that picture can't be counted as title.
        for (int y = 0; y < int(pad.Top * 2); ++y)
            for (int x = 24; x < 200; ++x)
                title += QColor::fromRgba(desktop.pixel(x, y)).rgb() != qRgb(0xC4, 0xC4, 0xC4) ? 1 : 0;
        EXPECT_GT(title, 10);

        // Portrait phone: the camera dot in the middle of the top padding.
        Open(MtMobile, {360, 640});
        // The orientation is given explicitly, because the place of the camera dot checked below
        // is the one for a portrait phone.
        Show(PageXml(MtMobile, {360, 640}, QByteArray(), QStringLiteral("MoPortrait")));
        Worker->SetIsShellFrameDrawDefault(true);
        const QSizeF phone = Worker->Size();
        const TShellPadding ppad = Worker->ShellFramePadding();
        QImage image((phone * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            Worker->PaintShellFrame(painter, QRectF(QPointF(0, 0), phone), 2);
        }
        SaveGalleryPicture(image, QStringLiteral("export_frame_phone"));
        // Half of the doubled width and half of the doubled top padding, which is the centre of
        // the dot in pixels.
        const QPoint dot(int(phone.width()), int(ppad.Top));
        // White at 0.3 over a grey of 196 gives about 196 + 0.3 * 59 = 214. That is above the
        // lower limit of 206 and below the 255 of an opaque white dot.
        const QColor centre = QColor::fromRgba(image.pixel(dot));
        // 20 pixels to the side is far outside a dot that reaches 7 pixels from its centre, so the
        // plain fill must show here.
        const QColor beside = QColor::fromRgba(image.pixel(dot + QPoint(20, 0)));
        EXPECT_EQ(beside.rgb(), qRgb(0xC4, 0xC4, 0xC4));
        // White at 0.3 over the grey.
        EXPECT_GT(centre.red(), 0xC4 + 10);
        EXPECT_LT(centre.red(), 0xFF);
        // 7 x 7 at scale 2: 14 pixels across, no more.
        EXPECT_EQ(QColor::fromRgba(image.pixel(dot + QPoint(9, 0))).rgb(), qRgb(0xC4, 0xC4, 0xC4));
        // The outline at the default stroke colour, and rounded corners leave the corner empty.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }

} // namespace
} // namespace vantplex::test
