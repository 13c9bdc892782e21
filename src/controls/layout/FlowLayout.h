#pragma once
// A layout that places its items in rows from left to right, starting a new row where the
// next item does not fit, with fixed gaps between items and between rows.

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit TFlowLayout(QWidget* AParent = nullptr, int AHorizontalGap = 0, int AVerticalGap = 0);
    ~TFlowLayout() override;

    int HorizontalGap() const { return FHorizontalGap; }
    void SetHorizontalGap(int AValue);
    int VerticalGap() const { return FVerticalGap; }
    void SetVerticalGap(int AValue);

    void addItem(QLayoutItem* AItem) override;
    int count() const override { return int(FItems.size()); }
    QLayoutItem* itemAt(int AIndex) const override;
    QLayoutItem* takeAt(int AIndex) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int AWidth) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& ARect) override;

private:
    // Places the items in ARect (only measures when ATestOnly); the height used.
    int DoLayout(const QRect& ARect, bool ATestOnly) const;

    QList<QLayoutItem*> FItems;
    int FHorizontalGap;
    int FVerticalGap;
};
