#pragma once
// One bound for every off-screen picture whose size follows a file, a component's size or a
// zoom: at most MaxImagePixels pixels (4096 x 4096, 64 MB at 32 bits a pixel: more than a
// 4K screen shows). Beyond it the picture is made at the largest scale that fits and drawn
// scaled, so what is shown stays right at any size a screen holds, and no file makes the
// program ask the system for more.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>

inline constexpr qint64 MaxImagePixels = qint64(4096) * 4096;

// The pixel size of a picture that stands for AWidth x AHeight pixels (whole numbers as the
// caller counts them; a fraction is cut off): that size while it holds at most
// MaxImagePixels, else the largest one of the same proportions that does, each side at
// least one pixel. Empty for a side below one pixel or that is no finite number.
QSize BoundedImageSize(qreal AWidth, qreal AHeight);

// A new picture of BoundedImageSize filled with AFill; null for an empty size or when the
// system grants no memory.
QImage NewBoundedImage(qreal AWidth, qreal AHeight, const QColor& AFill = Qt::transparent,
                       QImage::Format AFormat = QImage::Format_ARGB32_Premultiplied);

// The scale at which a picture of AWidth x AHeight units fits the budget: AScale while its
// sides (rounded up) hold at most MaxImagePixels, else the largest smaller scale whose do.
// AScale itself for sizes or scales that are not positive finite numbers.
qreal FitScaleToImageBudget(qreal AWidth, qreal AHeight, qreal AScale);

// How much of the picture stands for one pixel asked for: its size divided by AAsked (1, 1
// for a picture made at full size or an empty size).
QSizeF BoundedImageFactor(const QImage& AImage, const QSizeF& AAsked);
