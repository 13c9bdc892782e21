/*
 * Splits the alert's text into title, message and button captions, and paints them as a framed
 * box. A text change refills FTextItemsList and then derives the captions from its last line,
 * titling links and entries 0 and 1 to match. Painting derives the captions again, because the
 * message's extent depends on them, and then places the clickable areas where the buttons were
 * drawn. PrepareCache has to supply the grey button picture first, since without it only the base
 * class's face is painted. The chosen button changes only which picture is drawn, and is saved
 * with the element's properties.
 */
#include "components/kinds/forms/VantAlert.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor AlertGroundColor = 0xFFFFFFFF;
// A button that is not chosen.
constexpr TAlphaColor AlertIdleButtonColor = 0xFFCCCCCC;
// The centre of the buttons' frame picture: its rounded corners stay outside it.
const QRectF AlertButtonScale9(QPointF(20, 12), QPointF(50, 30));

QString AlertButtonCaption(const QString& APart)
{
    // An empty caption means that the button is absent, so an empty part of a comma line becomes a
    // space. The last line ",OK" therefore still gives two buttons, the left one blank.
    return APart.isEmpty() ? QStringLiteral(" ") : APart;
}

void SetAreaRect(TVantLinkArea& AArea, const QRectF& ARect)
{
    AArea.SetCoords(ARect.left(), ARect.top(), ARect.right(), ARect.bottom());
}

} // namespace

void TVantAlert::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetTextHAlign(HaCenter);
    SetTextVAlign(VaTop);
    SetSize(QSizeF(200, 130));
}

void TVantAlert::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantAlert::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // The last line holds a comma, so the default text yields two buttons: the part before it on
    // the left, the part after it on the right.
    FText = QStringLiteral("提示\r\n确定要退出?\r\n否,是");
}

void TVantAlert::SetBtnSelection(TVantYesAndNo AValue)
{
    FSelected = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------------------
// the text

void TVantAlert::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // The list is split from FText, not from AText, so it follows whatever the base handler left
    // in the member. It must be refilled before ParseButtons, which reads its last line.
    DelimiteText(FTextItemsList, 0, FText);
    ParseButtons();
    Repaint();
}

void TVantAlert::ParseButtons()
{
    FLeftBtnText.clear();
    FRightBtnText.clear();
    if (!FTextItemsList.isEmpty()) {
        const QString last = FTextItemsList.last();
        const qsizetype comma = last.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            FLeftBtnText = AlertButtonCaption(last.left(comma));
            // A third part is dropped.
            FRightBtnText = AlertButtonCaption(last.mid(comma + 1).section(QLatin1Char(','), 0, 0));
        } else if (FTextItemsList.size() > 2) {
            // With two lines or fewer and no comma, the last line is the title or the message and
            // must not turn into a button.
            FLeftBtnText = last;
        }
    }
    // Links and entries that an element read next replaces are titled as it is read.
    if (LinksAndEntriesFollow())
        return;
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    TVantOwnedList<TInteractiveEntry>& entries = FInteractiveEntries.Items;
    const QString captions[] = {FLeftBtnText, FRightBtnText};
    for (int i = 0; i < 2; ++i) {
        // Both links are kept even when a caption is empty, so index 1 means the right button
        // whether or not a left or right one is shown. Links and entries past the second are left
        // alone.
        TVantLink* link = i < links.Count() ? links[i] : ____AddLink(QString());
        link->Title = captions[i];
        TInteractiveEntry* entry = i < entries.Count() ? entries[i] : ____AddEntry();
        entry->Title = captions[i];
    }
}

QString TVantAlert::Message() const
{
    QString message;
    const qsizetype end = FTextItemsList.size() - (FLeftBtnText.isEmpty() ? 0 : 1);
    for (qsizetype i = 1; i < end; ++i)
        message += FTextItemsList[i] + QStringLiteral("\r\n");
    return message;
}

QString TVantAlert::GetButtonSelectionText(TVantYesAndNo ASelection)
{
    // Brings the captions up to date with the list first. An absent button gives an empty string;
    // only MBNone gives the "not chosen" text.
    ParseButtons();
    switch (ASelection) {
    case MBYes:
        return FRightBtnText;
    case MBNo:
        return FLeftBtnText;
    case MBNone:
        break;
    }
    return QStringLiteral("- 未选择 -");
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantAlert::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Recoloured once and then kept. If the common picture is missing the copy stays null, and the
    // next paint tries again.
    if (FDisableBmp.isNull())
        if (const QImage* frame = GetModelCommonAsset(QStringLiteral("roundRectangle")))
            FDisableBmp = ChangeBitmapColor(*frame, AlertIdleButtonColor);
}

void TVantAlert::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Leaving here also leaves the links' areas as they were.
    if (FDisableBmp.isNull())
        return;
    const QRectF L = LocalRect();
    const bool sketch = ComModelManager()->ComponentSkinType() == McSketch;
    const qreal corner = sketch ? 10 : 3;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath ground;
    ground.addRoundedRect(L.adjusted(2, 2, -2, -2), corner, corner);
    ACanvas.fillPath(ground, QColor::fromRgba(AlertGroundColor));
    ACanvas.restore();

    const QString title = FTextItemsList.value(0);
    // Must come before Message(), which uses the left caption to decide whether the last line is
    // left out.
    ParseButtons();
    const QString message = Message();
    const QImage* frame = GetModelCommonAsset(QStringLiteral("roundRectangle"));
    if (frame)
        DrawKindScale9(ACanvas, *frame, GetKindLookPicture(FModel, 0).Scale9, L);

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    QFont font = ACanvas.font();
    font.setPixelSize(TextSize() + 4);
    font.setBold(true);
    ACanvas.setFont(font);
    // Measured while the font is still bold and enlarged, so the message's top edge follows the
    // title as it is drawn.
    const qreal th = std::ceil(KindTextSize(title, font).height()) + 6;
    DrawKindText(ACanvas, L.adjusted(6, 6, -6, -6), title, false, 1, HaCenter, VaTop);
    font.setBold(false);
    ACanvas.setFont(font);
    if (!message.isEmpty() && L.top() + th + 10 < L.bottom()) {
        PrepareCanvasFont(&ACanvas);
        // The message's lines break where the text's lines do.
        QString shown = message;
        // Message() ends each line with "\r\n". Dropping the "\r" and then the last "\n" turns
        // "a\r\nb\r\n" into "a\nb", with no blank line at the end to upset the vertical alignment.
        shown.remove(QLatin1Char('\r'));
        shown.chop(1);
        DrawKindText(ACanvas,
                     QRectF(QPointF(L.left() + 12, L.top() + th + 10), QPointF(L.right() - 12, L.bottom() - 41)), shown,
                     true, 1, FTextHAlign, FTextVAlign);
    }

    TVantOwnedList<TVantLink>& links = FLinks.Items();
    const bool room = L.top() + th + 30 < L.bottom();
    const auto drawButton = [&](int AIndex, const QString& ACaption, bool AChosen, const QRectF& ARect) {
        const bool drawn = room && !ACaption.isEmpty();
        if (drawn) {
            const QImage& picture = AChosen && frame ? *frame : FDisableBmp;
            DrawKindScale9(ACanvas, picture, AlertButtonScale9, ARect);
            DrawKindText(ACanvas, ARect, ACaption, false, 1, HaCenter, VaMiddle);
        }
        // A button that is not drawn gets an empty area, so no clickable spot remains from an
        // earlier paint. The entry is synchronised afterwards because it takes its area from the
        // link.
        if (AIndex < links.Count())
            SetAreaRect(links[AIndex]->Area, drawn ? ARect : QRectF());
        SyncEntryAreaFromLink(AIndex);
        if (drawn)
            DrawItemFlags(ACanvas, AIndex);
    };
    const qreal top = L.bottom() - 35;
    const qreal bottom = L.bottom() - 5;
    // A lone left button takes the full width. In a box 200 wide it spans 5 to 195; with two
    // buttons the left spans 5 to 95 and the right 105 to 195.
    const QRectF left = FRightBtnText.isEmpty()
        ? QRectF(QPointF(L.left() + 5, top), QPointF(L.right() - 5, bottom))
        : QRectF(QPointF(L.left() + 5, top), QPointF(L.right() / 2 - 5, bottom));
    // Both calls are made even for absent buttons, since the call is also what clears their areas.
    drawButton(0, FLeftBtnText, FSelected == MBNo, left);
    drawButton(1, FRightBtnText, FSelected == MBYes,
               QRectF(QPointF(L.right() / 2 + 5, top), QPointF(L.right() - 5, bottom)));
    ACanvas.restore();
}

// ---------------------------------------------------------------------------------------
// the element

void TVantAlert::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    // The selection goes into the node the base class wrote; without that node it is not saved.
    if (pugi::xml_node props = ANode.child("controlProperties"))
        XmlSetChildText(props, VantComXml::BtnSelection, EnumValueName(FSelected));
}

void TVantAlert::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // The current selection is passed as the fallback, so an element without this value leaves it
    // unchanged.
    SetBtnSelection(ReadKindEnum(props, VantComXml::BtnSelection, FSelected));
    // Older pages keep the vertical alignment directly here; without it the alignment
    // read from "textSet" stays.
    if (props.child(VantComXml::TextVAlign))
        SetTextVAlign(ReadKindEnum(props, VantComXml::TextVAlign, VaTop));
}
