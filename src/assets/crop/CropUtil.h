#pragma once
// Cropping an image component of the page (keeping a rectangle of it in place, as a new
// image, or as an image on the clipboard) and slicing it into two or four images at a
// point. The start routines lay a crop frame with its toolbar over the window that holds
// the page worker's view; while the frame is shown the main window hands its keys here
// (mouse input reaches the frame and its toolbars directly). Each change of the page is
// one undo step.
//
// "Absolute" coordinates are those of the window that holds the page worker's view (the
// frame covers it).

#include <QPointF>
#include <QRectF>

#include "assets/crop/CropFrame.h"

class TVantImage;
class TVantPageWorker;
class QWidget;

// Starts cropping the selected image (the first selected component of the active group,
// which must be an image with a picture). Nothing while a frame is shown.
void StartCrop(TVantPageWorker* AWorker);
// Starts slicing the selected image. Nothing while a frame is shown.
void StartBreak(TVantPageWorker* AWorker);
// Ends cropping or slicing without a change.
void StopCrop();
// A frame is shown.
bool IsCropOrBreak();
// The frame shown, nullptr when none.
TCropFrame* CurrentCropFrame();
// Keys of the main window for the frame.
void DoCropKeyDown(int AKey, Qt::KeyboardModifiers AShift);
void DoCropKeyUp(int AKey, Qt::KeyboardModifiers AShift);

// The window the frame covers and its coordinates.
QWidget* CropHostOf(TVantPageWorker* AWorker);
QPointF SceneToCropHost(TVantPageWorker* AWorker, const QPointF& APoint);
QPointF CropHostToScene(TVantPageWorker* AWorker, const QPointF& APoint);
// The image's rectangle and the work area in absolute coordinates.
QRectF ImageAbsoluteRect(TVantPageWorker* AWorker, TVantImage* AImage);
QRectF WorkAreaAbsoluteRect(TVantPageWorker* AWorker);

// Carries out a crop of the image to the rectangle (absolute); nothing when it misses
// the image.
void CropImageCom(TVantImage* AImage, TVantPageWorker* AWorker, const QRectF& ARect, TCropMode AMode);
// Carries out a slice of the image at the point (absolute).
void BreakImageCom(TVantImage* AImage, TVantPageWorker* AWorker, const QPointF& APoint, TBreakMode AMode);
