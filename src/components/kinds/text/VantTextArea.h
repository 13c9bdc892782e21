#pragma once
// The text area: a multi-line text box that shows its text without the markup and fills
// itself with a paragraph of demo text when it is made.

#include <memory>

#include "components/VantTextComponent.h"
#include "components/kinds/text/VantAutoFiller.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantTextArea : public TVantStyleTextComponent, public IAutoFill {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TTextVAlignEnum* TextVAlignEnum READ TextVAlignEnum WRITE SetTextVAlignEnum)
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple)

public:
    TVantTextArea(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantTextArea() override;

    // The text as shown: the markup removed.
    QString ShownText() const { return StripTextMarkup(FText); }
    // Made when first asked for (seeding its generator costs more than the rest of making
    // a text area).
    TVantAutoFillTexter* AutoFiller() const;

    // ---- IAutoFill ----
    bool GetIsAutoFillState() const override { return FIsAutoFillState; }
    // Stores the state and fills one paragraph, whatever the state.
    void SetIsAutoFillState(bool AValue) override;
    // The filler's text for that many paragraphs; an empty result leaves no text.
    void AutoFill(int AParagraphNumber) override;
    // The auto-fill dialog, modal; OK fills one paragraph.
    void ShowAutoFillDlg() override;
    // Leaves the text area without text.
    void ClearFill() override;

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    // An empty text empties the text area (the default text does not come back).
    void DoTextChanged(const QString& AText) override;
    // The vertical scroll bar stays only while the border shows.
    void DoBorderVisibleChanged(bool AValue) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    mutable std::unique_ptr<TVantAutoFillTexter> FAutoFiller;
    bool FIsAutoFillState = true;
};
