#pragma once
// The accordion: group headings, one line each, of which the group holding the selected
// item is expanded to show its child lines ("-" in front); the headings after it are
// pushed to the bottom. Every item, heading or child, has its own link and interaction
// entry over its row.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// What the item lines and the selected index make visible.
struct TAccordionRows {
    int Heads = 0;    // headings (lines not starting with "-")
    int Expanded = 0; // the 1-based heading whose group holds the selected item; 0 for none
    int Selected = 0; // the selected index
    int Rows = 0;     // headings plus the children of the expanded group
};

class TVantAccordion : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    float ItemHeight() const { return FItemHeight; }
    // The indentation of child lines, as last measured.
    float Indentation() const { return FIndentation; }
    TAccordionRows CountVisibleRows() const;

    void DoBorderVisibleChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    // An "itemHeight" of "0", or one that is no positive finite number, is ignored.
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;
    // The opened group changes the rows auto size counts.
    void DoSelectedIndexChanged(int AIndex) override;

private:
    float FItemHeight = 29;
    float FDefaultWidth = 150;
    float FDefaultHeight = 245;
    float FIndentation = 0;
};
