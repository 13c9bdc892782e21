#pragma once
// Three single-line input look-alikes drawn from look pictures: the text field (an
// underline with a send icon at its right end, as on phones), the labelled input (a
// caption and a box beside it, "label,input" in one text) and the spinner (a drop-down
// selector box). A disabled one is drawn in grey.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantTextField : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(bool ShowIcon READ ShowIcon WRITE SetShowIcon)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool AValue);
    // Drops the drawn copies; they are rebuilt for the status before the next paint.
    void SetStatus(TVantComStatus2 AValue) override;
    // Where the send icon is drawn; empty when it is not.
    QRectF IconRect() const;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    // A cleared text stays empty.
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    QImage FSendIcon;
    QImage FSkin;
    QImage FSendIconTmp;
    QImage FSkinTmp;
    bool FShowIcon = true;
};

class TVantLabelTextInput : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // The text before and after its first comma, as last measured.
    const QString& LabelText() const { return FLabelText; }
    const QString& InputText() const { return FInputText; }
    // Both drop the recoloured box; it is rebuilt before the next paint.
    void SetBorderColor(TAlphaColor AValue) override;
    void SetStatus(TVantComStatus2 AValue) override;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    QRectF GetContentRect() const override;
    void DoMeasureSize() override;
    void SetDefaultText() override;
    // The default text once, then an empty text: label and input empty.
    void ResetText() override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FSkin;
    QImage FSkinTmp;
    QString FLabelText;
    QString FInputText;
};

class TVantSpinner : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    void SetStatus(TVantComStatus2 AValue) override;
    // Where the text is written.
    QRectF TextRect() const;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void DoTextChanged(const QString& AText) override;
    // The catalogue's name in Simplified Chinese, else the kind id.
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    QImage FPopupSkin;
    TKindLookPicture FSkin;
    QImage FPopupSkinTmp;
    QImage FSkinTmp;
};
