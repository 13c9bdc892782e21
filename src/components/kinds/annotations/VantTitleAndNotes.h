#pragma once
// The title (a one-line heading that sizes itself to its text), the two curly braces and
// the sticky note (annotation marks with a wrapped note), and the map placeholder.

#include <QImage>
#include <QPolygonF>
#include <QRectF>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/text/VantLabel.h"

namespace VantCurlyEnums {
Q_NAMESPACE
// Which edge of the horizontal brace the brace runs along.
enum TVantHCurlyDir { DrTop, DrBottom };
Q_ENUM_NS(TVantHCurlyDir)
// Which edge of the vertical brace the brace runs along.
enum TVantVCurlyDir { DrLeft, DrRight };
Q_ENUM_NS(TVantVCurlyDir)
} // namespace VantCurlyEnums
using namespace VantCurlyEnums;

// A label with the catalogue's large text size for the project's platform and the
// default text "标题".
class TVantTitle : public TVantLabel {
    Q_OBJECT

public:
    using TVantLabel::TVantLabel;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;
};

// A brace along one edge in the component's colour with a wrapped note beside it; the
// two kinds differ in the edge and in how the note is placed.
class TVantCurly : public TVantStyleTextComponent, public ICommentCom {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    bool IsComment() override { return true; }
    // Drops the recoloured brace; it is rebuilt before the next paint.
    void SetColor(TAlphaColor AValue) override;
    // Where the brace and the note are drawn, in local coordinates.
    virtual QRectF BraceRect() const = 0;
    virtual QRectF NoteRect() const = 0;

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    // The brace picture, the minimum size, the colour and the centred text.
    void DoInitialize() override;
    // Whether the brace is turned by half a turn (it runs along the far edge).
    virtual bool IsTurned() const = 0;
    // How the note is aligned in its rectangle.
    virtual THoriAlign NoteHAlign() const = 0;
    virtual TVertAlign NoteVAlign() const = 0;
    // Drops the recoloured brace and repaints (after the direction changed).
    void DropBrace();

    QImage FCurlyBmp;

private:
    QImage FDrawingBmp;
};

class TVantHCurly : public TVantCurly {
    Q_OBJECT
    Q_PROPERTY(VantCurlyEnums::TVantHCurlyDir Direction READ Direction WRITE SetDirection)

public:
    using TVantCurly::TVantCurly;

    TVantHCurlyDir Direction() const { return FDir; }
    void SetDirection(TVantHCurlyDir AValue);
    QRectF BraceRect() const override;
    QRectF NoteRect() const override;

    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;
    bool IsTurned() const override { return FDir == DrBottom; }
    THoriAlign NoteHAlign() const override { return HaCenter; }
    TVertAlign NoteVAlign() const override { return FDir == DrBottom ? VaBottom : VaTop; }

private:
    TVantHCurlyDir FDir = DrTop;
};

class TVantVCurly : public TVantCurly {
    Q_OBJECT
    Q_PROPERTY(VantCurlyEnums::TVantVCurlyDir Direction READ Direction WRITE SetDirection)

public:
    using TVantCurly::TVantCurly;

    TVantVCurlyDir Direction() const { return FDir; }
    void SetDirection(TVantVCurlyDir AValue);
    QRectF BraceRect() const override;
    QRectF NoteRect() const override;

    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;
    bool IsTurned() const override { return FDir == DrRight; }
    THoriAlign NoteHAlign() const override { return FDir == DrRight ? HaRight : HaLeft; }
    TVertAlign NoteVAlign() const override { return VaMiddle; }

private:
    TVantVCurlyDir FDir = DrLeft;
};

// A sheet of paper in the component's colour with an adhesive strip at the top that
// grows with the note's width, and a wrapped note.
class TVantStickyNote : public TVantStyleTextComponent, public ICommentCom {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    bool IsComment() override { return true; }
    // The paper's outline: a rectangle in the wireframe look, a sheet with slightly
    // uneven edges and a notch near the top right corner in the others.
    QPolygonF PaperOutline() const;
    // Where the strip is drawn: centred on the top edge, as much wider than its picture
    // as the note is wider than the catalogue's width.
    QRectF StripRect() const;

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    // The catalogue's name under the Simplified Chinese interface, "StickyNote" under
    // any other.
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    QImage FBarBmp;
    float FInitWidth = 0;
};

// A map placeholder: the base draws the catalogue's picture over the whole component.
class TVantMap : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;

protected:
    void DoInitialize() override;
};
