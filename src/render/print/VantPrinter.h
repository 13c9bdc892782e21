#pragma once
// Printing page snapshots: the page open in the editor or every page of the project, one
// page per sheet, scaled into the margins of the chosen paper. The snapshots come from the
// snapshot cache, so a page printed or exported before with the same settings is not
// rendered again.
//
// The printers offered are the system's (QPrinterInfo, the default one first chosen) and
// always one more, PdfPrinterName: Qt's PDF output into a file asked for with a save
// dialog, so that a machine without printers still prints. The printer works on the full
// page with zero layout margins: the option's margins are the only ones. A job prints at
// 1200 dpi; copies repeat the walk (1, 2, 3, 1, 2, 3) rather than asking the driver.
//
// A job runs on the UI thread, modally, under the full-window progress overlay, with the
// application busy (asExporting) as during an export. Whatever happens, the status goes
// back, the overlay closes and the page open before is shown again; a finished job saves
// the cache index. ShowPrintForm tells the user of failures: a system printer Qt reports invalid
// means that the print service is not running; anything else is reported (module "print")
// and shown as a failure.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "editor/VantPageWorker.h"
#include "foundation/core/VantException.h"
#include "render/print/PrintOption.h"

class QPainter;
class QPrinter;
class QWidget;
class TFullScreenAlertWindow;
class TProjectManager;
class TVantPage;
class TVantPageItem;

// The system printer cannot be used: the print service is not running.
VANT_DECLARE_EXCEPTION(EPrintServiceError, TVantException)

class TVantPrinter : public QObject {
    Q_OBJECT
public:
    static inline const QString PdfPrinterName = QStringLiteral("PDF 文件");
    // The resolution a job prints at, in dots per inch.
    static constexpr int PrintDpi = 1200;
    // The largest factor a snapshot is enlarged by at PrintDpi.
    static constexpr double MaxPrintScale = 6.25;

    // The page worker is not owned; the printer starts with the default system printer
    // (the PDF output without one) and the paper "A4".
    explicit TVantPrinter(TVantPageWorker* APageWorker);
    ~TVantPrinter() override;

    // Set by the caller: the page items of the job (not owned).
    QList<TVantPageItem*> FContents;

    TPrintOption* PrintOption() const { return FPrintOption.get(); }
    void SetPrintType(TPrintType AValue);

    // The dialog, then the job; failures end in a message box.
    void ShowPrintForm();
    // The job. Raises on failure (after aborting the document).
    void DoPrint();
    // One page onto a new sheet (the first sheet of the job is the one begun).
    void PrintPage(TVantPage* APage);
    // Whether this process is printing.
    static bool IsPrinting();
    // 1 (landscape) when the bitmap is wider than AScale × 1000 pixels and less high than
    // wide, else 0 (portrait; also for a null bitmap).
    static int GetOrientationByBitmap(const QImage& ABitmap, float AScale);

    // The system printers' names, then PdfPrinterName. Raises when the list cannot be read.
    static QStringList PrinterNames();
    QString ActivePrinterName() const;
    // A system printer by name, or the PDF output.
    void SetActivePrinter(const QString& AName);
    bool IsPdfPrinter() const;
    // The chosen system printer is one Qt can print on.
    bool IsSystemPrinterValid() const;
    // The file the PDF output writes.
    void SetPdfFileName(const QString& AFileName);
    // The option's paper and sheet orientation applied to the printer.
    void ApplyPaper();
    QPrinter* Printer() const { return FPrinter.get(); }

    TVantPageWorker* PageWorker() const;
    // The project whose pages are printed.
    TProjectManager* ProjectManager() const;
    // The name of the project of the page open in the editor; empty without one.
    QString ProjectName() const;
    // The pages of the job's kind: the project's pages or 1. Raises "not support!" for
    // PtMultiPage.
    int CountPages() const;

    int PageNumber() const { return FPageNumber; }
    int TotalPageNumbers() const { return FTotalPageNumbers; }
    int CurrentNumber() const { return FCurrentNumber; }
    // The margin rectangle of the running job, in printer pixels.
    QRect MarginRect() const { return FMarginRect; }
    TFullScreenAlertWindow* FullScreenAlert() const { return FFullScreenAlert; }

    // The file the PDF output writes to (empty: cancelled), asked with ASuggested (the
    // project's name with ".pdf") as the proposed name. Tests replace it.
    static std::function<QString(QWidget* AParent, const QString& ASuggested)>& PdfFileNameHook();
    // The proposed name of the PDF file: the project's name (cleaned for a file name), else
    // "打印", with ".pdf", cut to a name the file system takes in the home folder (where the
    // file dialog opens).
    QString SuggestedPdfFileName() const;
    // The notice at the end of a job printed into a PDF file.
    static QString PdfDoneNotice(const QString& AFileName);
    // Lets the overlay repaint between pages. Tests replace it to look at the job.
    static std::function<void()>& ProcessMessagesHook();
    // Reports a failure; called inside the handler. Tests replace it to count reports.
    static std::function<void(const QString& AModule)>& SubmitHook();
    // The busy flag itself (the job sets and clears it; tests set it).
    static void SetPrinting(bool AValue);

private:
    void ProcessMessages();
    void PrintItems(const QList<TVantPageItem*>& AItems);
    void ShowProgress();
    void CloseProgress();
    // The page open before the job is shown again, with its selection, zoom and scroll.
    void RestorePage(TVantPage* APage, const TVantPageWorker::TPageView& AView);
    // What the user is told of a job that failed with AReason: the page it stopped on and,
    // for the PDF output, the file and why it could not be written.
    QString FailureText(const QString& AReason) const;

    std::unique_ptr<TPrintOption> FPrintOption;
    std::unique_ptr<QPrinter> FPrinter;
    QPointer<QObject> FPageWorker;
    int FPageNumber = 0;
    int FTotalPageNumbers = 0;
    int FCurrentNumber = 0;
    TFullScreenAlertWindow* FFullScreenAlert = nullptr;
    QPainter* FPainter = nullptr;
    QRect FMarginRect;
    QString FPdfFileName;
    QString FActivePrinterName;
    // The title of the page being printed when the job stopped.
    QString FFailedPage;
};
