#pragma once
// The half-transparent black sheet laid over the main window's client area while the user
// picks a link target.

#include <QWidget>

#include "foundation/core/VantTypes.h"

class TLinkSetMask : public QWidget {
    Q_OBJECT
public:
    explicit TLinkSetMask(QWidget* AParent = nullptr);
    TAlphaColor FillColor() const { return FFill; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TAlphaColor FFill = 0x80000000;
};
