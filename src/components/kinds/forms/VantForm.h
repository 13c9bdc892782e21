#pragma once
// The form: a column of labelled rows typed as text lines, each an input, a text area, a
// drop-down, a row of check boxes or of radio buttons (KindMarks.h reads the lines). The
// label column is as wide as the widest label and the height always follows the rows.

#include <QList>

#include "components/VantTextComponent.h"
#include "components/kinds/forms/KindMarks.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantFormComponent : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* GAP READ GAP WRITE SetGAP)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)

public:
    using TFormType = ::TFormType;
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TRange* GAP() { return &FGap; }
    // Copies the range (unclamped) and fits the height to the rows at once.
    void SetGAP(TRange* AValue);
    // Drops the recoloured box and separator and measures again.
    void SetBorderColor(TAlphaColor AValue) override;

    // The rows as last measured, the label column's width and the row height.
    const QList<TFormRow>& Rows() const { return FRows; }
    int LabelWidth() const { return FLabelWidth; }
    int RowHeight() const { return FRowHeight; }
    // The height the rows take: three row heights for a text area, one for any other row,
    // and the row distance between rows.
    float AutoHeight() const;
    // The distance between two rows: the gap, at least 2.
    int RowDistance() const;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // The catalogue's settings, then the six sample rows.
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    void DrawBoxRow(QPainter& ACanvas, const TFormRow& ARow, qreal AX, qreal ATop, qreal ABottom);
    void DrawOptionRow(QPainter& ACanvas, const TFormRow& ARow, qreal AX, qreal ATop, qreal ABottom);

    QList<TFormRow> FRows;
    int FLabelWidth = 0;
    int FRowHeight = 24;
    TRange FGap{10, 2, 40, 1};
    QImage FCheckBmp;
    QImage FCheckSelectBmp;
    QImage FRadioBmp;
    QImage FRadioSelectBmp;
    QImage FTriangleBmp;
    QImage FSeparatorBmp;
    QImage FRectBmp;
    QRectF FRectScale9;
};
