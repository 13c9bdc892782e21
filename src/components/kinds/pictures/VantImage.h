#pragma once
// The image: a picture of the user's on the page, through an optional artistic filter,
// mirrored, fitted into the component's area, clipped to a shape and turned by quarter
// turns. Without a picture it draws a frame with a cross.

#include <QPainterPath>
#include <QPen>

#include "components/VantComGraphics.h" // TShapeTypeEnum
#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/pictures/VantPictureKinds.h"

class TVantImage : public TVantComponent, public TKindFilterProps {
    Q_OBJECT
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TRange* FilterSketchValue READ FilterSketchValue WRITE SetFilterSketchValue)
    Q_PROPERTY(TRange* FilterPencilValue READ FilterPencilValue WRITE SetFilterPencilValue)
    Q_PROPERTY(TImageFilter FilterType READ FilterType WRITE SetFilterType)
    Q_PROPERTY(TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(TShapeTypeEnum* ShapeTypeEnum READ ShapeTypeEnum WRITE SetShapeTypeEnum)
    Q_PROPERTY(TRange* Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)
    Q_PROPERTY(QString URL READ URL WRITE SetURL)
    Q_PROPERTY(TImageFitMode FitMode READ FitMode WRITE SetFitMode)

public:
    TVantImage(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    TRotationAngle RotationAngle() const { return FRotationAngle; }
    // A quarter or three-quarter turn also turns the frame about its centre (once the
    // inspector state is set up), kept on the page by the page worker.
    void SetRotationAngle(TRotationAngle AValue);
    // The inspector's choice, made on first use with the image's shape; from then on it
    // holds the shape (the inspector edits it in place and assigns it back).
    TShapeTypeEnum* ShapeTypeEnum() const;
    void SetShapeTypeEnum(TShapeTypeEnum* AValue);
    TShapeType ShapeType() const { return FShapeTypeEnum ? FShapeTypeEnum->ShapeType() : FShapeType; }
    TRange* Radius() { return &FClipRoundRectangleRadius; }
    void SetRadius(TRange* AValue);
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool AValue);
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool AValue);
    // The picture's text: a file in the temp folder or a key of the project's pictures.
    const QString& URL() const { return FURL; }
    // Reads the picture of a new text: a file that cannot be read empties the text and
    // keeps the picture; a text that names no readable file removes the picture too.
    void SetURL(const QString& AValue);
    TImageFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TImageFitMode AValue);

    // The picture's full size as its file's header tells; empty without a picture.
    const QSize& PictureSize() const { return FPictureSize; }
    // The picture at its full size, decoded for the one who asks (null without a picture or
    // when its file can no longer be decoded).
    QImage SourceBitmap() const;
    bool HasPicture() const { return FPictureSize.width() > 0; }
    // The picture drawn at ADensity pixels per unit (the device's pixels a unit takes when
    // drawn, at least 1): made when asked for and held by the project's store of decoded
    // pictures, shared by every image that draws the same picture alike.
    QImage DrawingBitmap(qreal ADensity = 1) const;
    // The filter's output for the picture as decoded for the drawing at one pixel a unit
    // (MfNone: that picture), kept apart from the fit, clip and turn that follow it.
    QImage FilteredBitmap() const;
    // How many pixels of the picture the drawing needs (the decoded picture holds at
    // least these): the area's share of the picture for stretch, fit and fill, all of it
    // for centre and tile.
    QSize DrawingNeed() const { return DrawingNeed(FPictureSize, 1); }
    // The outline of the clip shape, as last built.
    const QPainterPath& ClipMaskPath() const { return FClipMaskPath; }
    // No mask: a rectangle without rounded corners.
    bool IsPlainRectangleClip() const { return ShapeType() == SbRectangle && FClipRoundRectangleRadius.FValue == 0; }
    bool HasInited() const { return FHasInited; }

    // The image import dialog; its picture becomes the image's, recorded for undo.
    Q_INVOKABLE void LoadImage();
    // The main window's image commands.
    void FitToHeight();
    void FitToWidth();
    void ActualSize();
    // Saves the picture in the temp folder and shows it (crop and break tools); nothing
    // for a missing or empty picture.
    void SetNewBitmap(const QImage& ABitmap);
    // What the frame shows of the picture, before filter and clip shape: a bitmap that
    // spans the component's local rectangle (its pixels in proportion to it), flipped,
    // fitted and turned as drawn. The stretched, upright picture is the source itself
    // (flipped). Null without a picture.
    QImage ShownPicture() const;
    // Sizes the component to its picture within the page (pasted and dropped pictures).
    void ResizeToPicture();

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoDoubleClickBySel() override;
    bool DoExecuteReturn() override;
    void ExecuteAssistActionKind(TVantComAssistActionKind AActionKind) override;

protected:
    void DoInitialize() override;
    void FilterChanged() override;

private:
    // Takes the picture of a read file as the image's (an empty read leaves it without one).
    void SetPicture(const TKindPictureRead& ARead);
    // Reads the picture a text names and checks that it decodes at the size the drawing
    // needs; false (and the image unchanged) when it does not.
    bool ReadPicture(const QString& AURL, TKindPictureRead& ARead) const;
    // The same at ADensity pixels per unit.
    QSize DrawingNeed(const QSize& APictureSize, qreal ADensity) const;
    // Makes the drawing at ADensity pixels per unit from the filtered picture.
    QImage MakeDrawing(qreal ADensity) const;
    // What tells one drawing of the picture from another: every setting it is made from.
    QString DrawingKey(qreal ADensity) const;
    // The area the picture is fitted into: the local rectangle, width and height
    // exchanged for a quarter or three-quarter turn.
    QSizeF FitArea() const;
    // The picture (the source, flipped or filtered: its pixels map onto the source's) fitted
    // into the area at ADensity pixels per unit; smaller than that beyond the picture budget.
    QImage FitPicture(const QImage& APicture, qreal ADensity) const;
    // The area the clip shape covers (the fitted picture's size at one pixel a unit), and
    // the outline of the shape in it.
    QSizeF ClipArea() const;
    QPainterPath ClipPath() const;
    // The fitted picture cut to the clip shape; AArea is the size it stands for.
    QImage MaskPicture(const QImage& APicture, const QSizeF& AArea) const;
    // Records a change of the listed properties as one undo record.
    void RecordChanges(const QStringList& ANames, const QVariantList& AOldValues);

    // The picture's file and full size; its pixels come from the store of decoded pictures
    // whenever it is drawn.
    QString FPicturePath;
    QSize FPictureSize;
    TKindLookPicture FBorderBmp;
    QPen FBorderStroke;
    QString FURL;
    TRotationAngle FRotationAngle = TdZero;
    void SetShapeType(TShapeType AValue);

    TShapeType FShapeType = SbRectangle; // while the choice is not made
    mutable TShapeTypeEnum* FShapeTypeEnum = nullptr;
    TRelationPropRange FClipRoundRectangleRadius{QStringLiteral("ClipTypeEnum"), 0, 0, 50, 4};
    QPainterPath FClipMaskPath;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
    TImageFitMode FFitMode = fmStretch;
    bool FHasInited = false;
};
