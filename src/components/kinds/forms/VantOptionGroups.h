#pragma once
// The radio-button group and the check-box group: one option per text line, its mark
// ("(o)", "[x]", ...) choosing its picture, laid out in a column or a row with a gap
// between the options. Each line is an item with its own link and interaction entry.

#include "components/VantTextComponent.h"
#include "components/kinds/forms/KindMarks.h"
#include "components/kinds/frame/VantKindFrame.h"

// The four option pictures of a group (look pictures 0 to 3: selected, selected and
// disabled, normal, normal and disabled).
struct TOptionPictures {
    TKindLookPicture Selected;
    TKindLookPicture SelectedDisabled;
    TKindLookPicture Up;
    TKindLookPicture UpDisabled;

    void Load(const TVantComModel* AModel);
    // The picture of a mark; null for plain text.
    const QImage& ForMark(TOptionMark AMark) const;
};

class TVantRadioButtonGroup : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(TRange* GAP READ GAP WRITE SetGAP)
    Q_PROPERTY(TInternalLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(TVantRadioDirection RadioDirection READ RadioDirection WRITE SetRadioDirection)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TRange* GAP() { return &FGap; }
    void SetGAP(TRange* AValue);
    TInternalLayout Layout() const { return FLayout; }
    // Stores the layout and fits the size to the options at once; a row resizes only in
    // width, a column only in height.
    void SetLayout(TInternalLayout AValue);
    TVantRadioDirection RadioDirection() const { return FRadioDirection; }
    void SetRadioDirection(TVantRadioDirection AValue);
    // The height of one option line, as last measured.
    float ItemHeight() const { return FItemHeight; }

    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    // The option's width: its caption, and the picture when it has one.
    qreal OptionWidth(const TOptionItem& AItem, const QFont& AFont) const;
    void DrawOption(QPainter& ACanvas, const TOptionItem& AItem, const QRectF& ACell);

    TOptionPictures FBmps;
    float FIconSize = 15;
    float FItemHeight = 0;
    TRange FGap{10, 6, 40, 1};
    TInternalLayout FLayout = vertical;
    TVantRadioDirection FRadioDirection = rdRadioLeft;
};

class TVantCheckBoxGroup : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(TInternalLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(TRange* GAP READ GAP WRITE SetGAP)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TRange* GAP() { return &FGap; }
    // Copies the range and repaints; the size follows at the next measuring.
    void SetGAP(TRange* AValue);
    TInternalLayout Layout() const { return FLayout; }
    void SetLayout(TInternalLayout AValue);
    float ItemHeight() const { return FItemHeight; }

    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    TOptionPictures FBmps;
    float FItemHeight = 20;
    TInternalLayout FLayout = vertical;
    TRange FGap{10, 6, 40, 1};
};
