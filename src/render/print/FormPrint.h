#pragma once
// The print dialog and its sheet preview.
//
// - TPrintPreview: the chosen paper as a white sheet in a grey square of 10000 by 10000
//   units, its margins as a dashed line and the page's snapshot placed in them as the job
//   places it. Sheet and margins are measured at PreviewDpi, so that any paper fits the
//   square and the margins keep their proportion to the sheet.
// - TPrintForm: printer, paper, orientation or automatic turning, margins, centring,
//   copies and scope of a TVantPrinter, each change applied to the printer's option at
//   once and shown in the preview. "确定" is refused while this process prints.

#include <QImage>
#include <QRectF>
#include <QWidget>

#include "foundation/forms/DialogForm.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TVantPrinter;

class TPrintPreview : public QWidget {
    Q_OBJECT
public:
    // The side of the square the sheet is modelled in.
    static constexpr double Units = 10000.0;
    // The resolution the sheet and its margins are measured at.
    static constexpr int PreviewDpi = 600;
    static constexpr TAlphaColor BackColor = 0xFFE5E5E5u;
    static constexpr TAlphaColor EdgeColor = 0xFFB9B9B9u;
    static constexpr TAlphaColor SheetLineColor = 0xFF494949u;

    explicit TPrintPreview(QWidget* AOwner = nullptr);

    // Not owned; its option and paper are read at every painting.
    void SetPrinter(TVantPrinter* APrinter);
    void SetImage(const QImage& AImage);
    const QImage& Image() const { return FImage; }

    // In units of the square: the sheet (already shrunk by 0.5), the margin rectangle
    // (empty when it has no area) and where the image goes (empty without one).
    QRectF SheetRect() const;
    QRectF MarginRect() const;
    QRectF ImageRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TVantPrinter* FPrinter = nullptr;
    QImage FImage;
};

class TPrintForm : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int FormWidth = 785;
    static constexpr int FormHeight = 489;

    // The printer is not owned; its option takes every choice.
    TPrintForm(TVantPrinter* APrinter, QWidget* AOwner = nullptr);

    QComboBox* PrinterBox() const { return FCbxPrinter; }
    QComboBox* PaperBox() const { return FCbxPaper; }
    QRadioButton* PortraitButton() const { return FRbPortrait; }
    QRadioButton* LandscapeButton() const { return FRbLandscape; }
    QCheckBox* AutoRotateBox() const { return FChkAutoRotate; }
    QDoubleSpinBox* MarginTopEdit() const { return FEdtTop; }
    QDoubleSpinBox* MarginBottomEdit() const { return FEdtBottom; }
    QDoubleSpinBox* MarginLeftEdit() const { return FEdtLeft; }
    QDoubleSpinBox* MarginRightEdit() const { return FEdtRight; }
    QCheckBox* CenterBox() const { return FChkCenter; }
    QSpinBox* CopiesEdit() const { return FEdtCopies; }
    QRadioButton* CurrentPageButton() const { return FRbCurrentPage; }
    QRadioButton* ProjectButton() const { return FRbProject; }
    QLabel* PageCountLabel() const { return FLabPageCount; }
    TPrintPreview* Preview() const { return FPreview; }

public slots:
    // "确定" while this process prints shows why and keeps the dialog open.
    void done(int r) override;

protected:
    void InitStringResource() override;

private:
    void BuildControls();
    void InitValues();
    // The snapshot of the page open in the editor (when the job has one), its orientation
    // and the page count.
    void UpdateImageAndCount();
    // The orientation buttons for the option's auto-rotate and orientation.
    void UpdateOrientationButtons();
    void MarginChanged(QDoubleSpinBox* AEdit);
    void MarginFinished(QDoubleSpinBox* AEdit);
    float OptionMargin(QDoubleSpinBox* AEdit) const;

    TVantPrinter* FPrinter;
    QComboBox* FCbxPrinter = nullptr;
    QComboBox* FCbxPaper = nullptr;
    QRadioButton* FRbPortrait = nullptr;
    QRadioButton* FRbLandscape = nullptr;
    QCheckBox* FChkAutoRotate = nullptr;
    QDoubleSpinBox* FEdtTop = nullptr;
    QDoubleSpinBox* FEdtBottom = nullptr;
    QDoubleSpinBox* FEdtLeft = nullptr;
    QDoubleSpinBox* FEdtRight = nullptr;
    QCheckBox* FChkCenter = nullptr;
    QSpinBox* FEdtCopies = nullptr;
    QRadioButton* FRbCurrentPage = nullptr;
    QRadioButton* FRbProject = nullptr;
    QLabel* FLabPageCount = nullptr;
    QList<QLabel*> FCaptions;
    TPrintPreview* FPreview = nullptr;
    bool FUpdating = false;
};
