#pragma once
// The group box, and the kinds that show one picture or one filled shape: the colour
// picker, the modal screen, the calendar and the video player; and the placeholders and
// annotation marks that are their catalogue picture alone (QR code, webcam, media control,
// pie chart, red X, scratch-out, help button), which the base draws stretched over them.

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include "components/VantComponent.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// A frame of lines with its caption set into the top edge.
class TVantGroupBox : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    void LoadLookFromModel() override;
    // The catalogue's name of the kind (Chinese under the Simplified Chinese interface).
    void SetDefaultText() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;

    // Where the edges and the caption go for a caption tw pixels wide (rounded up) and a
    // line of text th pixels high, in local coordinates; a piece that is not drawn is an
    // empty rectangle.
    struct TFrameLayout {
        qreal Half = 0;
        QRectF TopLeft;
        QRectF TopRight;
        QRectF Caption;
    };
    TFrameLayout FrameLayout(qreal ACaptionWidth, qreal ATextHeight) const;
    // The layout for the current caption and font.
    TFrameLayout CurrentFrameLayout();
    // The parent's rectangle less the page worker's snap-align margin on every side.
    QRectF GetSnapAlignInnerRect() const override;

protected:
    void DoInitialize() override;

private:
    QImage FVLineBmp;
    QImage FHLineBmp;
};

// A swatch of the component's colour inside a picker frame.
class TVantColorPicker : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override;
    // The swatch: the local rectangle shrunk by 3 (sketch) or 2 (wireframe) pixels, its
    // lower right corner cut off where the picker's drop mark sits.
    QPainterPath SwatchPath() const;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FPickerBmp;
    qreal FSwatchInset = 3;
    qreal FSwatchCut = 4;
};

// A translucent dark sheet over the page.
class TVantModalScreen : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override;

protected:
    // Phone and pad pages: the whole page; others 320 x 240.
    void DoInitialize() override;
};

// A month's calendar picture stretched over the component.
class TVantCalendar : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;

private:
    QImage FBgBmp;
};

// A player frame with its control bar around a white screen.
class TVantVideoPlayer : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override;
    // The white screen inside the frame, in local coordinates.
    QRectF ScreenRect() const;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FBmp;
};

// ---- drawn by the base alone: their catalogue picture stretched over them ----

// A kind that is its catalogue picture alone, at its own size when created.
class TVantSkinPlaceholder : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;

protected:
    void DoInitialize() override;
    virtual QSizeF CreationSize() const = 0;
};

class TVantQRCode : public TVantSkinPlaceholder {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;

protected:
    QSizeF CreationSize() const override { return QSizeF(120, 120); }
};

class TVantAvatar : public TVantSkinPlaceholder {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;

protected:
    QSizeF CreationSize() const override { return QSizeF(200, 180); }
};

class TVantMediaControl : public TVantSkinPlaceholder {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;

protected:
    QSizeF CreationSize() const override { return QSizeF(108, 34); }
};

class TVantPieChart : public TVantSkinPlaceholder {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;

protected:
    QSizeF CreationSize() const override { return QSizeF(180, 180); }
};

// An annotation: a red cross over what is to go.
class TVantRedX : public TVantSkinPlaceholder, public ICommentCom {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;
    bool IsComment() override { return true; }

protected:
    QSizeF CreationSize() const override { return QSizeF(120, 120); }
};

// An annotation: a scribble over what is to go.
class TVantScratchOut : public TVantSkinPlaceholder, public ICommentCom {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;
    bool IsComment() override { return true; }

protected:
    QSizeF CreationSize() const override { return QSizeF(265, 132); }
};

// A small round question mark; keeps its size.
class TVantHelpButton : public TVantSkinPlaceholder {
    Q_OBJECT

public:
    using TVantSkinPlaceholder::TVantSkinPlaceholder;

protected:
    void DoInitialize() override;
    QSizeF CreationSize() const override { return QSizeF(14, 15); }
};
