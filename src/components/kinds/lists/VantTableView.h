#pragma once
// Two mobile list kinds whose items come from the text, each item with its own link and
// interaction entry; a press on an item in preview selects it:
// - the table view: rows of a phone table, one per line, separated by lines; a two-letter
//   suffix (read by SplitTableViewLine) puts an accessory picture at the row's right end;
// - the tabs: equal-width captions cut at commas, short rules between them, a bar under
//   the selected one and a line along the bottom.

#include <array>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/lists/ListMarkup.h"

class TVantTableView : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TRange* ItemHeight() { return &FItemHeight; }
    void SetItemHeight(TRange* AValue);
    // Whether the catalogue frame is drawn (stored as "borderStyle").
    bool IsSkinDrawn() const { return FIsAutoDrawlSkin; }
    // The accessory picture of a suffix, recoloured (null before PrepareCache or for TaNone).
    const QImage& AccessoryPicture(TTableAccessory AAccessory) const;

    void PrepareCache() override;
    void DoBorderVisibleChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    // A row's caption without its accessory suffix.
    QString InteractiveEntryCaption(int AIndex) override;

protected:
    void DoInitialize() override;

private:
    TRange FItemHeight{25, 16, 180, 1};
    // By TTableAccessory: the catalogue pictures and their dark grey copies.
    std::array<TKindLookPicture, TaCheckMark + 1> FPictures;
    std::array<QImage, TaCheckMark + 1> FDrawing;
};

class TVantAndroidTabs : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // The size right after the look was loaded: auto size never goes below it.
    QSizeF DefaultSize() const { return QSizeF(FDefaultWidth, FDefaultHeight); }
    float SeparateWidth() const { return FSeparateWidth; }

    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    float FDefaultWidth = 0;
    float FDefaultHeight = 0;
    TKindLookPicture FBottomBmp;
    TKindLookPicture FSeparatorBmp;
    float FSeparateWidth = 2;
    TVantComponentSkinType FLook = McNone;
};
