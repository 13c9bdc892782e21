/*
 * Keeps and paints a multi-line text that can be filled with generated paragraphs. AutoFill and
 * ClearFill replace the text through SetText, while SetDefaultText writes FText directly. FText
 * keeps its markup, which is stripped again at each paint. DoBorderVisibleChanged stores the
 * border state in FIsActualBorderVisible, and both the inspector and the drawing read it to decide
 * about the vertical scroll bar.
 */
#include "components/kinds/text/VantTextArea.h"

#include <QFontMetricsF>
#include <QPainter>

#include "components/VantPropConsts.h"
#include "components/kinds/text/FormTextAreaAutoFillDlg.h"
#include "foundation/core/SysUtils.h"

TVantTextArea::TVantTextArea(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStyleTextComponent(AParentGroup, AComTypeID, AZOrder)
{
}

TVantTextArea::~TVantTextArea() = default;

void TVantTextArea::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FIsAutoFillState = true;
    SetWidth(240);
    SetHeight(static_cast<float>(3 * GetDefaultInputHeight()));
    // The text of an element read next replaces the demo paragraph.
    if (!PropertiesFollow())
        AutoFill(1);
    SetBorderVisible(false);
}

void TVantTextArea::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTextArea::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("这是多行文本，\r\n你可以输入多行文字");
}

// ---------------------------------------------------------------------------------------
// demo text

void TVantTextArea::SetIsAutoFillState(bool AValue)
{
    FIsAutoFillState = AValue;
    AutoFill(1);
}

TVantAutoFillTexter* TVantTextArea::AutoFiller() const
{
    // The member is mutable so that this const getter can create it. The text area keeps
    // ownership, so callers must not delete the returned pointer.
    if (!FAutoFiller)
        FAutoFiller = std::make_unique<TVantAutoFillTexter>();
    return FAutoFiller.get();
}

void TVantTextArea::AutoFill(int AParagraphNumber)
{
    SetText(AutoFiller()->MakeText(AParagraphNumber));
}

void TVantTextArea::ShowAutoFillDlg()
{
    TFrm_TextAreaAutoFillDlg dialog(GetCurrentModalForm());
    if (dialog.exec() == mrOk)
        AutoFill(1);
}

void TVantTextArea::ClearFill()
{
    SetText(QString());
}

void TVantTextArea::DoTextChanged(const QString& AText)
{
    // The base handler runs first, so that for an empty text the clear below has the last word on
    // FText.
    TVantStyleTextComponent::DoTextChanged(AText);
    if (AText.isEmpty())
        FText.clear();
    Repaint();
}

// ---------------------------------------------------------------------------------------
// border and inspector

void TVantTextArea::DoBorderVisibleChanged(bool AValue)
{
    TVantStyleTextComponent::DoBorderVisibleChanged(AValue);
    FIsActualBorderVisible = AValue;
    // Hiding the border switches the bar off. Showing it passes on the bar's present state, so the
    // border alone does not switch a bar on. UpdateInspectorProps reads both values and therefore
    // comes after them.
    SetShowVerticalScrollBar(AValue && ShowVerticalScrollBar());
    UpdateInspectorProps();
    Repaint();
}

void TVantTextArea::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::ShowVerticalScrollBar, FIsActualBorderVisible);
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar());
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantTextArea::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const QRectF area = BorderVisible() ? GetContentRect() : LocalRect();
    ACanvas.fillRect(area, QColor::fromRgba(Color()));
    // The text lies over the whole component, clear of a vertical scroll bar.
    const qreal rightMargin = FIsActualBorderVisible && ShowVerticalScrollBar() ? GetScrollBarWidth() : 0;
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    // The line distance is the height of one text line times the multiple: a height of 20 with a
    // multiple of 1.5 gives 30.
    const qreal lineSpacing =
        QFontMetricsF(font).size(Qt::TextSingleLine, QStringLiteral("YLk")).height() * FLineSpacingMultiple.FValue;
    QString text = ShownText();
    // The pair has to be replaced before the single carriage return. In the other order "a\r\nb"
    // would become "a\n\nb" and show an extra blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    DrawKindText(ACanvas, LocalRect().adjusted(0, 0, -rightMargin, 0), text, true, 1, FTextHAlign, FTextVAlign,
                 lineSpacing);
    ACanvas.restore();
}
