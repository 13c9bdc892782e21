#pragma once
// The artistic filters of the picture kinds: monochrome, paper sketch and pencil strokes.
// Each takes a picture and gives a new one of the same size; the alpha of every pixel is
// kept, and the result depends on the picture and the brush size alone.

#include <QImage>

#include "foundation/core/VantTypes.h" // TImageFilter

// Luminance grey (0.299 R + 0.587 G + 0.114 B).
QImage MonochromeFilter(const QImage& ASource);
// A soft pencil drawing on paper: the grey picture colour-dodged with its own inverse,
// blurred by ABrushSize pixels (a larger brush gives broader, darker strokes).
QImage PaperSketchFilter(const QImage& ASource, float ABrushSize);
// Pencil lines along the edges: the inverted Sobel edges of the grey picture, their
// strength scaled by ABrushSize.
QImage PencilStrokeFilter(const QImage& ASource, float ABrushSize);

// The filter of that type with its brush size (MfPencil takes APencilSize, MfSketch
// ASketchSize); MfNone gives the source itself. A source beyond the picture budget
// (ImageBudget.h) is filtered at the largest size within it: the result is smaller.
QImage ApplyImageFilter(const QImage& ASource, TImageFilter AFilter, float APencilSize, float ASketchSize);
