/*
 * Runs a print dialog whose controls write their choices straight into the option of a printer
 * object, with a small preview painted from that same option. A handler changes the option,
 * refreshes what depends on it and asks for a repaint; the preview then works out sheet, margins
 * and image in turn, and an empty rectangle ends the chain. FUpdating marks values written by
 * code, so that handlers do not take them for the user's. The printer has to outlive the form,
 * which holds raw pointers to it and its option.
 */
#include "render/print/FormPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controls/dialogs/Alert.h"
#include "controls/dialogs/DialogParts.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/Rounding.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/VantCache.h"
#include "render/print/VantPrinter.h"

namespace {

QColor PrintColor(TAlphaColor AColor)
{
    return QColor::fromRgba(AColor);
}

// A rectangle of the square in pixels of a control of that size.
QRectF UnitsToPixels(const QRectF& ARect, const QSizeF& ASize)
{
    // The axes scale apart, so a control that is not square stretches the drawing. At 340 by 340
    // pixels both factors are 0.034.
    const double sx = ASize.width() / TPrintPreview::Units;
    const double sy = ASize.height() / TPrintPreview::Units;
    return QRectF(ARect.left() * sx, ARect.top() * sy, ARect.width() * sx, ARect.height() * sy);
}

// On whole pixels, so that a one-pixel line stays one pixel.
QRectF AlignToPixels(const QRectF& ARect)
{
    // A one-pixel pen centred on a half coordinate covers exactly one row of pixels. Edges at
    // 85.68 and 254.32 become 86.5 and 253.5, so the outline takes pixels 86 to 253.
    return QRectF(QPointF(std::round(ARect.left()) + 0.5, std::round(ARect.top()) + 0.5),
                  QPointF(std::round(ARect.right()) - 0.5, std::round(ARect.bottom()) - 0.5));
}

QDoubleSpinBox* NewMarginEdit(QWidget* AOwner)
{
    auto* edit = new QDoubleSpinBox(AOwner);
    // "." only, whatever the user's locale.
    edit->setLocale(QLocale::c());
    edit->setDecimals(1);
    edit->setSingleStep(0.1);
    // 0 can be entered although the option takes only margins above 0; the option then keeps its
    // earlier margin, and MarginFinished writes that back into the field.
    edit->setRange(0.0, 10.0);
    edit->setValue(1.0);
    edit->setFixedWidth(80);
    return edit;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TPrintPreview

TPrintPreview::TPrintPreview(QWidget* AOwner) : QWidget(AOwner)
{
}

void TPrintPreview::SetPrinter(TVantPrinter* APrinter)
{
    FPrinter = APrinter;
    update();
}

void TPrintPreview::SetImage(const QImage& AImage)
{
    FImage = AImage;
    FImage.setDevicePixelRatio(1);
    update();
}

// Centres the paper in the square at 600 units to the inch. A4, 210 by 297 mm, is 4961 by 7016
// units and spans 2519.5 to 7480.5 across and 1492 to 8508 down, before the last half unit
// inwards. Without a printer the result is empty, which MarginRect and ImageRect rely on before
// they read FPrinter.
QRectF TPrintPreview::SheetRect() const
{
    if (!FPrinter)
        return QRectF();
    const TPrintOption* option = FPrinter->PrintOption();
    const TPrintPaperSize* paper = option->PrintPaperSize();
    if (!paper)
        paper = FindPrintPaperSize(DefaultPrintPaperName);
    // From the paper's own measure: Qt's pixel sizes go through whole points.
    const QSizeF millimetres = paper->PageSize().size(QPageSize::Millimeter);
    QSizeF size(RoundHalfEven(millimetres.width() / 25.4 * PreviewDpi),
                RoundHalfEven(millimetres.height() / 25.4 * PreviewDpi));
    // The orientation counts even with auto-rotate on, when the form has set it from the snapshot:
    // the preview then turns the sheet, while DoPrint keeps the sheet portrait and PrintPage turns
    // the image.
    if (option->Orientation() == 1)
        size.transpose();
    // Only a side above 10000 units, about 42.3 cm, is cut by the clamp. A3's long side of 420 mm
    // comes to 9921 and still fits.
    const auto clamp = [](double AValue) { return std::clamp(AValue, 0.0, Units); };
    const double left = clamp((Units - size.width()) / 2);
    const double top = clamp((Units - size.height()) / 2);
    const double right = clamp(Units - left);
    const double bottom = clamp(Units - top);
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(0.5, 0.5, -0.5, -0.5);
}

QRectF TPrintPreview::MarginRect() const
{
    const QRectF sheet = SheetRect();
    if (sheet.isEmpty())
        return QRectF();
    const TPrintOption* option = FPrinter->PrintOption();
    // Units per centimetre, about 236.22. Margins of 1 cm become 236 units, which leaves 4488 by
    // 6543 of A4's 4960 by 7015.
    const double d = PreviewDpi / 2.54;
    const QRectF margin =
        sheet.adjusted(RoundHalfEven(d * option->MarginLeft()), RoundHalfEven(d * option->MarginTop()),
                       -RoundHalfEven(d * option->MarginRight()), -RoundHalfEven(d * option->MarginBottom()));
    // Margins wider than the paper turn the rectangle inside out: 10 cm left and right on A6, 2479
    // units wide, give 2479 - 2 * 2362 = -2245. Callers get an empty rectangle instead.
    return margin.isValid() && !margin.isEmpty() ? margin : QRectF();
}

QRectF TPrintPreview::ImageRect() const
{
    const QRectF margin = MarginRect();
    if (margin.isEmpty() || FImage.isNull())
        return QRectF();
    // The job's largest enlargement, at the preview's resolution.
    const double maxScale = TVantPrinter::MaxPrintScale * PreviewDpi / TVantPrinter::PrintDpi;
    // One factor for both axes keeps the proportions, and the smallest makes the image fit. An 800
    // by 600 image in 4488 by 6543 units has 5.61 by width and 10.905 by height, so it becomes
    // 4488 by 3366 unless maxScale is lower.
    const double scale = std::min({margin.width() / FImage.width(), margin.height() / FImage.height(), maxScale});
    const double width = FImage.width() * scale;
    const double height = FImage.height() * scale;
    QRectF target;
    if (FPrinter->PrintOption()->PositionCenter())
        target = QRectF(margin.left() + (margin.width() - width) / 2, margin.top() + (margin.height() - height) / 2,
                        width, height);
    else
        target = QRectF(margin.left(), margin.top(), width, height);
    return target.intersected(margin);
}

// Paints from back to front and stops where there is nothing further to place: only the grey
// square without a printer, a blank sheet without a margin area, sheet and dashed line without an
// image.
void TPrintPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PrintColor(BackColor));
    painter.setPen(QPen(PrintColor(EdgeColor), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));

    const QRectF sheet = SheetRect();
    if (sheet.isEmpty())
        return;
    const QSizeF size = this->size();
    const QRectF sheetPixels = AlignToPixels(UnitsToPixels(sheet, size));
    painter.setPen(QPen(PrintColor(SheetLineColor), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheetPixels);

    const QRectF margin = MarginRect();
    if (margin.isEmpty())
        return;
    QPen dash(PrintColor(EdgeColor), 1, Qt::DashLine);
    painter.setPen(dash);
    painter.setBrush(Qt::NoBrush);
    // One pixel outwards, so that the dashes run around the area the image may fill rather than
    // under it.
    painter.drawRect(AlignToPixels(UnitsToPixels(margin, size).adjusted(-1, -1, 1, 1)));

    const QRectF image = ImageRect();
    if (image.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(UnitsToPixels(image, size), FImage, FImage.rect());
}

// ---------------------------------------------------------------------------------------
// TPrintForm

TPrintForm::TPrintForm(TVantPrinter* APrinter, QWidget* AOwner) : TFrm_Dialog(AOwner), FPrinter(APrinter)
{
    setWindowTitle(QStringLiteral("打印"));
    BuildControls();
    resize(FormWidth, FormHeight);
    IsCenterAlign = true;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // Last, because it fills the fields BuildControls made. The handlers are connected by then, so
    // it works under FUpdating and passes the values they would have passed to the printer itself.
    InitValues();
}

void TPrintForm::InitStringResource()
{
    SetTitle(QStringLiteral("打印"));
}

void TPrintForm::BuildControls()
{
    QVBoxLayout* content = AddClientContent(this, QMargins(24, 12, 24, 0));
    QWidget* panel = content->parentWidget();
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    content->addLayout(row, 1);

    FPreview = new TPrintPreview(panel);
    FPreview->setFixedSize(340, 340);
    FPreview->SetPrinter(FPrinter);
    row->addWidget(FPreview, 0, Qt::AlignTop);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    row->addLayout(grid, 1);
    const auto caption = [this, panel](const QString& AText) {
        auto* label = new QLabel(AText, panel);
        FCaptions << label;
        return label;
    };

    int line = 0;
    grid->addWidget(caption(QStringLiteral("打印机")), line, 0);
    FCbxPrinter = new QComboBox(panel);
    grid->addWidget(FCbxPrinter, line++, 1, 1, 4);

    grid->addWidget(caption(QStringLiteral("纸张")), line, 0);
    FCbxPaper = new QComboBox(panel);
    grid->addWidget(FCbxPaper, line++, 1, 1, 4);

    grid->addWidget(caption(QStringLiteral("方向")), line, 0);
    FRbPortrait = new QRadioButton(QStringLiteral("纵向"), panel);
    FRbLandscape = new QRadioButton(QStringLiteral("横向"), panel);
    // Both are unchecked while the sheet turns with the image.
    FRbPortrait->setAutoExclusive(false);
    // Qt groups auto-exclusive radio buttons by parent, and the scope buttons share this panel.
    // Taking the orientation pair out also leaves the scope pair as a group of its own.
    FRbLandscape->setAutoExclusive(false);
    FChkAutoRotate = new QCheckBox(QStringLiteral("自动旋转"), panel);
    grid->addWidget(FRbPortrait, line, 1);
    grid->addWidget(FRbLandscape, line, 2);
    grid->addWidget(FChkAutoRotate, line++, 3, 1, 2);

    grid->addWidget(caption(QStringLiteral("边距")), line, 0);
    FEdtTop = NewMarginEdit(panel);
    FEdtBottom = NewMarginEdit(panel);
    FEdtLeft = NewMarginEdit(panel);
    FEdtRight = NewMarginEdit(panel);
    grid->addWidget(caption(QStringLiteral("上")), line, 1, Qt::AlignRight);
    grid->addWidget(FEdtTop, line, 2);
    grid->addWidget(caption(QStringLiteral("下")), line, 3, Qt::AlignRight);
    grid->addWidget(FEdtBottom, line++, 4);
    grid->addWidget(caption(QStringLiteral("左")), line, 1, Qt::AlignRight);
    grid->addWidget(FEdtLeft, line, 2);
    grid->addWidget(caption(QStringLiteral("右")), line, 3, Qt::AlignRight);
    grid->addWidget(FEdtRight, line++, 4);
    FChkCenter = new QCheckBox(QStringLiteral("居中"), panel);
    grid->addWidget(FChkCenter, line++, 1, 1, 4);

    grid->addWidget(caption(QStringLiteral("份数")), line, 0);
    FEdtCopies = new QSpinBox(panel);
    FEdtCopies->setLocale(QLocale::c());
    FEdtCopies->setRange(1, 999);
    FEdtCopies->setValue(1);
    FEdtCopies->setFixedWidth(80);
    grid->addWidget(FEdtCopies, line++, 1, 1, 2);

    grid->addWidget(caption(QStringLiteral("范围")), line, 0);
    FRbCurrentPage = new QRadioButton(QStringLiteral("当前打开"), panel);
    FRbProject = new QRadioButton(QStringLiteral("整个项目"), panel);
    grid->addWidget(FRbCurrentPage, line, 1, 1, 2);
    grid->addWidget(FRbProject, line++, 3, 1, 2);
    FLabPageCount = new QLabel(panel);
    grid->addWidget(FLabPageCount, line++, 1, 1, 4);
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(4, 1);

    TPrintOption* option = FPrinter->PrintOption();
    connect(FCbxPrinter, &QComboBox::currentTextChanged, this, [this](const QString& AName) {
        if (FUpdating || AName.isEmpty())
            return;
        FPrinter->SetActivePrinter(AName);
        FPreview->update();
    });
    // InitValues adds the papers in the order of PrintPaperSizes, so the row is the index into
    // that list. The pointer stays good because the list is static and constant.
    connect(FCbxPaper, &QComboBox::currentIndexChanged, this, [this, option](int AIndex) {
        if (FUpdating || AIndex < 0 || AIndex >= int(PrintPaperSizes().size()))
            return;
        option->SetPrintPaperSize(&PrintPaperSizes()[size_t(AIndex)]);
        FPrinter->ApplyPaper();
        FPreview->update();
    });
    connect(FChkAutoRotate, &QCheckBox::toggled, this, [this, option](bool AChecked) {
        if (FUpdating)
            return;
        // Switching auto-rotate either way starts again from the snapshot's own orientation, so a
        // direction picked by hand before is dropped.
        option->SetOrientation(TVantPrinter::GetOrientationByBitmap(FPreview->Image(), 1.0f));
        option->SetAutoRotate(AChecked);
        UpdateOrientationButtons();
        FPreview->update();
    });
    // A click on the button already checked would uncheck it, since the pair is not
    // auto-exclusive; UpdateOrientationButtons checks it again. setChecked does not emit clicked,
    // so no FUpdating test is needed.
    const auto orientationClicked = [this, option](int AOrientation) {
        option->SetOrientation(AOrientation);
        UpdateOrientationButtons();
        FPreview->update();
    };
    connect(FRbPortrait, &QRadioButton::clicked, this, [orientationClicked] { orientationClicked(0); });
    connect(FRbLandscape, &QRadioButton::clicked, this, [orientationClicked] { orientationClicked(1); });
    connect(FChkCenter, &QCheckBox::toggled, this, [this, option](bool AChecked) {
        if (FUpdating)
            return;
        option->SetPositionCenter(AChecked);
        FPreview->update();
    });
    for (QDoubleSpinBox* edit : {FEdtTop, FEdtBottom, FEdtLeft, FEdtRight}) {
        connect(edit, &QDoubleSpinBox::textChanged, this, [this, edit] { MarginChanged(edit); });
        connect(edit, &QDoubleSpinBox::editingFinished, this, [this, edit] { MarginFinished(edit); });
    }
    connect(FEdtCopies, &QSpinBox::valueChanged, this, [this, option](int AValue) {
        if (FUpdating)
            return;
        option->SetCopies(AValue);
    });
    connect(FEdtCopies, &QSpinBox::editingFinished, this, [this, option] {
        if (FEdtCopies->value() != option->Copies()) {
            FUpdating = true;
            FEdtCopies->setValue(option->Copies());
            FUpdating = false;
        }
    });
    // The type goes first: UpdateImageAndCount picks snapshot and count by it and sets the
    // orientation, which UpdateOrientationButtons then shows.
    const auto scopeClicked = [this, option](TPrintType AType) {
        option->SetPrintType(AType);
        UpdateImageAndCount();
        UpdateOrientationButtons();
        FPreview->update();
    };
    connect(FRbCurrentPage, &QRadioButton::clicked, this, [scopeClicked] { scopeClicked(PtCurrentPage); });
    connect(FRbProject, &QRadioButton::clicked, this, [scopeClicked] { scopeClicked(PtProject); });
}

void TPrintForm::InitValues()
{
    TPrintOption* option = FPrinter->PrintOption();
    FUpdating = true;
    for (const TPrintPaperSize& paper : PrintPaperSizes())
        FCbxPaper->addItem(paper.FName, paper.FPaperSize);

    const QStringList printers = TVantPrinter::PrinterNames();
    FCbxPrinter->addItems(printers);
    // indexOf gives -1 for a printer that is not listed, and the first row is taken then; there is
    // one, as PrinterNames ends with the PDF entry. The printer then follows the box.
    FCbxPrinter->setCurrentIndex(std::max(0, int(printers.indexOf(FPrinter->ActivePrinterName()))));
    if (FCbxPrinter->currentText() != FPrinter->ActivePrinterName())
        FPrinter->SetActivePrinter(FCbxPrinter->currentText());

    // The dialog starts from A4 whatever paper the option held before. Its distance from the start
    // of the vector is its row, here 1.
    const TPrintPaperSize* a4 = FindPrintPaperSize(DefaultPrintPaperName);
    FCbxPaper->setCurrentIndex(int(a4 - PrintPaperSizes().data()));
    option->SetPrintPaperSize(a4);
    FPrinter->ApplyPaper();

    FRbProject->setChecked(option->PrintType() == PtProject);
    FRbCurrentPage->setChecked(option->PrintType() == PtCurrentPage);
    FChkAutoRotate->setChecked(option->AutoRotate());
    FChkCenter->setChecked(option->PositionCenter());
    FEdtTop->setValue(option->MarginTop());
    FEdtBottom->setValue(option->MarginBottom());
    FEdtLeft->setValue(option->MarginLeft());
    FEdtRight->setValue(option->MarginRight());
    FEdtCopies->setValue(option->Copies());
    FUpdating = false;

    UpdateImageAndCount();
    UpdateOrientationButtons();
}

void TPrintForm::UpdateImageAndCount()
{
    TPrintOption* option = FPrinter->PrintOption();
    TVantPageWorker* worker = FPrinter->PageWorker();
    TVantPage* current = worker ? worker->CurrentPage() : nullptr;
    bool withImage = option->PrintType() == PtCurrentPage;
    // For a project the snapshot is still that of the open page, shown only if FContents holds a
    // page or an item with pages below it.
    if (option->PrintType() == PtProject)
        for (TVantPageItem* item : FPrinter->FContents)
            if (item && (item->IsPage() || item->GetAllChildPageCount() > 0))
                withImage = true;
    QImage image;
    if (withImage && current) {
        // PrintPage clears OnlyContent and sets the flags for comments and over-bounds parts, so
        // the two ask the cache for different snapshots.
        TVantPageCacheQueryParameter query(current);
        query.Scale = 1.0f;
        query.OnlyContent = true;
        query.Transparent = false;
        query.IncludeBorder = false;
        query.IncludeOverBoundsCom = false;
        query.IncludeComment = false;
        query.IncludeComData = false;
        if (const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true))
            image = entry->GetSnapBitmap();
    }
    // A null image is passed on as well: it clears the former snapshot, and the orientation falls
    // to 0, portrait.
    FPreview->SetImage(image);
    option->SetOrientation(TVantPrinter::GetOrientationByBitmap(image, 1.0f));

    int count = 1;
    if (option->PrintType() == PtProject) {
        TProjectManager* manager = FPrinter->ProjectManager();
        TVantPageItem* main = manager ? manager->GetMainModule() : nullptr;
        count = main ? main->GetAllChildPageCount() : 0;
    }
    FLabPageCount->setText(QStringLiteral("共%1个页面").arg(count));
}

void TPrintForm::UpdateOrientationButtons()
{
    const TPrintOption* option = FPrinter->PrintOption();
    // Both checks are set here because Qt does not exclude the pair: a landscape option gives
    // false and true, auto-rotate false and false.
    const bool manual = !option->AutoRotate();
    FRbPortrait->setEnabled(manual);
    FRbLandscape->setEnabled(manual);
    FRbPortrait->setChecked(manual && option->Orientation() == 0);
    FRbLandscape->setChecked(manual && option->Orientation() == 1);
}

float TPrintForm::OptionMargin(QDoubleSpinBox* AEdit) const
{
    const TPrintOption* option = FPrinter->PrintOption();
    if (AEdit == FEdtTop)
        return option->MarginTop();
    if (AEdit == FEdtBottom)
        return option->MarginBottom();
    if (AEdit == FEdtLeft)
        return option->MarginLeft();
    return option->MarginRight();
}

void TPrintForm::MarginChanged(QDoubleSpinBox* AEdit)
{
    if (FUpdating)
        return;
    // An empty field counts as 0, which the option ignores.
    const QString text = AEdit->cleanText().trimmed();
    bool ok = true;
    const double value = text.isEmpty() ? 0.0 : QLocale::c().toDouble(text, &ok);
    // Text that is no number, or a negative one, is replaced at once by the margin in force.
    // setValue changes the text and would call this method again without FUpdating.
    if (!ok || value < 0) {
        FUpdating = true;
        AEdit->setValue(OptionMargin(AEdit));
        FUpdating = false;
        return;
    }
    TPrintOption* option = FPrinter->PrintOption();
    const float margin = float(value);
    if (AEdit == FEdtTop)
        option->SetMarginTop(margin);
    else if (AEdit == FEdtBottom)
        option->SetMarginBottom(margin);
    else if (AEdit == FEdtLeft)
        option->SetMarginLeft(margin);
    else
        option->SetMarginRight(margin);
    FPreview->update();
}

void TPrintForm::MarginFinished(QDoubleSpinBox* AEdit)
{
    // The field shows the margin in force once it is left.
    const double inForce = OptionMargin(AEdit);
    // The option holds a float: 1.3 comes back about 5e-8 off, far below 1e-6, and is left alone.
    // The text is tested too, since an emptied field can still report the old value.
    if (std::abs(AEdit->value() - inForce) > 1e-6 || AEdit->cleanText().isEmpty()) {
        FUpdating = true;
        AEdit->setValue(inForce);
        FUpdating = false;
    }
}

void TPrintForm::done(int r)
{
    // Only mrOk is held back, so Cancel closes the dialog during a job. The flag is the process's,
    // so a job of another TVantPrinter counts as well.
    if (r == mrOk && TVantPrinter::IsPrinting()) {
        TAlert::Ok(QStringLiteral("当前正在打印，请等待打印完成后再试。"), QStringLiteral("提示"));
        return;
    }
    TFrm_Dialog::done(r);
}
