#pragma once
// TCustomCursor: the picture that follows the mouse in place of the system cursor while
// the user drags something (components on the canvas, items from the panels). One per
// process, on the main window above every other control, hidden and never taking the
// mouse events it follows; callers move it on every mouse move with Show.

#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QSizeF>

#include "foundation/core/VantException.h"

// A picture file could not be read.
VANT_DECLARE_EXCEPTION(EBitmapLoadError, TVantException)

class TCustomCursor : public QLabel {
    Q_OBJECT
public:
    // The instance, created on first use on the main window (made anew when the main
    // window took it down).
    static TCustomCursor* GetCustomCursor();
    // The picture and its hot spot (the point of the picture that sits under the mouse).
    static void SetCursor(const QImage& bitmap, qreal offsetX, qreal offsetY);
    // Loads the picture from a file; raises EBitmapLoadError (the previous picture, size and
    // hot spot stay) when it cannot be read.
    static void SetCursor(const QString& fileName, qreal offsetX, qreal offsetY);
    static void SetSize(const QSizeF& size);
    // Shows the picture with its hot spot at the screen point (x, y), in front.
    static void Show(qreal screenX, qreal screenY);
    // Hides it (nothing when hidden).
    static void Close();
    // Whether the picture shows (false when there is no instance; none is made).
    static bool IsShown();
    // Frees the instance (the main window calls it while shutting down).
    static void Release();

    static QSizeF Size();
    static QPointF Offset();

private:
    explicit TCustomCursor(QWidget* owner);
};
