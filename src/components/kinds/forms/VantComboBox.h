#pragma once
// The drop-down list box: a closed box showing the selected entry with a drop button at
// its right end and, while IsUnfolded is on, the list of all entries below it inside the
// same component. The entries are the lines of the text. The closed box and every entry
// carry their own link: item 0 is the box (a copy of one line), items 1.. are the rows.
// Only visible links are enabled: the box's alone while the list is closed, all of them
// while it is open. In preview a press on a row selects it.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantComboBox : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(bool IsUnfolded READ IsUnfolded WRITE SetIsUnfolded)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    bool IsUnfolded() const { return FDropDown; }
    // Opens or closes the list; the height follows the list while it is open.
    void SetIsUnfolded(bool AValue);
    // The height of the closed box; the open list takes the rest of the height.
    float BaseHeight() const { return FBaseHeight; }
    // The colour of frame, separator and triangle: pale while disabled.
    TAlphaColor LineColor() const;
    // The colour of the captions: pale while disabled.
    TAlphaColor CaptionColor() const;

    void SetStatus(TVantComStatus2 AValue) override;
    void SetBorderColor(TAlphaColor AValue) override;
    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // The links are placed while drawing; the entries follow them here.
    void UpdateLinkAreas(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void DoSetSizeLocked(bool AValue) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void DoSelectedIndexChanged(int AIndex) override;
    // A press on a row selects it; a press on the box follows the box's link and keeps
    // the entry the box shows.
    void DoPreviewLinkItemDown(int AIndex) override;
    void SetDefaultText() override;
    // Setting the text takes the box's link and entry from those the text set before made.
    bool CatalogueTextReplacedByElement() const override { return false; }
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    // Box link alone while closed, every link while open.
    void EnableLinks();
    // The catalogue's box height for the project's platform.
    float ModelBaseHeight() const;
    void DropPictures();

    TKindLookPicture FFramePicture;
    TKindLookPicture FTrianglePicture;
    // The frame, the down triangle and the separator in the line colour; null until
    // PrepareCache makes them.
    QImage FRectBmp;
    QImage FTriangleBmp;
    QImage FSeparatBmp;
    bool FDropDown = false;
    float FBaseHeight = 0;
};
