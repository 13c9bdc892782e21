#pragma once
// What surrounds the page inside the page worker. For now the frame takes no room (zero
// padding on every side) and draws only the page background under the content; the
// device outlines and window chrome come with the device frame itself.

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

class TVantShellFrame : public TVantControl {
    Q_OBJECT
public:
    explicit TVantShellFrame(TVantControl* AParent);

    const TShellPadding& Padding() const { return FPadding; }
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
    QSizeF FShellSize;
    QSizeF FContentSize;
    TVantPage* FCurrentPage = nullptr;
    TAlphaColor FColor = 0xFFFFFFFF;
    TAlphaColor FBorderColor = 0xFFC0C0C0;
};
