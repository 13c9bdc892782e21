#pragma once
// What a print job is asked to do: the kind of job, the paper, the sheet's orientation or
// automatic turning, the margins, the centring and the copies.
//
// - TPrintPaperSize: one paper of the print dialog's list, its name and the driver's paper
//   code (the DMPAPER numbers other systems use; QPageSize reads them).
// - TPrintOption: the choices of one job, with setters that keep values that make no
//   sense out (copies below 1, margins not above 0).

#include <QPageSize>
#include <QString>
#include <memory>
#include <vector>

enum TPrintType { PtProject, PtCurrentPage, PtMultiPage };

class TPrintPaperSize {
public:
    TPrintPaperSize(const QString& AName, int APaperSize) : FName(AName), FPaperSize(APaperSize) {}

    std::unique_ptr<TPrintPaperSize> Clone() const { return std::make_unique<TPrintPaperSize>(FName, FPaperSize); }
    // The page size of the paper code (QPageSize::Custom for an unknown one).
    QPageSize PageSize() const;

    QString FName;
    int FPaperSize = 0;
};

// The twelve papers the print dialog offers, in their order; "A4" is the one chosen first.
const std::vector<TPrintPaperSize>& PrintPaperSizes();
// The paper of that name in the list; nullptr for none.
const TPrintPaperSize* FindPrintPaperSize(const QString& AName);
inline const QString DefaultPrintPaperName = QStringLiteral("A4");

class TPrintOption {
public:
    const TPrintPaperSize* PrintPaperSize() const { return FPrintPaperSize; }
    // Not owned.
    void SetPrintPaperSize(const TPrintPaperSize* AValue) { FPrintPaperSize = AValue; }

    int Copies() const { return FCopies; }
    // Values below 1 are ignored.
    void SetCopies(int AValue);
    bool AutoRotate() const { return FAutoRotate; }
    void SetAutoRotate(bool AValue) { FAutoRotate = AValue; }
    bool PositionCenter() const { return FPositionCenter; }
    void SetPositionCenter(bool AValue) { FPositionCenter = AValue; }
    // 0 portrait, 1 landscape.
    int Orientation() const { return FOrientation; }
    void SetOrientation(int AValue) { FOrientation = AValue == 1 ? 1 : 0; }

    // Centimetres; values not above 0 are ignored.
    float MarginLeft() const { return FMarginLeft; }
    float MarginTop() const { return FMarginTop; }
    float MarginRight() const { return FMarginRight; }
    float MarginBottom() const { return FMarginBottom; }
    void SetMarginLeft(float AValue);
    void SetMarginTop(float AValue);
    void SetMarginRight(float AValue);
    void SetMarginBottom(float AValue);

    TPrintType PrintType() const { return FPrintType; }
    void SetPrintType(TPrintType AValue) { FPrintType = AValue; }

private:
    const TPrintPaperSize* FPrintPaperSize = nullptr;
    int FCopies = 1;
    bool FAutoRotate = true;
    bool FPositionCenter = true;
    int FOrientation = 0;
    float FMarginLeft = 1.0f;
    float FMarginTop = 1.0f;
    float FMarginRight = 1.0f;
    float FMarginBottom = 1.0f;
    TPrintType FPrintType = PtProject;
};
