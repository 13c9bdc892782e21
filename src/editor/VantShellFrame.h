#pragma once
// What surrounds the page inside the page worker. For now the frame takes no room (zero
// padding on every side) and draws only the page background under the content; the
// device outlines and window chrome come with the device frame itself. Until then a
// stand-in device frame can be installed (SetDeviceFrame): the room it takes and how it
// paints itself.

#include <QPointer>
#include <QSizeF>
#include <functional>

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"

class TVantPage;

// The room the frame takes: Left and Top are the left and top padding, Right and Bottom
// the sums of both sides (left + right, top + bottom).
struct TShellPadding {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// Paints a device frame into AFrame, the whole frame's rectangle (the page lies inside it
// at the padding).
using TDeviceFramePaint = std::function<void(QPainter& ACanvas, const QRectF& AFrame)>;

class TVantShellFrame : public TVantControl {
    Q_OBJECT
public:
    explicit TVantShellFrame(TVantControl* AParent);

    const TShellPadding& Padding() const { return FPadding; }
    // Installs a device frame that takes APadding around the page and paints with
    // APaint (empty: only the page). The page worker lays the page out again on its next
    // size change or page load.
    void SetDeviceFrame(const TShellPadding& APadding, TDeviceFramePaint APaint);
    // The device frame alone (no page background) into AFrame.
    void PaintDeviceFrame(QPainter& ACanvas, const QRectF& AFrame) const;
    // The whole frame's size (the worker's size) and the page's size inside it.
    QSizeF ShellSize() const { return FShellSize; }
    QSizeF ContentSize() const { return FContentSize; }
    // Lays the frame out for a whole worker size.
    void RefreshSize(const QSizeF& ASize);
    // The frame for a default shell size of the project (before any page is shown).
    void SetDefaultShellSize(const QSizeF& ASize) { RefreshSize(ASize); }

    TVantPage* CurrentPage() const;
    void SetCurrentPage(TVantPage* APage);
    // The page background: the page's own colour, white when it has none.
    TAlphaColor Color() const { return FColor; }
    // The outline of the page.
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor AValue);

    // Raised when the frame's sizes changed by themselves (not by RefreshSize).
    std::function<void(TVantShellFrame*)> OnShellChange;

    void Paint(QPainter& ACanvas) override;

private:
    TShellPadding FPadding;
    TDeviceFramePaint FDeviceFramePaint;
    QSizeF FShellSize;
    QSizeF FContentSize;
    TVantPage* FCurrentPage = nullptr;
    TAlphaColor FColor = 0xFFFFFFFF;
    TAlphaColor FBorderColor = 0xFFC0C0C0;
};
