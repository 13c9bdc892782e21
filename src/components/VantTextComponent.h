#pragma once
// The base of every component kind that shows text: the text and its font, colour,
// alignment and line spacing, a selected item with its colour, the text split into items
// that carry a link and an interaction entry each, the measuring hooks, and the "textSet"
// part of the component's element. TVantStyleTextComponent publishes the font settings to
// the inspector; most kinds derive from it.
//
// Text arrives only as committed text (an inspector value or the in-place editor's result
// through InspectorValueToProperty "Text"); an input method's composition is never taken.
// The in-place editor and the input method's candidate window open at TextInputPos and
// use TextFont.

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QStringList>

#include "components/VantComponent.h"

// The style choice the inspector shows as four icon buttons (bold, italic, underline,
// strike-out).
class TFontStylesEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(TFontStyles FontStyles READ FontStyles WRITE SetFontStyles)
public:
    explicit TFontStylesEnum(QObject* AParent = nullptr);
    TFontStyles FontStyles() const { return FFontStyles; }
    void SetFontStyles(TFontStyles AValue) { FFontStyles = AValue; }

private:
    TFontStyles FFontStyles;
};

// The horizontal alignment choice (left, centre, right).
class TTextHAlignEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(THoriAlign TextAlign READ TextAlign WRITE SetTextAlign)
public:
    explicit TTextHAlignEnum(QObject* AParent = nullptr);
    THoriAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(THoriAlign AValue) { FTextAlign = AValue; }

private:
    THoriAlign FTextAlign = HaLeft;
};

// The vertical alignment choice (top, middle, bottom).
class TTextVAlignEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(TVertAlign TextVAlign READ TextVAlign WRITE SetTextVAlign)
public:
    explicit TTextVAlignEnum(QObject* AParent = nullptr);
    TVertAlign TextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(TVertAlign AValue) { FTextVAlign = AValue; }

private:
    TVertAlign FTextVAlign = VaTop;
};

class TVantTextComponent : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    TVantTextComponent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantTextComponent() override;

    // ---- the text and its items ----
    const QString& Text() const { return FText; }
    // A non-empty value becomes the text; an empty one gives the default text the first
    // time and the reset text afterwards. DoTextChanged receives the value as given.
    void SetText(const QString& AValue);
    const QStringList& Items() const { return FTextItemsList; }
    void SetItems(const QStringList& AValue) { FTextItemsList = AValue; }
    // Splits the text into items (mode 0 at line feeds, 1 at commas, then at full-width
    // commas) and titles link i and interaction entry i after item i, adding the missing
    // ones. With AIsRemoveSurplus, links and entries beyond the new items go, unless there
    // were no items before. Another mode raises "Delimite mode error.".
    void ParseTextItems(int AMode, bool AIsRemoveSurplus);
    bool IsParseText() const { return FIsParseText; }
    int SelectedIndex() const { return FSelectedIndex; }
    // Stored at most as the last item's index (-1 without items); an index of an item is
    // reported through DoSelectedIndexChanged.
    void SetSelectedIndex(int AValue);
    TAlphaColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TAlphaColor AValue);

    // ---- font and colour ----
    const QString& TextFontFamily() const { return FTextFontFamily; }
    void SetTextFontFamily(const QString& AValue);
    int TextSize() const { return FTextSize; }
    void SetTextSize(int AValue);
    TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(TAlphaColor AValue);
    TFontStyles TextFontStyles() const { return FTextFontStyles; }
    void SetTextFontStyles(TFontStyles AValue);
    // The text size follows the page's default text size until it is changed in the
    // inspector.
    bool UseDefaultTextSize() const { return FUseDefaultTextSize; }
    void SetUseDefaultTextSize(bool AValue) { FUseDefaultTextSize = AValue; }
    // The font the text is drawn and edited with (family, size in pixels, styles).
    QFont TextFont() const;

    // ---- alignment, spacing, padding ----
    THoriAlign TextHAlign() const { return FTextHAlign; }
    void SetTextHAlign(THoriAlign AValue);
    TVertAlign TextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(TVertAlign AValue);
    TRange* LineSpacingMultiple() { return &FLineSpacingMultiple; }
    void SetLineSpacingMultiple(TRange* AValue);
    // The line distance of the current font times the spacing factor, set by
    // PrepareCanvasFont.
    float LineSpacingValue() const { return FLineSpacingValue; }
    int TextPadding() const { return FTextPadding; }
    void SetTextPadding(int AValue);

    // ---- the inspector's icon choices ----
    // Assigning a choice copies its value into the component (the inspector edits the
    // component's own choice in place and assigns it back).
    // Each choice is made on first use, with the component's value.
    TFontStylesEnum* StylesEnum() const;
    void SetStylesEnum(TFontStylesEnum* AValue);
    TTextHAlignEnum* TextHAlignEnum() const;
    void SetTextHAlignEnum(TTextHAlignEnum* AValue);
    TTextVAlignEnum* TextVAlignEnum() const;
    void SetTextVAlignEnum(TTextVAlignEnum* AValue);

    // ---- in-place editing ----
    // Where the in-place editor opens, in the component's coordinates.
    QPointF TextInputPos() const { return GetTextInputPos(); }
    TComNotifyEvent OnStartTextInput;

    // ---- measuring ----
    // Whether there is a canvas to measure on: the component is in a scene or is being
    // painted for a snapshot.
    bool HasCanvas() const;
    // With a painter, or with a canvas available: sets the painter's font and pen to the
    // text settings and the line distance from the height of "YLj". Kinds call it before
    // they measure or draw text; false when there was nothing to prepare.
    bool PrepareCanvasFont(QPainter* APainter = nullptr);
    // True measures at once (when a canvas is available) and clears the flag; while the
    // element is read, once when it has been read.
    void SetNeedMeasureSize(bool AValue);
    bool IsNeedMeasureSize() const { return FIsNeedMeasureSize; }
    // DoMeasureSize and a repaint when a canvas is available; nothing otherwise.
    void MeasureSize();

    // ---- overrides ----
    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void ElementRead() override;
    void UpdateInspectorProps() override;
    void UpdateLinkAreas(QPainter& ACanvas) override;
    void DoPreviewLinkItemDown(int AIndex) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

    // ---- hooks of the kinds, in their order ----
    // Measures the text and, for auto-sized kinds, fits the component to it.
    virtual void DoMeasureSize() {}
    // Called with the value just given to Text (kinds split it into items here).
    virtual void DoTextChanged(const QString& AText) { Q_UNUSED(AText); }
    virtual void DoTextColorChanged(TAlphaColor AColor) { Q_UNUSED(AColor); }
    virtual void DoTextSizeChanged(int ASize) { Q_UNUSED(ASize); }
    virtual void DoTextFontFamilyChanged(const QString& AFamily) { Q_UNUSED(AFamily); }
    virtual void DoTextFontStylesChanged(TFontStyles AStyles) { Q_UNUSED(AStyles); }
    virtual void DoTextHAlignChanged(THoriAlign AAlign) { Q_UNUSED(AAlign); }
    virtual void DoTextVAlignChanged(TVertAlign AAlign) { Q_UNUSED(AAlign); }
    // Calls DoTextFontStylesChanged with the choice's styles.
    virtual void DoStylesEnumChanged(TFontStylesEnum* AEnum);
    virtual void DoTextHAlignEnumChanged(TTextHAlignEnum* AEnum) { Q_UNUSED(AEnum); }
    virtual void DoTextVAlignEnumChanged(TTextVAlignEnum* AEnum) { Q_UNUSED(AEnum); }
    // Called with a new selected index that names an item.
    virtual void DoSelectedIndexChanged(int AIndex) { Q_UNUSED(AIndex); }
    // The text shown when there is none: here the kind id.
    virtual void SetDefaultText();
    // The text after it was cleared once it had been set: here the default text.
    virtual void ResetText() { SetDefaultText(); }
    // Whether the text an element read right after initialisation sets leaves the kind as
    // setting the catalogue text first and then that text would: true here, false for a
    // kind whose text setting builds on the text set before.
    virtual bool CatalogueTextReplacedByElement() const { return true; }
    // Where the in-place editor opens: here (0, 0).
    virtual QPointF GetTextInputPos() const { return FTextInputPos; }
    virtual void DoLineSpacingChanged() {}

protected:
    // The text settings: catalogue font family and the default text size (or the page's
    // defaults), the text assigned once through its setter, the selected colour, and a
    // measurement left pending. Kinds call the parent first.
    void DoInitialize() override;
    void DoTextSizeFromInspector() override { FUseDefaultTextSize = false; }
    // Tells the page editor that the property changed.
    void DispatchChange(const QString& APropName, bool AForceUpdate = false);

    bool FIsParseText = false;
    // Made on first use (StylesEnum, TextHAlignEnum, TextVAlignEnum); while they exist the
    // setters keep them in step with the values.
    mutable TFontStylesEnum* FTextFontStylesEnum = nullptr;
    mutable TTextHAlignEnum* FTextHAlignEnum = nullptr;
    mutable TTextVAlignEnum* FTextVAlignEnum = nullptr;
    TRange FLineSpacingMultiple{1, 1, 10, 0.1f};
    float FLineSpacingValue = 0;
    unsigned CountOfSetText = 0;
    bool FIsNeedMeasureSize = false;
    bool FMeasureDeferred = false; // asked for while the element was read
    // The catalogue text was left unset for an element read next (DoInitialize): the next
    // splitting of the text counts the items it would have made.
    bool FCatalogueItemsLeftOut = false;
    QStringList FTextItemsList;
    QPointF FTextInputPos;
    QString FTextFontFamily;
    TFontStyles FTextFontStyles;
    THoriAlign FTextHAlign = HaLeft;
    TVertAlign FTextVAlign = VaTop;
    int FSelectedIndex = 0;
    TAlphaColor FTextColor = 0xFF000000;
    QString FText;
    int FTextSize = 12;
    TAlphaColor FSelectedColor = 0xFF41C7DB;
    bool FUseDefaultTextSize = true;
    int FTextPadding = 0;
};

// A text component whose font family, text colour, text size and style choice are shown
// in the inspector.
class TVantStyleTextComponent : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)
public:
    using TVantTextComponent::TVantTextComponent;
};

// The plain text of the text area's markup: bold, italic, bracket, strike-through,
// ampersand-pair and colour marks removed, escaped characters ("\*", "\[", "\]", "\-",
// "\&", "**") kept as the characters.
QString StripTextMarkup(const QString& ATextArea);
