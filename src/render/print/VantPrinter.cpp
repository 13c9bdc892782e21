/*
 * Carries a print job from the dialog to paper or a PDF file. ShowPrintForm lets the form write
 * the choices into the option, asks for a file name if the PDF entry is active, and turns
 * DoPrint's exceptions into messages. DoPrint sets up the QPrinter, then sends pages through
 * PrintItems and PrintPage, which scales a cached snapshot of the page onto a sheet of its own.
 * FPainter, FMarginRect and the page counters pass from DoPrint to PrintPage and hold only during
 * a job. A flag for the whole process keeps the dialog from starting a second job.
 */
#include "render/print/VantPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTransform>
#include <algorithm>
#include <new>
#include <stdexcept>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/FileNames.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "project/manager/ProjectManager.h"
#include "render/VantCache.h"
#include "render/VantCacheAdapter.h"
#include "render/print/FormPrint.h"

namespace {

bool GPrinting = false;

const QString KPromptTitle = QStringLiteral("提示");

// Clears the busy flag however the job ends.
struct TPrintingScope {
    TPrintingScope() { TVantPrinter::SetPrinting(true); }
    ~TPrintingScope() { TVantPrinter::SetPrinting(false); }
    TPrintingScope(const TPrintingScope&) = delete;
    TPrintingScope& operator=(const TPrintingScope&) = delete;
};

// The application is busy as during an export while the job runs: the window cannot be
// closed, nor the project closed or replaced under the job. A status another road holds
// is left alone.
class TBusyStatusScope {
public:
    TBusyStatusScope()
    {
        TVantAppStatusManager* status = GetAppStatusManager();
        if (status->AppStatus() != asNormal)
            return;
        status->SetAppStatus(asExporting);
        // Read back instead of assumed, so that the destructor gives the status back only if the
        // change took effect.
        FHeld = status->AppStatus() == asExporting;
    }
    ~TBusyStatusScope()
    {
        if (FHeld)
            GetAppStatusManager()->RestoreAppStatus(asExporting);
    }
    TBusyStatusScope(const TBusyStatusScope&) = delete;
    TBusyStatusScope& operator=(const TBusyStatusScope&) = delete;

private:
    bool FHeld = false;
};

[[noreturn]] void RaisePrintError()
{
    throw TVantException(QStringLiteral("print error"));
}

} // namespace

TVantPrinter::TVantPrinter(TVantPageWorker* APageWorker)
    : FPrintOption(std::make_unique<TPrintOption>()), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FPageWorker(APageWorker)
{
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    // Without a default system printer the PDF entry is active. The call runs ApplyPaper before
    // the option has a paper, which falls back to A4 there.
    SetActivePrinter(defaultPrinter.isEmpty() ? PdfPrinterName : defaultPrinter);
    FPrintOption->SetPrintPaperSize(FindPrintPaperSize(DefaultPrintPaperName));
    ApplyPaper();
}

TVantPrinter::~TVantPrinter()
{
    CloseProgress();
}

void TVantPrinter::SetPrintType(TPrintType AValue)
{
    FPrintOption->SetPrintType(AValue);
}

std::function<QString(QWidget*, const QString&)>& TVantPrinter::PdfFileNameHook()
{
    // Callers get a reference to this static function, so assigning to it replaces the file dialog
    // for the whole process. An empty name stands for a cancelled choice.
    static std::function<QString(QWidget*, const QString&)> hook = [](QWidget* AParent, const QString& ASuggested) {
        QString name = QFileDialog::getSaveFileName(AParent, QStringLiteral("打印到 PDF 文件"),
                                                    QDir::homePath() + QLatin1Char('/') + ASuggested,
                                                    QStringLiteral("PDF 文件 (*.pdf)"));
        if (!name.isEmpty() && QFileInfo(name).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
            name += QStringLiteral(".pdf");
        return name;
    };
    return hook;
}

QString TVantPrinter::ProjectName() const
{
    const TVantPageWorker* worker = PageWorker();
    const TVantPage* page = worker ? worker->CurrentPage() : nullptr;
    const auto* manager = page ? dynamic_cast<const TProjectManager*>(page->Manager()) : nullptr;
    return manager ? manager->GetName() : QString();
}

QString TVantPrinter::SuggestedPdfFileName() const
{
    const QString name = VerifyFileName(ProjectName()).trimmed();
    // A name the file system takes in the folder the file dialog opens in.
    const QString fitted =
        FitFileNameInFolder(QDir::homePath(), name.isEmpty() ? QStringLiteral("打印") : name, QStringLiteral(".pdf"));
    return fitted.isEmpty() ? QStringLiteral("打印.pdf") : fitted;
}

QString TVantPrinter::PdfDoneNotice(const QString& AFileName)
{
    return QStringLiteral("已打印到 PDF 文件：\n%1").arg(QDir::toNativeSeparators(AFileName));
}

std::function<void()>& TVantPrinter::ProcessMessagesHook()
{
    // The overlay repaints; what the user does waits for the end of the job.
    static std::function<void()> hook = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return hook;
}

std::function<void(const QString&)>& TVantPrinter::SubmitHook()
{
    static std::function<void(const QString&)> hook = [](const QString& AModule) { TVantLogger::Submit(AModule); };
    return hook;
}

void TVantPrinter::SetPrinting(bool AValue)
{
    GPrinting = AValue;
}

bool TVantPrinter::IsPrinting()
{
    return GPrinting;
}

int TVantPrinter::GetOrientationByBitmap(const QImage& ABitmap, float AScale)
{
    if (ABitmap.isNull())
        return 0;
    // Landscape needs both more than 1000 * AScale pixels of width and a height below the width.
    // At scale 1, 1200 by 800 gives 1, but 900 by 600 and 1200 by 1200 give 0.
    return ABitmap.width() > AScale * 1000.0f && ABitmap.height() < ABitmap.width() ? 1 : 0;
}

QStringList TVantPrinter::PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The PDF entry is known by its name alone, so a system printer of that name is removed; the
    // entry then stands once, at the end.
    names.removeAll(PdfPrinterName);
    names << PdfPrinterName;
    return names;
}

QString TVantPrinter::ActivePrinterName() const
{
    return FActivePrinterName;
}

bool TVantPrinter::IsPdfPrinter() const
{
    return FActivePrinterName == PdfPrinterName;
}

bool TVantPrinter::IsSystemPrinterValid() const
{
    // The name is compared as well: a QPrinter that did not take the wanted name may still be
    // valid for another printer.
    return !IsPdfPrinter() && FPrinter->outputFormat() == QPrinter::NativeFormat && FPrinter->isValid() &&
        FPrinter->printerName() == FActivePrinterName;
}

void TVantPrinter::SetActivePrinter(const QString& AName)
{
    // First, because IsPdfPrinter reads it.
    FActivePrinterName = AName;
    if (IsPdfPrinter()) {
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        FPrinter->setOutputFileName(FPdfFileName);
    } else {
        // A name Qt does not know leaves the printer without a system printer: the job
        // then reports the print service.
        FPrinter->setOutputFileName(QString());
        FPrinter->setOutputFormat(QPrinter::NativeFormat);
        FPrinter->setPrinterName(AName);
    }
    // A different printer can bring its own page layout, so paper, margins and orientation are set
    // again.
    ApplyPaper();
}

void TVantPrinter::SetPdfFileName(const QString& AFileName)
{
    FPdfFileName = AFileName;
    // Giving QPrinter a file name makes it print to a file, so with a system printer active the
    // name is only kept until SetActivePrinter chooses the PDF entry.
    if (IsPdfPrinter())
        FPrinter->setOutputFileName(AFileName);
}

void TVantPrinter::ApplyPaper()
{
    const TPrintPaperSize* paper = FPrintOption->PrintPaperSize();
    if (!paper)
        paper = FindPrintPaperSize(DefaultPrintPaperName);
    // Full-page mode comes before the margins: in it the layout accepts zero margins below the
    // device's minimum, and coordinates start at the sheet's corner. The user's margins enter only
    // through FMarginRect.
    FPrinter->setFullPage(true);
    FPrinter->setPageSize(paper->PageSize());
    FPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    FPrinter->setPageOrientation(FPrintOption->Orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

TVantPageWorker* TVantPrinter::PageWorker() const
{
    return qobject_cast<TVantPageWorker*>(FPageWorker.data());
}

TProjectManager* TVantPrinter::ProjectManager() const
{
    if (TVantPageWorker* worker = PageWorker())
        if (TVantPage* page = worker->CurrentPage())
            if (auto* manager = dynamic_cast<TProjectManager*>(page->Manager()))
                return manager;
    if (auto* adapter = dynamic_cast<TVantCacheAdapter*>(GetVantCacheManager()->CacheAdapter))
        return adapter->ProjectManager();
    return nullptr;
}

int TVantPrinter::CountPages() const
{
    switch (FPrintOption->PrintType()) {
    case PtProject: {
        TProjectManager* manager = ProjectManager();
        TVantPageItem* main = manager ? manager->GetMainModule() : nullptr;
        return main ? main->GetAllChildPageCount() : 0;
    }
    case PtCurrentPage:
        return 1;
    case PtMultiPage:
        break;
    }
    throw TVantException(QStringLiteral("not support!"));
}

void TVantPrinter::ProcessMessages()
{
    if (const std::function<void()>& hook = ProcessMessagesHook())
        hook();
}

void TVantPrinter::ShowProgress()
{
    if (FFullScreenAlert)
        return;
    FFullScreenAlert = new TFullScreenAlertWindow(GetApplicationMainForm());
    FFullScreenAlert->SetCanCancel(false);
    FFullScreenAlert->SetPrompt(QStringLiteral("正在准备打印..."), QString());
}

void TVantPrinter::CloseProgress()
{
    if (!FFullScreenAlert)
        return;
    QWidget* main = FFullScreenAlert->parentWidget();
    delete FFullScreenAlert;
    // Cleared so that a second call, as from the destructor, returns early and ShowProgress can
    // make a new overlay.
    FFullScreenAlert = nullptr;
    if (main)
        main->repaint();
}

void TVantPrinter::RestorePage(TVantPage* APage, const TVantPageWorker::TPageView& AView)
{
    if (TVantPageWorker* worker = PageWorker())
        worker->ShowPageAgain(APage, AView);
}

void TVantPrinter::ShowPrintForm()
{
    if (IsPrinting()) {
        TAlert::Ok(QStringLiteral("当前正在打印，请等待打印完成后再试。"), KPromptTitle);
        return;
    }
    try {
        // The list is not used here; the call only finds out whether asking for printers throws.
        PrinterNames();
    } catch (...) {
        TAlert::Ok(QStringLiteral("未获取到打印机信息，请先检查是否连接打印机。"), KPromptTitle);
        return;
    }
    int result = mrNone;
    {
        TPrintForm form(this, GetApplicationMainForm());
        result = form.exec();
    }
    if (result != mrOk)
        return;
    const bool pdf = IsPdfPrinter();
    if (pdf) {
        const std::function<QString(QWidget*, const QString&)>& ask = PdfFileNameHook();
        const QString fileName = ask ? ask(GetApplicationMainForm(), SuggestedPdfFileName()) : QString();
        if (fileName.isEmpty())
            return;
        SetPdfFileName(fileName);
    }
    // A page left from an earlier failed job would otherwise be named in FailureText.
    FFailedPage.clear();
    // The user is told why in words of the program: what an exception says (a library's
    // or our own internal text) goes to the error report only.
    QString reason;
    bool failed = true;
    try {
        DoPrint();
        failed = false;
    } catch (const EPrintServiceError&) {
        // Returns at once, so an unavailable printer is not passed to SubmitHook as an error.
        TAlert::Ok(QStringLiteral("请先开启打印服务后，再进行打印操作！"), KPromptTitle);
        return;
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("内存不足");
    } catch (...) {
    }
    if (!failed) {
        // A file on disk is the result: the user is told where it is.
        if (pdf)
            TAlert::Ok(PdfDoneNotice(FPdfFileName), KPromptTitle);
        return;
    }
    if (const std::function<void(const QString&)>& submit = SubmitHook())
        submit(QStringLiteral("print"));
    TAlert::Ok(FailureText(reason), KPromptTitle);
}

QString TVantPrinter::FailureText(const QString& AReason) const
{
    // FFailedPage is the page PrintPage began last and is empty if none was begun. For a page 首页
    // on a system printer, with no reason given, the text is 打印失败（页面“首页”）：打印机未能完成打印。
    QString text = QStringLiteral("打印失败");
    if (!FFailedPage.isEmpty())
        text += QStringLiteral("（页面“%1”）").arg(FFailedPage);
    // Into a PDF file: the file was not written, and it is named with the reason.
    if (IsPdfPrinter() && !FPdfFileName.isEmpty())
        return text +
            QStringLiteral("：无法写入“%1”：%2。")
                .arg(QDir::toNativeSeparators(FPdfFileName), FileWriteFailureReason(FPdfFileName, AReason));
    return text + QStringLiteral("：") + (AReason.isEmpty() ? QStringLiteral("打印机未能完成打印") : AReason) +
        QStringLiteral("。");
}

void TVantPrinter::DoPrint()
{
    ApplyPaper();
    // Replaces the orientation ApplyPaper has just set. With auto-rotate the sheet stays portrait
    // for the whole job and PrintPage turns wide snapshots itself, so wide and tall pages can
    // share one job.
    FPrinter->setPageOrientation(FPrintOption->AutoRotate() || FPrintOption->Orientation() == 0
                                     ? QPageLayout::Portrait
                                     : QPageLayout::Landscape);
    // The loop below prints the copies itself; with 3 passed on to the driver as well, 9 sets
    // would come out.
    FPrinter->setCopyCount(1);
    // Both tests, and CountPages with its exception for PtMultiPage, come before the scopes and
    // the overlay, so a throw here leaves nothing to undo.
    if (!IsPdfPrinter() && !IsSystemPrinterValid())
        throw EPrintServiceError(QStringLiteral("print service"));
    if (IsPdfPrinter() && FPrinter->outputFileName().isEmpty())
        RaisePrintError();

    FPageNumber = 0;
    FCurrentNumber = 0;
    FTotalPageNumbers = CountPages() * FPrintOption->Copies();
    TVantPageWorker* worker = PageWorker();
    TVantPage* before = worker ? worker->CurrentPage() : nullptr;
    const TVantPageWorker::TPageView view = worker ? worker->CurrentView() : TVantPageWorker::TPageView();
    TBusyStatusScope busy;
    TPrintingScope printing;
    ShowProgress();
    ProcessMessages();

    QPainter painter;
    try {
        // The document's title (a PDF's Title, a printer's job name): the project's name.
        FPrinter->setDocName(ProjectName());
        // QPrinter takes a resolution only before painting begins, and may settle on another than
        // the one asked for, so the sizes below use the one it reports.
        FPrinter->setResolution(PrintDpi);
        const double d = FPrinter->resolution() / 2.54;
        const QRect page = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
        // Pixels per centimetre times the margin: if the printer reports 300 dpi, d is about
        // 118.11, and on a sheet 2480 wide margins of 1 cm put left at 118 and right at 2362. The
        // max calls below keep the size from going negative when margins overlap.
        const int left = RoundHalfEven(d * FPrintOption->MarginLeft());
        const int top = RoundHalfEven(d * FPrintOption->MarginTop());
        const int right = RoundHalfEven(page.width() - d * FPrintOption->MarginRight());
        const int bottom = RoundHalfEven(page.height() - d * FPrintOption->MarginBottom());
        FMarginRect = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));

        if (!painter.begin(FPrinter.get()))
            RaisePrintError();
        FPainter = &painter;
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));

        // The whole set is repeated for each copy, so copies come out collated. FPageNumber runs
        // on, and only the first sheet of the job goes without newPage.
        for (int copy = 0; copy < FPrintOption->Copies(); ++copy) {
            if (FPrintOption->PrintType() == PtProject) {
                TProjectManager* manager = ProjectManager();
                if (TVantPageItem* main = manager ? manager->GetMainModule() : nullptr)
                    PrintItems(main->Items());
            } else if (before) {
                PrintPage(before);
            }
        }
        GetVantCacheManager()->Save();
        FPainter = nullptr;
        // Output is completed when painting ends, so false here fails the job even after the last
        // page was drawn.
        if (!painter.end())
            RaisePrintError();
    } catch (...) {
        FPageNumber = 0;
        FCurrentNumber = 0;
        FPainter = nullptr;
        if (painter.isActive()) {
            // An active painter means the job was begun; abort drops it before the painter ends.
            // After a failed begin there is nothing to abort.
            FPrinter->abort();
            painter.end();
        }
        CloseProgress();
        RestorePage(before, view);
        throw;
    }
    CloseProgress();
    RestorePage(before, view);
}

void TVantPrinter::PrintItems(const QList<TVantPageItem*>& AItems)
{
    // A copy: the walk lets the UI repaint, and the tree may not change under it.
    const QList<TVantPageItem*> items = AItems;
    for (TVantPageItem* item : items) {
        if (item->IsPage())
            PrintPage(static_cast<TVantPage*>(item));
        // Depth first, an item's own page before those below it; an item that is no page still has
        // its children printed.
        PrintItems(item->Items());
    }
}

void TVantPrinter::PrintPage(TVantPage* APage)
{
    if (!FPainter)
        RaisePrintError();
    ++FCurrentNumber;
    // Set before the snapshot is taken, so a failure anywhere in this page is reported under its
    // title.
    FFailedPage = APage ? APage->GetTitle() : QString();
    if (FFullScreenAlert)
        FFullScreenAlert->SetPrompt(QStringLiteral("共：%1页").arg(FTotalPageNumbers),
                                    QStringLiteral("当前正在打印第%1页面...").arg(FCurrentNumber));
    ProcessMessages();

    QImage bitmap;
    if (APage) {
        TVantPageCacheQueryParameter query(APage);
        query.Transparent = false;
        query.OnlyContent = false;
        query.IncludeComment = true;
        query.IncludeOverBoundsCom = true;
        query.IncludeOverBoundsCommentCom = true;
        query.Scale = 1.0f;
        query.IncludeBorder = false;
        query.IncludeComData = false;
        if (const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true))
            bitmap = entry->GetSnapBitmap();
    }
    // begin already opened the first sheet, so newPage comes only before later ones. FPageNumber
    // counts finished sheets, unlike FCurrentNumber, which was raised on entry.
    const bool firstSheet = FPageNumber == 0;
    if (bitmap.isNull()) {
        // The page keeps its sheet, left empty.
        if (!firstSheet && !FPrinter->newPage())
            RaisePrintError();
        ++FPageNumber;
        return;
    }
    bitmap.setDevicePixelRatio(1);
    // The sheet is portrait here, so a 1200 by 800 snapshot is turned to 800 by 1200 to use its
    // length.
    if (FPrintOption->AutoRotate() && GetOrientationByBitmap(bitmap, 1.0f) == 1)
        bitmap = bitmap.transformed(QTransform().rotate(90));

    const QRect margin = FMarginRect;
    // The factor that fits both ways, capped by MaxPrintScale. A 1000 by 1200 snapshot in a margin
    // area of 2000 by 3000 has 2 and 2.5, so it gets 2 if the cap allows it.
    const double scale =
        std::min({double(margin.width()) / bitmap.width(), double(margin.height()) / bitmap.height(), MaxPrintScale});
    QRect target;
    if (FPrintOption->PositionCenter()) {
        // The rounded offset is taken off on both sides, so the gaps stay equal: in that example x
        // is 0 and y is (3000 - 2400) / 2 = 300, and the target is 2000 by 2400.
        const int x = RoundHalfEven((margin.width() - bitmap.width() * scale) / 2);
        const int y = RoundHalfEven((margin.height() - bitmap.height() * scale) / 2);
        target = QRect(margin.left() + x, margin.top() + y, margin.width() - 2 * x, margin.height() - 2 * y);
    } else {
        target = QRect(margin.left(), margin.top(), RoundHalfEven(bitmap.width() * scale),
                       RoundHalfEven(bitmap.height() * scale));
    }
    target = target.intersected(margin);

    if (!firstSheet && !FPrinter->newPage())
        RaisePrintError();
    FPainter->setOpacity(1.0);
    FPainter->drawImage(target, bitmap, bitmap.rect());
    if (!FPainter->isActive())
        RaisePrintError();
    ++FPageNumber;
}
