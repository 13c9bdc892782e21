// Printing on fixture projects opened from their files, with the cache adapter of the open
// project: jobs printed into PDF files and read back with pdftoppm (scale, centring,
// turning, copies, unreadable pages), the failures and what the user is told, the dialog
// driven headless and the sheet preview's pixels.
#include "RenderFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "controls/PromptWindows.h"
#include "foundation/appstate/AppStatus.h"
#include "render/VantCacheAdapter.h"
#include "render/print/FormPrint.h"
#include "render/print/VantPrinter.h"
#include "support/ModalDriver.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // The fixture pages' background colours.
    constexpr QRgb PrintRed = 0xFFE03030;
    constexpr QRgb PrintGreen = 0xFF30B040;
    constexpr QRgb PrintBlue = 0xFF3050E0;

    // Alpha is ignored and the tolerance applies to each channel by itself. For PrintRed, whose
    // red is 224, a red of 200 to 248 passes. White fails with 255, and the three page colours
    // stay apart: green and blue already differ by 96 in the green channel.
    bool NearColour(QRgb AActual, QRgb AExpected, int ATolerance = 24)
    {
        return std::abs(qRed(AActual) - qRed(AExpected)) <= ATolerance &&
            std::abs(qGreen(AActual) - qGreen(AExpected)) <= ATolerance &&
            std::abs(qBlue(AActual) - qBlue(AExpected)) <= ATolerance;
    }

    // The rectangle of the sheet's pixels that are not white; null for a white sheet.
    QRect InkBox(const QImage& ASheet)
    {
        // Format_RGB32 gives one 32-bit QRgb for each pixel, which the cast of the scan line below
        // relies on whatever format the PNG was read in.
        const QImage sheet = ASheet.convertToFormat(QImage::Format_RGB32);
        QRect box;
        for (int y = 0; y < sheet.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
            // A pixel counts as ink when one channel is below 235, so the faint tints that
            // smoothing leaves near white do not widen the box. Uniting a pixel with the null
            // rectangle gives that pixel's own rectangle, so the first ink pixel needs no special
            // case.
            for (int x = 0; x < sheet.width(); ++x)
                if (qRed(line[x]) < 235 || qGreen(line[x]) < 235 || qBlue(line[x]) < 235)
                    box |= QRect(x, y, 1, 1);
        }
        return box;
    }

    // Replaces the printer's static hooks with recorders, so that a job runs without a file
    // question or a real report. Tests either call DoPrint, which throws on failure and writes to
    // the file name already set, or ShowPrintForm, which asks for the file and turns failures into
    // alerts.
    class PrintTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            // The hooks are static and capture this fixture, so they must not outlive it; TearDown
            // replaces them. The overlay exists only during part of a printer's life, hence both
            // null checks. Its title and detail are joined by a bar, so an empty detail shows as a
            // trailing bar.
            TVantPrinter::ProcessMessagesHook() = [this] {
                if (Printer && Printer->FullScreenAlert())
                    Prompts << Printer->FullScreenAlert()->InfoTitle()->text() + QLatin1Char('|') +
                            Printer->FullScreenAlert()->PromptDetail()->text();
            };
            TVantPrinter::SubmitHook() = [this](const QString& AModule) { Reports << AModule; };
            // Stands in for the file question: it notes the proposed name and answers at once with
            // PdfAnswer. An empty answer counts as no file chosen.
            TVantPrinter::PdfFileNameHook() = [this](QWidget*, const QString& ASuggested) {
                Suggested << ASuggested;
                return PdfAnswer;
            };
        }
        void TearDown() override
        {
            // The printer was built on Worker, so it goes before the base fixture is torn down.
            Printer.reset();
            // The flag is static, and a test may end with it still set, as
            // WhilePrintingTheDialogIsNotShown does. Without this the next job in the process
            // would be refused.
            TVantPrinter::SetPrinting(false);
            // This hook gets a plain event pump again, without user input, where the other two are
            // emptied. Tests that put in a hook of their own rely on this as well, since those
            // lambdas capture the fixture or locals of the test body.
            TVantPrinter::ProcessMessagesHook() = [] {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            };
            TVantPrinter::SubmitHook() = nullptr;
            TVantPrinter::PdfFileNameHook() = nullptr;
            RenderTest::TearDown();
        }

        // Opens a copy of the fixture project, shows its first page and gives the cache
        // the project's adapter, as the main window does; a printer on the PDF output.
        void OpenFixture(const QString& AName)
        {
            OpenProjectCopy(QStringLiteral("render/print/") + AName, Temp.path());
            Printer = std::make_unique<TVantPrinter>(Worker);
            // The main module is the root of the walk, so a job of the whole project reaches its
            // pages from here.
            Printer->FContents = {Manager->GetMainModule()};
            Printer->SetActivePrinter(TVantPrinter::PdfPrinterName);
            PdfFile = Temp.filePath(QStringLiteral("out.pdf"));
            // A direct DoPrint writes here without asking. Jobs started through ShowPrintForm take
            // their file from PdfAnswer instead, so tests can check that this file was not
            // written.
            Printer->SetPdfFileName(PdfFile);
        }

        // Searches the pages of the main module at every depth the fixtures use and returns the
        // first one with the title. A missing title records a failure and returns null, so a wrong
        // fixture name shows up by its name.
        TVantPage* Page(const QString& ATitle) const
        {
            for (TVantPage* page : Manager->GetMainModule()->GetAllChildPages(false))
                if (page->GetTitle() == ATitle)
                    return page;
            ADD_FAILURE() << "no page " << ATitle.toStdString();
            return nullptr;
        }
        // Makes the page the open one, which is what a job of type PtCurrentPage prints and what
        // the dialog takes its image from. A failing ASSERT leaves only this helper, not the test
        // that called it.
        void Show(const QString& ATitle)
        {
            Manager->Display()->OpenPage(Page(ATitle));
            ASSERT_EQ(Worker->CurrentPage(), Page(ATitle));
        }

        // The sheets of the PDF file at 100 dpi, in order.
        QList<QImage> Sheets(const QString& APdf)
        {
            // If the tool is missing the list stays empty, so the size checks of the callers fail
            // too instead of indexing into nothing.
            QList<QImage> sheets;
            const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
            if (tool.isEmpty()) {
                ADD_FAILURE() << "pdftoppm is missing: run scripts/install-deps.sh (poppler-utils)";
                return sheets;
            }
            // A new number for each call keeps the pictures of an earlier call out of the result,
            // as all of them share one folder. The dash in the pattern below matters too:
            // sheet1-*.png does not match sheet10-1.png.
            const QString prefix = Temp.filePath(QStringLiteral("sheet%1").arg(++FRenders));
            QProcess process;
            process.start(tool, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), APdf, prefix});
            // The wait is limited to a minute, so a hanging tool fails the test rather than
            // stopping the run.
            EXPECT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
            QDir folder(Temp.path());
            QStringList names =
                folder.entryList({QFileInfo(prefix).fileName() + QStringLiteral("-*.png")}, QDir::Files);
            // pdftoppm pads the numbers to one width, so the names sort as the sheets do.
            names.sort();
            for (const QString& name : names)
                sheets << QImage(folder.filePath(name));
            return sheets;
        }

        // Holds the project copy, the PDF files and the rendered sheets, and removes them when the
        // fixture is destroyed.
        QTemporaryDir Temp;
        std::unique_ptr<TVantPrinter> Printer;
        // The file set by OpenFixture for jobs that do not ask for one.
        QString PdfFile;
        // What the file question answers; empty until a test sets it, which means no file.
        QString PdfAnswer;
        // The names the PDF file's question proposed.
        QStringList Suggested;
        // The overlay's texts in the order the job showed them, one entry for each hook call made
        // while the overlay was up.
        QStringList Prompts;
        // The module names handed to the report hook, one for each failure reported.
        QStringList Reports;
        // Counts the calls of Sheets, to give each its own file prefix.
        int FRenders = 0;
    };

    // -----------------------------------------------------------------------------------
    // Types

    TEST(PrintOptionTest, TheTwelvePapersInTheirOrderWithTheirPageSizes)
    {
        const std::vector<TPrintPaperSize>& papers = PrintPaperSizes();
        const QList<std::tuple<QString, int, QPageSize::PageSizeId>> expected{
            {"A3", 8, QPageSize::A3},
            {"A4", 9, QPageSize::A4},
            {"A5", 11, QPageSize::A5},
            {"A6", 70, QPageSize::A6},
            {"Statement", 6, QPageSize::Statement},
            {"Letter", 1, QPageSize::Letter},
            {"Legal", 5, QPageSize::Legal},
            {"EVN_B5", 34, QPageSize::EnvelopeB5},
            {"ENV_C5", 28, QPageSize::EnvelopeC5},
            {"ENV_10", 20, QPageSize::Comm10E},
            {"ENV_DL", 27, QPageSize::EnvelopeDL},
            {"ENV_Monarch", 37, QPageSize::EnvelopeMonarch},
        };
        // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
        ASSERT_EQ(papers.size(), size_t(expected.size()));
        for (size_t i = 0; i < papers.size(); ++i) {
            const auto& [name, code, id] = expected[int(i)];
            EXPECT_EQ(papers[i].FName, name);
            EXPECT_EQ(papers[i].FPaperSize, code);
            EXPECT_EQ(papers[i].PageSize().id(), id) << name.toStdString();
            // The copy is owned by the caller and must carry the name and the code by itself,
            // independent of the shared table.
            const std::unique_ptr<TPrintPaperSize> copy = papers[i].Clone();
            EXPECT_EQ(copy->FName, name);
            EXPECT_EQ(copy->FPaperSize, code);
        }
    }

    TEST(PrintOptionTest, SettersKeepCopiesBelowOneAndMarginsNotAboveZeroOut)
    {
        TPrintOption option;
        EXPECT_EQ(option.Copies(), 1);
        EXPECT_TRUE(option.AutoRotate());
        EXPECT_TRUE(option.PositionCenter());
        EXPECT_EQ(option.PrintType(), PtProject);
        // Neither zero nor a negative number may reach the option, since a job has at least one
        // copy. The value stays at its starting 1, while a usable 4 is taken as it is.
        option.SetCopies(0);
        option.SetCopies(-3);
        EXPECT_EQ(option.Copies(), 1);
        option.SetCopies(4);
        EXPECT_EQ(option.Copies(), 4);
        // Zero is tried as well as a negative value, because the limit itself is not allowed. The
        // margins are in centimetres and start at 1.0, which is what must still be there
        // afterwards.
        for (float value : {0.0f, -1.5f}) {
            option.SetMarginLeft(value);
            option.SetMarginTop(value);
            option.SetMarginRight(value);
            option.SetMarginBottom(value);
        }
        EXPECT_FLOAT_EQ(option.MarginLeft(), 1.0f);
        EXPECT_FLOAT_EQ(option.MarginTop(), 1.0f);
        EXPECT_FLOAT_EQ(option.MarginRight(), 1.0f);
        EXPECT_FLOAT_EQ(option.MarginBottom(), 1.0f);
        option.SetMarginTop(2.5f);
        EXPECT_FLOAT_EQ(option.MarginTop(), 2.5f);
    }

    TEST(PrintOptionTest, OrientationOfABitmap)
    {
        struct TCase {
            QSize Size;
            float Scale;
            int Expected;
        };
        // The cases fit one rule: landscape needs an image wider than tall whose width divided by
        // the scale is above 1000. 1200 at scale 2 gives 600 and stays 0, while 700 at 0.5 gives
        // 1400 and becomes 1. Exactly 1000 is not enough, and the square of 1001 stays upright.
        for (const TCase& c : {TCase{{1200, 800}, 1.0f, 1}, TCase{{900, 600}, 1.0f, 0}, TCase{{1000, 500}, 1.0f, 0},
                               TCase{{1001, 1001}, 1.0f, 0}, TCase{{1200, 800}, 2.0f, 0}, TCase{{300, 500}, 1.0f, 0},
                               TCase{{700, 300}, 0.5f, 1}}) {
            EXPECT_EQ(TVantPrinter::GetOrientationByBitmap(QImage(c.Size, QImage::Format_ARGB32), c.Scale), c.Expected)
                << c.Size.width() << "x" << c.Size.height() << " at " << c.Scale;
        }
        // A null image has no width to judge and falls back to portrait.
        EXPECT_EQ(TVantPrinter::GetOrientationByBitmap(QImage(), 1.0f), 0);
    }

    TEST(PrintOptionTest, ThePdfOutputIsAlwaysTheLastPrinter)
    {
        // The list is never empty, even on a machine without printers, because the PDF entry is
        // part of it. The dialog relies on this to have something to choose.
        const QStringList names = TVantPrinter::PrinterNames();
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(names.last(), QStringLiteral("PDF 文件"));
        EXPECT_EQ(names.count(QStringLiteral("PDF 文件")), 1);
    }

    // -----------------------------------------------------------------------------------
    // Jobs

    TEST_F(PrintTest, ASmallSnapshotIsEnlargedBy625AndCentredOrPutAtTheMarginCorner)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        // The open page is the fixture's first one, the red page of 300 x 500, so the sheet is
        // known in advance.
        Printer->SetPrintType(PtCurrentPage);
        for (bool centred : {true, false}) {
            SCOPED_TRACE(centred ? "centred" : "at the corner");
            Printer->PrintOption()->SetPositionCenter(centred);
            // Both rounds write to the same file. The second must replace the first, as the single
            // sheet expected below shows.
            ASSERT_NO_THROW(Printer->DoPrint());
            // 1 cm at 1200 dpi is 472 printer pixels on every side.
            const QRect page = Printer->Printer()->pageLayout().fullRectPixels(1200);
            // The margin of 1 cm is 1200 / 2.54 = 472.4 printer pixels, cut to 472.
            EXPECT_EQ(Printer->MarginRect().topLeft(), QPoint(472, 472));
            // The far edge is taken as left plus width, because QRect::right() lies one pixel
            // before it.
            EXPECT_EQ(Printer->MarginRect().left() + Printer->MarginRect().width(), page.width() - 472);
            EXPECT_EQ(Printer->MarginRect().top() + Printer->MarginRect().height(), page.height() - 472);
            const QList<QImage> sheets = Sheets(PdfFile);
            ASSERT_EQ(sheets.size(), 1);
            // A4 is 210 x 297 mm, which at 100 dpi is 826.8 x 1169.3 pixels; the tolerance of one
            // covers the rounding.
            EXPECT_NEAR(sheets[0].width(), 827, 1);
            EXPECT_NEAR(sheets[0].height(), 1169, 1);
            const QRect box = InkBox(sheets[0]);
            // 300 x 500 at 6.25 is 1875 x 3125 printer pixels, 156 x 260 at 100 dpi.
            EXPECT_NEAR(box.width(), 156, 2);
            EXPECT_NEAR(box.height(), 260, 2);
            if (centred) {
                EXPECT_NEAR(box.center().x(), sheets[0].width() / 2, 2);
                EXPECT_NEAR(box.center().y(), sheets[0].height() / 2, 2);
            } else {
                // The margin of 472 printer pixels shrinks by 12 from 1200 to 100 dpi, which gives
                // 39.3. The image starts exactly at the margin's corner.
                EXPECT_NEAR(box.left(), 39, 1);
                EXPECT_NEAR(box.top(), 39, 1);
            }
            EXPECT_TRUE(NearColour(sheets[0].pixel(box.center()), PrintRed));
        }
    }

    TEST_F(PrintTest, AutoRotateTurnsOnlyWideSnapshotsAndOffPrintsTheChosenOrientation)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        Printer->SetPrintType(PtCurrentPage);
        // TallBox says how the ink lies on the rendered sheet, LandscapeSheet how the sheet itself
        // lies. Taken together they tell a turned image from a turned sheet.
        struct TCase {
            const char* Page;
            bool AutoRotate;
            int Orientation;
            bool TallBox;
            bool LandscapeSheet;
        };
        // Green is 1200 x 800, so with auto rotation it is turned to stand tall on a portrait
        // sheet. Blue is wide as well but is not turned. With auto rotation off the images keep
        // their own direction and only the sheet follows the chosen orientation.
        for (const TCase& c : {TCase{"Green", true, 0, true, false}, TCase{"Blue", true, 0, false, false},
                               TCase{"Green", false, 1, false, true}, TCase{"Red", false, 1, true, true}}) {
            SCOPED_TRACE(std::string(c.Page) + (c.AutoRotate ? " auto" : " landscape"));
            Show(QString::fromLatin1(c.Page));
            Printer->PrintOption()->SetAutoRotate(c.AutoRotate);
            Printer->PrintOption()->SetOrientation(c.Orientation);
            ASSERT_NO_THROW(Printer->DoPrint());
            const QList<QImage> sheets = Sheets(PdfFile);
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets[0].width() > sheets[0].height(), c.LandscapeSheet);
            const QRect box = InkBox(sheets[0]);
            // An empty box would have width and height 0, and the comparison below would then pass
            // for the cases that expect a wide box.
            ASSERT_FALSE(box.isNull());
            EXPECT_EQ(box.height() > box.width(), c.TallBox);
        }
    }

    TEST_F(PrintTest, CopiesRepeatTheWalkAndTheOverlayCountsEverySheet)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        TVantPage* before = Worker->CurrentPage();
        // The print type is left at its default, the whole project, so three pages times two
        // copies make six sheets.
        Printer->PrintOption()->SetCopies(2);
        ASSERT_NO_THROW(Printer->DoPrint());
        // Both counters run over sheets, not pages, and keep their values after a job that ended
        // well. A failed job sets them back to 0 instead.
        EXPECT_EQ(Printer->TotalPageNumbers(), 6);
        EXPECT_EQ(Printer->PageNumber(), 6);
        ASSERT_FALSE(Prompts.isEmpty());
        // The first text comes before a sheet is counted and has no detail, so it ends in the bar.
        // The last one names sheet 6 of 6.
        EXPECT_EQ(Prompts.first(), QStringLiteral("正在准备打印...|"));
        EXPECT_EQ(Prompts.last(), QStringLiteral("共：6页|当前正在打印第6页面..."));
        // The overlay must be gone once the job is over, or it would go on covering the window.
        EXPECT_EQ(Printer->FullScreenAlert(), nullptr);
        EXPECT_FALSE(TVantPrinter::IsPrinting());
        EXPECT_EQ(Worker->CurrentPage(), before) << "the page open before is shown again";

        const QList<QImage> sheets = Sheets(PdfFile);
        ASSERT_EQ(sheets.size(), 6);
        // The copies are collated: the whole walk runs twice, rather than each page being printed
        // twice in a row.
        const QList<QRgb> colours{PrintRed, PrintGreen, PrintBlue, PrintRed, PrintGreen, PrintBlue};
        for (int i = 0; i < 6; ++i) {
            const QRect box = InkBox(sheets[i]);
            ASSERT_FALSE(box.isNull()) << "sheet " << i + 1;
            EXPECT_TRUE(NearColour(sheets[i].pixel(box.center()), colours[i])) << "sheet " << i + 1;
        }
        // The snapshots are kept: the index names the three pages.
        EXPECT_EQ(GetVantCacheManager()->Index().size(), size_t(3));
    }

    TEST_F(PrintTest, APageHeldByAPagePrintsRightAfterItsHolder)
    {
        // Red holds Green, Blue follows Red: depth first is red, green, blue.
        OpenFixture(QStringLiteral("colours-nested.vx"));
        ASSERT_NO_THROW(Printer->DoPrint());
        // The total includes the held page, so the walk that counts and the walk that prints must
        // go to the same depth.
        EXPECT_EQ(Printer->TotalPageNumbers(), 3);
        const QList<QImage> sheets = Sheets(PdfFile);
        ASSERT_EQ(sheets.size(), 3);
        const QList<QRgb> colours{PrintRed, PrintGreen, PrintBlue};
        for (int i = 0; i < 3; ++i) {
            const QRect box = InkBox(sheets[i]);
            ASSERT_FALSE(box.isNull()) << "sheet " << i + 1;
            EXPECT_TRUE(NearColour(sheets[i].pixel(box.center()), colours[i])) << "sheet " << i + 1;
        }
    }

    TEST_F(PrintTest, AnUnreadablePageLeavesAWhiteSheetAndTheRestPrint)
    {
        OpenFixture(QStringLiteral("colours-broken.vx"));
        ASSERT_NO_THROW(Printer->DoPrint());
        const QList<QImage> sheets = Sheets(PdfFile);
        // The unreadable page still takes up its sheet, so the later pages keep their numbers.
        // Stopping here on a wrong count also protects the fixed indices below.
        ASSERT_EQ(sheets.size(), 4);
        EXPECT_TRUE(InkBox(sheets[1]).isNull());
        const QList<std::pair<int, QRgb>> printed{{0, PrintRed}, {2, PrintGreen}, {3, PrintBlue}};
        for (const auto& [index, colour] : printed) {
            const QRect box = InkBox(sheets[index]);
            ASSERT_FALSE(box.isNull()) << "sheet " << index + 1;
            EXPECT_TRUE(NearColour(sheets[index].pixel(box.center()), colour)) << "sheet " << index + 1;
        }
    }

    TEST_F(PrintTest, TheApplicationIsBusyWhileAJobRunsAndNormalAfterItEndsOrFails)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        QList<TVantAppStatus> during;
        // Takes the place of the recorder from SetUp, so Prompts stays empty here; only the status
        // seen at each call is kept.
        TVantPrinter::ProcessMessagesHook() = [&during] { during << GetAppStatusManager()->AppStatus(); };
        Printer->SetPrintType(PtCurrentPage);
        ASSERT_NO_THROW(Printer->DoPrint());
        ASSERT_FALSE(during.isEmpty());
        // Comparing the count with the size means that each sample taken showed the busy status,
        // not merely one of them.
        EXPECT_EQ(during.count(asExporting), during.size()) << "the window and the project cannot be closed";
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);

        during.clear();
        // The folder does not exist, so the job cannot begin its file. DoPrint passes the error on
        // to its caller, and the status must be normal again even on that way out.
        Printer->SetPdfFileName(Temp.filePath(QStringLiteral("missing/folder/x.pdf")));
        EXPECT_THROW(Printer->DoPrint(), TVantException);
        // Also holds when the job failed before the hook was called, as both numbers are then 0.
        EXPECT_EQ(during.count(asExporting), during.size());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);

        // A status another road holds is neither taken over nor ended by the job.
        Printer->SetPdfFileName(PdfFile);
        // The job may only end a busy status that it set itself. Resetting this one to normal
        // would unlock the program while the project is still being opened.
        GetAppStatusManager()->SetAppStatus(asOpeningProject);
        ASSERT_NO_THROW(Printer->DoPrint());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asOpeningProject);
        // The test set this status, so it gives it back itself rather than leaving it to the tests
        // that follow.
        GetAppStatusManager()->RestoreAppStatus(asOpeningProject);
    }

    TEST_F(PrintTest, AJobOfChosenItemsIsRefused)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        Printer->SetPrintType(PtMultiPage);
        try {
            Printer->DoPrint();
            ADD_FAILURE() << "no error";
        } catch (const TVantException& error) {
            // The exact text comes from the refusal of this print type, so another error on the
            // way would not pass for it.
            EXPECT_EQ(error.Message(), QStringLiteral("not support!"));
        }
        // The refusal must leave no trace: neither a flag that blocks the next job nor a started
        // file.
        EXPECT_FALSE(TVantPrinter::IsPrinting());
        EXPECT_FALSE(QFileInfo::exists(PdfFile));
    }

    TEST_F(PrintTest, MarginsWiderThanThePaperLeaveAnEmptySheetAndNoPreviewImage)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        Printer->SetPrintType(PtCurrentPage);
        // A6 is 10.5 cm wide: 10 cm on either side leave nothing.
        Printer->PrintOption()->SetPrintPaperSize(FindPrintPaperSize(QStringLiteral("A6")));
        Printer->PrintOption()->SetMarginLeft(10.0f);
        Printer->PrintOption()->SetMarginRight(10.0f);
        // Margins that overlap are not an error. The left and right ones take 20 cm of 10.5,
        // nothing is drawn, and the sheet still comes out.
        ASSERT_NO_THROW(Printer->DoPrint());
        const QList<QImage> sheets = Sheets(PdfFile);
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_TRUE(InkBox(sheets[0]).isNull());

        // The preview reads paper and margins from the same printer, so it has to agree with the
        // job: a sheet, but no margin area and no image on it.
        TPrintPreview preview;
        preview.resize(400, 400);
        preview.SetPrinter(Printer.get());
        preview.SetImage(QImage(300, 500, QImage::Format_ARGB32));
        EXPECT_FALSE(preview.SheetRect().isEmpty());
        EXPECT_TRUE(preview.MarginRect().isEmpty());
        EXPECT_TRUE(preview.ImageRect().isEmpty());
        QImage picture(400, 400, QImage::Format_ARGB32);
        preview.render(&picture);
        // The middle of the widget is the middle of the sheet, where an image would stand if it
        // were drawn; it has to be the sheet's white.
        EXPECT_EQ(picture.pixel(200, 200), 0xFFFFFFFFu);
    }

    // -----------------------------------------------------------------------------------
    // The whole interaction

    TEST_F(PrintTest, TheDialogsOkPrintsIntoTheFileAskedFor)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        Printer->SetActivePrinter(QStringLiteral("PDF 文件"));
        PdfAnswer = Temp.filePath(QStringLiteral("asked.pdf"));
        // Has to exist before ShowPrintForm, which does not return until the dialog is closed. The
        // handler runs on the open dialog and presses its button.
        TOnModal ok([](QWidget* AModal) {
            auto* form = qobject_cast<TPrintForm*>(AModal);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->ContentSize(), QSize(TPrintForm::FormWidth, TPrintForm::FormHeight));
            form->ButtonOK()->click();
        });
        QStringList told;
        // Answers the alerts as soon as they come up, so none waits for a user, and keeps their
        // texts for the checks.
        TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
            told << ARequest.Title + QLatin1Char('|') + ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        Printer->ShowPrintForm();
        EXPECT_TRUE(ok.Done());
        // The file's question proposes the project's name; the end names the file.
        EXPECT_EQ(Suggested, QStringList{Manager->GetName() + QStringLiteral(".pdf")});
        EXPECT_FALSE(Manager->GetName().isEmpty());
        // Comparing the whole list shows that there was exactly one message, with nothing told
        // before or after it.
        EXPECT_EQ(told, QStringList{QStringLiteral("提示|已打印到 PDF 文件：\n") + PdfAnswer});
        EXPECT_EQ(Sheets(PdfAnswer).size(), 3);
        // poppler reads it as a PDF of three pages.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {PdfAnswer});
        ASSERT_TRUE(info.waitForFinished(60000));
        EXPECT_EQ(info.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
        // Only failures go to the report hook; a finished job must not.
        EXPECT_TRUE(Reports.isEmpty());
    }

    TEST_F(PrintTest, CancelOrNoFilePrintsNothing)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        PdfAnswer = Temp.filePath(QStringLiteral("asked.pdf"));
        {
            // A usable file name is waiting in PdfAnswer, so it is the cancel button that prevents
            // the job here and not a missing name.
            TOnModal cancel([](QWidget* AModal) { qobject_cast<TPrintForm*>(AModal)->ButtonCancel()->click(); });
            Printer->ShowPrintForm();
        }
        // Now the dialog is accepted but the file question gives no name. The job must then be
        // dropped.
        PdfAnswer.clear();
        {
            TOnModal ok([](QWidget* AModal) { qobject_cast<TPrintForm*>(AModal)->ButtonOK()->click(); });
            Printer->ShowPrintForm();
        }
        EXPECT_FALSE(QFileInfo::exists(Temp.filePath(QStringLiteral("asked.pdf"))));
        // The name set by OpenFixture must not serve as a fallback when the question was left
        // without an answer.
        EXPECT_FALSE(QFileInfo::exists(PdfFile));
    }

    TEST_F(PrintTest, FailuresAreToldAndOnlyTheUnexpectedOnesReported)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        // PdfFile is the answer to the file question, and Reports is how many reports the failure
        // must cause.
        struct TCase {
            const char* Name;
            QString Printer;
            QString PdfFile;
            QString Message;
            int Reports;
        };
        // A missing printer is something the user can put right, so it is explained but not
        // reported. The unwritable path is explained with the folder that is missing and reported
        // once.
        const QList<TCase> cases{
            {"invalid system printer", QStringLiteral("vantplex-no-such-printer"), QString(),
             QStringLiteral("请先开启打印服务后，再进行打印操作！"), 0},
            {"unwritable output", QStringLiteral("PDF 文件"), Temp.filePath(QStringLiteral("missing/folder/x.pdf")),
             QStringLiteral("打印失败：无法写入“%1”：文件夹“%2”不存在。")
                 .arg(Temp.filePath(QStringLiteral("missing/folder/x.pdf")),
                      Temp.filePath(QStringLiteral("missing/folder"))),
             1},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // Reports belongs to the fixture and would carry over from the case before, whereas
            // told is new in each round.
            Reports.clear();
            PdfAnswer = c.PdfFile;
            QStringList told;
            TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
                told << ARequest.Title + QLatin1Char('|') + ARequest.Text;
                return TAlertAnswer{mrOk, {}, {}};
            });
            const QString name = c.Printer;
            TOnModal ok([this, name](QWidget* AModal) {
                // After the dialog has listed the printers, as a printer that has gone.
                Printer->SetActivePrinter(name);
                qobject_cast<TPrintForm*>(AModal)->ButtonOK()->click();
            });
            Printer->ShowPrintForm();
            EXPECT_EQ(told, QStringList{QStringLiteral("提示|") + c.Message});
            // Builds a list of that many equal entries, so 0 stands for an empty list and 1 for a
            // single report from the print module.
            EXPECT_EQ(Reports, QStringList(c.Reports, QStringLiteral("print")));
            // ShowPrintForm has to clean up on both ways of failing: the flag, the overlay and the
            // sheet counter, or the next job would start from the leftovers.
            EXPECT_FALSE(TVantPrinter::IsPrinting());
            EXPECT_EQ(Printer->FullScreenAlert(), nullptr);
            EXPECT_EQ(Printer->PageNumber(), 0);
        }
    }

    TEST_F(PrintTest, AFailureInTheMiddleOfTheJobEndsItAndIsReportedOnce)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        TVantPage* before = Worker->CurrentPage();
        PdfAnswer = Temp.filePath(QStringLiteral("asked.pdf"));
        // The second page fails after the first sheet is drawn.
        TVantPrinter::ProcessMessagesHook() = [this] {
            // The exception leaves through the hook and so rises from the middle of the printing
            // loop, as an error while drawing the second sheet would.
            if (Printer->CurrentNumber() == 2)
                throw TVantException(QStringLiteral("print error"));
        };
        QStringList told;
        TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
            told << ARequest.Title + QLatin1Char('|') + ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        TOnModal ok([](QWidget* AModal) { qobject_cast<TPrintForm*>(AModal)->ButtonOK()->click(); });
        Printer->ShowPrintForm();
        EXPECT_TRUE(ok.Done());
        // The page it stopped on is named, and the file that was not written.
        ASSERT_EQ(told.size(), 1);
        // Start and end are checked separately, which leaves the page's name between the quotation
        // marks open.
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("提示|打印失败（页面“"))) << told.first().toStdString();
        EXPECT_TRUE(told.first().endsWith(QStringLiteral("”）：无法写入“%1”：原因未知。").arg(PdfAnswer)))
            << told.first().toStdString();
        EXPECT_EQ(Reports, QStringList{QStringLiteral("print")});
        // Both counters go back to 0, unlike after a job that ended well, where they stay on the
        // last sheet.
        EXPECT_EQ(Printer->PageNumber(), 0);
        EXPECT_EQ(Printer->CurrentNumber(), 0);
        EXPECT_FALSE(TVantPrinter::IsPrinting());
        EXPECT_EQ(Printer->FullScreenAlert(), nullptr);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        EXPECT_EQ(Worker->CurrentPage(), before) << "the page open before is shown again";
    }

    // Whatever an exception says (a library's words, or ours for the log), the user reads
    // the program's own: the page, and for a PDF the file with the reason.
    TEST_F(PrintTest, AnExceptionsWordsNeverReachTheUser)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        struct TCase {
            const char* Name;
            // Thrown from inside the job by the hook; the types differ on purpose, to cover the
            // handlers for library, own and memory errors.
            std::function<void()> Throw;
            bool Pdf;
            QString Ending;
        };
        // Of the three only std::bad_alloc has a reason that can be named to the user. The other
        // two end in the same wording for an unknown reason, although one of them is the program's
        // own exception type.
        const QList<TCase> cases{
            {"library error into a PDF", [] { throw std::runtime_error("zip_close: Write error"); }, true,
             QStringLiteral("”）：无法写入“%1”：原因未知。").arg(Temp.filePath(QStringLiteral("words.pdf")))},
            {"own internal text into a PDF", [] { throw TVantException(QStringLiteral("ID not exist.")); }, true,
             QStringLiteral("”）：无法写入“%1”：原因未知。").arg(Temp.filePath(QStringLiteral("words.pdf")))},
            {"out of memory into a PDF", [] { throw std::bad_alloc(); }, true,
             QStringLiteral("”）：无法写入“%1”：内存不足。").arg(Temp.filePath(QStringLiteral("words.pdf")))},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            PdfAnswer = Temp.filePath(QStringLiteral("words.pdf"));
            // The hook keeps its own copy of the function, because it stays in place until
            // TearDown, when the list of cases is already gone.
            const std::function<void()> fail = c.Throw;
            TVantPrinter::ProcessMessagesHook() = [this, fail] {
                if (Printer->CurrentNumber() == 2)
                    fail();
            };
            QStringList told;
            TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
                told << ARequest.Text;
                return TAlertAnswer{mrOk, {}, {}};
            });
            TOnModal ok([](QWidget* AModal) { qobject_cast<TPrintForm*>(AModal)->ButtonOK()->click(); });
            Printer->ShowPrintForm();
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().startsWith(QStringLiteral("打印失败（页面“"))) << told.first().toStdString();
            EXPECT_TRUE(told.first().endsWith(c.Ending)) << told.first().toStdString();
            // No word of the exception: apart from the page's and the file's names, no
            // Latin letters.
            QString text = told.first();
            // The path and the page's name may contain Latin letters of their own, so they are cut
            // out first. What is left is the program's wording, in which a Latin letter could only
            // come from the exception.
            text.remove(Temp.filePath(QStringLiteral("words.pdf")));
            text.remove(QRegularExpression(QStringLiteral("（页面“[^”]*”）")));
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
        }
    }

    TEST_F(PrintTest, WhilePrintingTheDialogIsNotShown)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        // No handler for a modal window is set up here, so the test relies on ShowPrintForm
        // returning after the alert without opening the dialog. TearDown clears the flag.
        TVantPrinter::SetPrinting(true);
        QStringList told;
        TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
            told << ARequest.Title + QLatin1Char('|') + ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        Printer->ShowPrintForm();
        EXPECT_EQ(told, QStringList{QStringLiteral("提示|当前正在打印，请等待打印完成后再试。")});
    }

    // -----------------------------------------------------------------------------------
    // The dialog

    TEST_F(PrintTest, TheDialogListsTheTwelvePapersWithA4Chosen)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        TPrintForm form(Printer.get());
        QStringList names;
        for (int i = 0; i < form.PaperBox()->count(); ++i)
            names << form.PaperBox()->itemText(i);
        // The order counts as well as the names, since the choices below are made by index.
        EXPECT_EQ(names,
                  (QStringList{"A3", "A4", "A5", "A6", "Statement", "Letter", "Legal", "EVN_B5", "ENV_C5", "ENV_10",
                               "ENV_DL", "ENV_Monarch"}));
        EXPECT_EQ(form.PaperBox()->currentText(), QStringLiteral("A4"));
        // Each entry carries its paper code as item data; 11 is the last of the twelve, the
        // Monarch envelope with code 37.
        EXPECT_EQ(form.PaperBox()->itemData(11).toInt(), 37);
        EXPECT_EQ(Printer->PrintOption()->PrintPaperSize()->FName, QStringLiteral("A4"));
        EXPECT_EQ(form.PrinterBox()->itemText(form.PrinterBox()->count() - 1), QStringLiteral("PDF 文件"));
        EXPECT_EQ(form.PrinterBox()->currentText(), QStringLiteral("PDF 文件"));

        // The choice takes effect at once, without OK: it reaches the option and, through it, the
        // page layout of the QPrinter.
        form.PaperBox()->setCurrentIndex(11);
        EXPECT_EQ(Printer->PrintOption()->PrintPaperSize()->FPaperSize, 37);
        EXPECT_EQ(Printer->Printer()->pageLayout().pageSize().id(), QPageSize::EnvelopeMonarch);
    }

    TEST_F(PrintTest, MarginsAndCopiesKeepWhatCannotBeUsed)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        TPrintForm form(Printer.get());
        // The fields are typed into as a user would, and a widget that is not shown cannot hold
        // the keyboard focus.
        form.show();
        // Takes the common base class, so it serves the margin fields with decimals and the
        // whole-number copies field alike.
        const auto typeInto = [](QAbstractSpinBox* AEdit, const QString& AText) {
            auto* line = AEdit->findChild<QLineEdit*>();
            line->setFocus();
            line->selectAll();
            QTest::keyClicks(line, AText);
            // Leaving the field: what the box makes of the text, then the end of the edit.
            AEdit->interpretText();
            // The focus never really leaves the field here, so the signal that the form listens to
            // is raised by hand.
            QMetaObject::invokeMethod(AEdit, "editingFinished");
        };
        // One text is a number outside the allowed range, the other no number at all. In both
        // cases the option keeps 1.0 and the field shows that value again, so the two do not drift
        // apart.
        for (const QString& text : {QStringLiteral("0"), QStringLiteral("abc")}) {
            SCOPED_TRACE(text.toStdString());
            typeInto(form.MarginLeftEdit(), text);
            EXPECT_FLOAT_EQ(Printer->PrintOption()->MarginLeft(), 1.0f);
            EXPECT_EQ(form.MarginLeftEdit()->text(), QStringLiteral("1.0"));
        }
        typeInto(form.MarginLeftEdit(), QStringLiteral("2.5"));
        EXPECT_FLOAT_EQ(Printer->PrintOption()->MarginLeft(), 2.5f);
        EXPECT_EQ(form.MarginLeftEdit()->text(), QStringLiteral("2.5"));
        EXPECT_EQ(form.MarginLeftEdit()->maximum(), 10.0);
        EXPECT_EQ(form.MarginLeftEdit()->singleStep(), 0.1);

        // Zero copies fall back to 1 in the option and in the field, the same limit that
        // TPrintOption keeps by itself.
        typeInto(form.CopiesEdit(), QStringLiteral("0"));
        EXPECT_EQ(Printer->PrintOption()->Copies(), 1);
        EXPECT_EQ(form.CopiesEdit()->text(), QStringLiteral("1"));
        typeInto(form.CopiesEdit(), QStringLiteral("3"));
        EXPECT_EQ(Printer->PrintOption()->Copies(), 3);
    }

    TEST_F(PrintTest, AutoRotateDisablesTheOrientationButtonsAndGivesThemBackWithTheImagesOrientation)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        // The open page is 1200 x 800: a landscape image.
        Show(QStringLiteral("Green"));
        TPrintForm form(Printer.get());
        // While auto rotation is on the orientation is not the user's to choose, so both buttons
        // are disabled and neither is checked.
        EXPECT_TRUE(form.AutoRotateBox()->isChecked());
        EXPECT_FALSE(form.PortraitButton()->isEnabled());
        EXPECT_FALSE(form.LandscapeButton()->isEnabled());
        EXPECT_FALSE(form.PortraitButton()->isChecked());
        EXPECT_FALSE(form.LandscapeButton()->isChecked());

        // Switching it off picks a starting value from the open page: 1200 x 800 is landscape, the
        // same answer GetOrientationByBitmap gives for that size at scale 1. The option has to
        // follow the button.
        form.AutoRotateBox()->setChecked(false);
        EXPECT_FALSE(Printer->PrintOption()->AutoRotate());
        EXPECT_TRUE(form.PortraitButton()->isEnabled());
        EXPECT_TRUE(form.LandscapeButton()->isEnabled());
        EXPECT_TRUE(form.LandscapeButton()->isChecked());
        EXPECT_FALSE(form.PortraitButton()->isChecked());
        EXPECT_EQ(Printer->PrintOption()->Orientation(), 1);

        // From here on the user's choice counts, even though it goes against the shape of the
        // image.
        form.PortraitButton()->click();
        EXPECT_EQ(Printer->PrintOption()->Orientation(), 0);
        EXPECT_TRUE(form.PortraitButton()->isChecked());
        EXPECT_FALSE(form.LandscapeButton()->isChecked());

        // Both buttons have to lose their mark again, including the one the user has just pressed.
        form.AutoRotateBox()->setChecked(true);
        EXPECT_TRUE(Printer->PrintOption()->AutoRotate());
        EXPECT_FALSE(form.PortraitButton()->isEnabled());
        EXPECT_FALSE(form.PortraitButton()->isChecked());
        EXPECT_FALSE(form.LandscapeButton()->isChecked());
    }

    TEST_F(PrintTest, TheScopeCountsThePagesAndOkWaitsForTheRunningJob)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        // Set before the dialog is built, because the form takes its first scope from the
        // printer's option.
        Printer->SetPrintType(PtCurrentPage);
        TPrintForm form(Printer.get());
        EXPECT_TRUE(form.CurrentPageButton()->isChecked());
        EXPECT_EQ(form.PageCountLabel()->text(), QStringLiteral("共1个页面"));
        // The preview holds the page's snapshot in its own size; the enlargement for paper belongs
        // to the preview's ImageRect.
        EXPECT_EQ(form.Preview()->Image().size(), QSize(300, 500));
        form.ProjectButton()->click();
        EXPECT_EQ(Printer->PrintOption()->PrintType(), PtProject);
        EXPECT_EQ(form.PageCountLabel()->text(), QStringLiteral("共3个页面"));

        form.show();
        // The job is only pretended. OK must then explain itself and leave the dialog open, so
        // that the user's settings are not lost.
        TVantPrinter::SetPrinting(true);
        QStringList told;
        {
            // Limited to the first click: the second one is expected to close the dialog without
            // an alert.
            TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
                told << ARequest.Text;
                return TAlertAnswer{mrOk, {}, {}};
            });
            form.ButtonOK()->click();
        }
        EXPECT_EQ(told, QStringList{QStringLiteral("当前正在打印，请等待打印完成后再试。")});
        EXPECT_TRUE(form.isVisible());
        TVantPrinter::SetPrinting(false);
        form.ButtonOK()->click();
        EXPECT_FALSE(form.isVisible());
        // ButtonOK closes the form with mrOk, which tells an accepted dialog from a cancelled one.
        EXPECT_EQ(form.result(), int(mrOk));
    }

    // -----------------------------------------------------------------------------------
    // The sheet preview

    TEST_F(PrintTest, ThePreviewShowsAnA4SheetWithItsMarginsInTheSquare)
    {
        // No worker is needed, as the preview only asks the printer for its paper, margins and
        // placement.
        TVantPrinter printer(nullptr);
        TPrintPreview preview;
        preview.resize(400, 400);
        preview.SetPrinter(&printer);
        QImage picture(400, 400, QImage::Format_ARGB32);
        // Render paints over a cleared picture, so the colours read below come from the preview
        // and not from old memory.
        picture.fill(Qt::transparent);
        preview.render(&picture);

        // A4 at 600 dpi: 4961 x 7016 of the 10000 units, 198 x 281 pixels.
        const QRectF sheet = preview.SheetRect();
        // The 10000 units span the 400 pixels, so one unit is 0.04 pixels: 4961 becomes 198.4 and
        // 7016 becomes 280.6. The rectangle is one unit shorter than the paper on each axis.
        EXPECT_NEAR(sheet.width(), 4961 - 1, 1);
        EXPECT_NEAR(sheet.height(), 7016 - 1, 1);
        // 1 cm at 600 dpi is 600 / 2.54 = 236.2, used as 236 units.
        EXPECT_NEAR(preview.MarginRect().left() - sheet.left(), 236, 0.01);

        const auto at = [&picture](int AX, int AY) { return picture.pixel(AX, AY); };
        EXPECT_EQ(at(200, 1), 0xFFB9B9B9u) << "the edge";
        EXPECT_EQ(at(0, 200), 0xFFB9B9B9u);
        EXPECT_EQ(at(20, 20), 0xFFE5E5E5u) << "the square";
        // The sheet: x 101 .. 299, y 60 .. 340.
        EXPECT_EQ(at(200, 200), 0xFFFFFFFFu) << "the sheet";
        // -1 stands for not found. If the outline were missing, the differences below would be 0
        // and the checks would fail.
        int left = -1, right = -1, top = -1, bottom = -1;
        // Walks along the middle row and keeps the first and the last pixel in the outline's
        // colour, which are the sheet's left and right edges. The column below does the same for
        // top and bottom.
        for (int x = 0; x < 400; ++x)
            if (at(x, 200) == 0xFF494949u) {
                if (left < 0)
                    left = x;
                right = x;
            }
        for (int y = 0; y < 400; ++y)
            if (at(200, y) == 0xFF494949u) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        EXPECT_NEAR(right - left, 198, 2);
        EXPECT_NEAR(bottom - top, 281, 2);
        EXPECT_NEAR((left + right) / 2.0, 200, 1);
        EXPECT_NEAR((top + bottom) / 2.0, 200, 1);
        // The dashed margin line about 9 pixels inside the sheet: grey dashes on the line,
        // white on either side of it.
        int dashes = 0;
        // 236 units are 9.4 pixels, so the line may fall on either neighbouring column and three
        // are looked at. The 20 pixels left out at both ends keep the horizontal margin lines,
        // also about 9 pixels in, out of the count.
        for (int y = top + 20; y < bottom - 20; ++y)
            if (at(left + 9, y) == 0xFFB9B9B9u || at(left + 10, y) == 0xFFB9B9B9u || at(left + 8, y) == 0xFFB9B9B9u)
                ++dashes;
        EXPECT_GT(dashes, 40);
        // About 241 rows are looked at. A solid line would fill them all, so at least some 20 of
        // them have to be gaps.
        EXPECT_LT(dashes, bottom - top - 40 - 20) << "a dashed line, not a solid one";
        EXPECT_EQ(at(left + 4, 200), 0xFFFFFFFFu);
        EXPECT_EQ(at(left + 14, 200), 0xFFFFFFFFu);

        // A small image is enlarged as on paper: 6.25 at 1200 dpi is 3.125 at 600.
        preview.SetImage(QImage(300, 500, QImage::Format_ARGB32));
        const QRectF image = preview.ImageRect();
        // 300 x 3.125 is 937.5 and 500 x 3.125 is 1562.5 units; the image is centred on the sheet
        // because that is the option's default.
        EXPECT_NEAR(image.width(), 937.5, 0.01);
        EXPECT_NEAR(image.height(), 1562.5, 0.01);
        EXPECT_NEAR(image.center().x(), sheet.center().x(), 0.01);
        EXPECT_NEAR(image.center().y(), sheet.center().y(), 0.01);
    }

    TEST_F(PrintTest, ALandscapeSheetLiesInThePreviewAndTheImageStaysInItsMargins)
    {
        TVantPrinter printer(nullptr);
        // The preview takes the sheet's direction from the option, so A4 comes out with its two
        // sides exchanged.
        printer.PrintOption()->SetOrientation(1);
        printer.PrintOption()->SetPositionCenter(false);
        TPrintPreview preview;
        preview.resize(400, 400);
        preview.SetPrinter(&printer);
        // At the 3.125 of a small image this one would be 9375 units wide, more than the roughly
        // 6543 between the margins, so it has to be scaled down to fit.
        preview.SetImage(QImage(3000, 2000, QImage::Format_ARGB32));
        const QRectF sheet = preview.SheetRect();
        EXPECT_NEAR(sheet.width(), 7016 - 1, 1);
        EXPECT_NEAR(sheet.height(), 4961 - 1, 1);
        const QRectF margin = preview.MarginRect();
        const QRectF image = preview.ImageRect();
        // With centring off the image begins exactly at the margin's corner, just as the printed
        // sheet does.
        EXPECT_EQ(image.topLeft(), margin.topLeft());
        EXPECT_TRUE(margin.contains(image));
        // As wide as the margins allow, in the image's proportions.
        EXPECT_NEAR(image.width(), margin.width(), 0.01);
        EXPECT_NEAR(image.width() / image.height(), 1.5, 0.001);
    }

    TEST_F(PrintTest, TheDialogAsTheUserSeesIt)
    {
        OpenFixture(QStringLiteral("colours.vx"));
        Printer->SetPrintType(PtCurrentPage);
        TPrintForm form(Printer.get());
        // The picture is taken of the whole form, so positions in the preview have to be mapped to
        // the form before a pixel is read.
        const QImage picture = GrabWindow(&form);
        // The red page stands centred on the preview's sheet.
        const QRectF image = form.Preview()->ImageRect();
        // Without an image the pixel below would be plain sheet, and the colour check would not
        // say why it failed.
        ASSERT_FALSE(image.isEmpty());
        const QPoint centre =
            form.Preview()->mapTo(&form, QPoint(form.Preview()->width() / 2, form.Preview()->height() / 2));
        EXPECT_TRUE(NearColour(picture.pixel(centre), PrintRed));
        // SaveGalleryPicture answers with a text, and an empty one is what counts as success here.
        EXPECT_EQ(SaveGalleryPicture(picture, QStringLiteral("print-dialog")), QString());
    }

} // namespace
} // namespace vantplex::test
