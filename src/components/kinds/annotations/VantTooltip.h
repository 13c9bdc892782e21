#pragma once
// The two bubble kinds: the tool tip (a rounded bubble with a pointed tip on one of
// eight places of its border, body and tip inside filled with the component's colour)
// and the call-out (a numbered marker: a filled circle while small, a rounded rectangle
// when it grows).

#include <QMarginsF>
#include <QPainterPath>
#include <array>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// The tool tip's direction choice (the inspector shows it as icon buttons: one picture
// per direction, in the order of TAroundDirection).
class TToolTipDirection : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(TAroundDirection Direction READ Direction WRITE SetDirection)
public:
    explicit TToolTipDirection(QObject* AParent = nullptr);
    TAroundDirection Direction() const { return FDirection; }
    void SetDirection(TAroundDirection AValue) { FDirection = AValue; }

private:
    TAroundDirection FDirection = AdLeftBottom;
};

class TVantTooltip : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TToolTipDirection* Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TTextVAlignEnum* TextVAlignEnum READ TextVAlignEnum WRITE SetTextVAlignEnum)

public:
    TVantTooltip(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantTooltip() override;

    // The component's own choice; the inspector edits it in place and assigns it back.
    TToolTipDirection* Direction() const { return FTipDirection; }
    // Copies another choice's value; marks the tip picture to be rebuilt and repaints.
    void SetDirection(TToolTipDirection* AValue);
    TAroundDirection TipDirection() const { return FTipDirection->Direction(); }
    void SetTipDirection(TAroundDirection AValue);
    // The room kept free for the tip on its side (as of the last paint).
    const QMarginsF& TipRoom() const { return FCPadding; }
    // The inside of a tip picture, in its pixels (outlines of the current look).
    const QPainterPath& TipPath(TAroundDirection ADirection) const { return FTipPaths[ADirection]; }
    // The tip picture of the current direction with its inside in Color (null until
    // the next paint builds it).
    const QImage& DrawingTip() const { return FDrawingTipBmp; }

    // Recolours the tip too.
    void SetColor(TAlphaColor AValue) override;
    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // A cleared text stays empty.
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    // The eight tip outlines of the current look.
    void BuildTipPaths();

    TKindLookPicture FBgBmp;
    // The tip pictures, by direction.
    std::array<TKindLookPicture, 8> FTipBmps;
    TToolTipDirection* FTipDirection = nullptr;
    std::array<QPainterPath, 8> FTipPaths;
    QImage FDrawingTipBmp;
    QMarginsF FCPadding;
    float FTipPadding = 0;
    float FCornerRadius = 10;
    bool FIsNeedRepaintDrawingBmp = true;
    bool FSketch = true;
};

class TVantCallOut : public TVantStyleTextComponent, public ICommentCom {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    bool IsComment() override { return true; }
    // Whether the border picture is wider and higher than the component (it then draws
    // as a circle).
    bool IsSmall() const;

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FBorderBmp;
    bool FSketch = true;
};
