#pragma once
// The alert box: a rounded panel with a bold title, a wrapped message and one or two
// buttons along the bottom, all from the text's lines. Line 0 is the title; a last line
// with a comma holds the captions of the left ("no") and right ("yes") buttons; without
// one, a third or later last line captions a single left button. The two buttons are the
// kind's clickable items: link and entry 0 for the left one, 1 for the right one.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantAlert : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantYesAndNo BtnSelection READ BtnSelection WRITE SetBtnSelection)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TTextVAlignEnum* TextVAlignEnum READ TextVAlignEnum WRITE SetTextVAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // Which button shows as chosen: MBYes the right one, MBNo the left one.
    TVantYesAndNo BtnSelection() const { return FSelected; }
    void SetBtnSelection(TVantYesAndNo AValue);
    // The captions; empty when the button is absent.
    const QString& LeftBtnText() const { return FLeftBtnText; }
    const QString& RightBtnText() const { return FRightBtnText; }
    // The message lines, each followed by a line break.
    QString Message() const;
    // How the page editor captions a value of BtnSelection.
    QString GetButtonSelectionText(TVantYesAndNo ASelection);

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // The buttons' links and entries are placed while drawing.
    void UpdateLinkAreas(QPainter& ACanvas) override { Q_UNUSED(ACanvas); }
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    // Sets the captions from the last line (both cleared first) and titles links and
    // entries 0 and 1 after them, adding those that are missing.
    void ParseButtons();

    QString FLeftBtnText;
    QString FRightBtnText;
    TVantYesAndNo FSelected = MBNone;
    // The common "roundRectangle" in grey: a button that is not chosen.
    QImage FDisableBmp;
};
