/*
 * Draws a bar of comma-separated commands from the look's pictures and gives each command a link
 * area. A text change parses the commands into FTextItemsList and counts their characters into
 * FCharacterCount. Segments() turns that count, MinimumWidth() and the current width into
 * rectangles. PointerRect() and DrawFace() both start from Segments(), so pointer, text and link
 * areas share one layout. The count must be renewed after each parse, because Segments() divides
 * by it.
 */
#include "components/kinds/windows/VantControlPopOver.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr qreal PopOverPointerHeight = 9;
// The band under the segments that the pointer reaches into.
constexpr qreal PopOverPointerBand = 8;
// A segment adds 22 to its character share and what follows starts 2 sooner, so each command costs
// a net 20, the figure MinimumWidth() uses. The three numbers have to change together.
constexpr qreal PopOverSegmentExtra = 22;
constexpr qreal PopOverOverlap = 2;
constexpr qreal PopOverTextInsetX = 10;
constexpr qreal PopOverTextInsetY = 6;

// An empty command counts as one character, so it still gets a share of the width and cannot bring
// the total to zero.
int CommandLength(const QString& ACommand)
{
    return ACommand.isEmpty() ? 1 : static_cast<int>(ACommand.size());
}

} // namespace

void TVantControlPopOver::DoInitialize()
{
    FIsAutoDrawlSkin = false;
    TVantStyleTextComponent::DoInitialize();
    FSepatorWidth = IsSketchLook() ? 2 : 1;
    FSelectedThumb = GetKindLookPicture(FModel, 0);
    FSelectedLeft = GetKindLookPicture(FModel, 1);
    FSelectedCenter = GetKindLookPicture(FModel, 2);
    FSelectedRight = GetKindLookPicture(FModel, 3);
    const TKindLookPicture separator = GetKindLookPicture(FModel, 4);
    // The separator is recoloured once here; without a picture the image stays null and DrawFace()
    // leaves its plain black line.
    FSepartorBmp = separator.IsNull() ? QImage() : ChangeBitmapColor(separator.Bitmap, 0xFFFFFFFF);
    SetSizeModes(TComSizeModes{SmHori});
    float width = 340;
    if (IsMobilePlatform() && ParentGroup() && ParentGroup()->RootGroup())
        width = ParentGroup()->RootGroup()->Width();
    SetSize(QSizeF(width, static_cast<float>(GetDefaultBarHeight())));
    CountCharacters();
}

void TVantControlPopOver::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantControlPopOver::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("选择,全选,粘贴");
}

void TVantControlPopOver::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // The parse comes first, since the count is taken from FTextItemsList.
    ParseTextItems(1, true);
    CountCharacters();
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantControlPopOver::CountCharacters()
{
    FCharacterCount = 0;
    for (const QString& command : FTextItemsList)
        FCharacterCount += CommandLength(command);
}

// The 40 is the room left after the last separator for the right end picture. Three commands with
// a separator of 1 give 60 + 40 + 3 = 103.
qreal TVantControlPopOver::MinimumWidth() const
{
    const auto commands = static_cast<qreal>(FTextItemsList.size());
    return commands * 20 + 40 + commands * FSepatorWidth;
}

void TVantControlPopOver::DoMeasureSize()
{
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    CountCharacters();
    const QFont font = TextFont();
    qreal width = 0;
    // An empty command is measured as "a", in step with the one character CommandLength() gives
    // it.
    for (const QString& command : FTextItemsList)
        width += std::ceil(CalSingleLineTextWidth(command.isEmpty() ? QStringLiteral("a") : command, font)) + 20;
    // The 26 over the text height covers the pointer band of 8 and the two text insets of 6, with
    // 6 to spare.
    if (IsAutoSize())
        SetSize(QSizeF(width + 40, RoundHalfEven<qreal>(KindTextSize(QStringLiteral("a"), font).height()) + 26));
}

QList<TVantControlPopOver::TPopOverSegment> TVantControlPopOver::Segments() const
{
    QList<TPopOverSegment> segments;
    if (FCharacterCount <= 0)
        return segments;
    const QRectF R = GetContentRect();
    // What the fixed parts leave is shared out by character. At width 340, three commands of two
    // characters and a separator of 1 give (340 - 103) / 6 = 39.5.
    const qreal unit = (R.width() - MinimumWidth()) / FCharacterCount;
    const qreal height = R.height() - PopOverPointerBand;
    qreal x = R.left();
    for (const QString& command : FTextItemsList) {
        TPopOverSegment s;
        s.Segment = QRectF(x, R.top(), CommandLength(command) * unit + PopOverSegmentExtra, height);
        s.Text = s.Segment.adjusted(PopOverTextInsetX, PopOverTextInsetY, -PopOverTextInsetX, -PopOverTextInsetY);
        // The separator lies over the segment's last units. With a unit of 39.5 the first segment
        // spans 0 to 101, its separator 99 to 100, and the next segment starts at 100; the third
        // separator ends at 300, leaving the 40.
        x += s.Segment.width() - PopOverOverlap;
        s.Separator = QRectF(x, R.top(), FSepatorWidth, height);
        x += FSepatorWidth;
        segments.append(s);
    }
    return segments;
}

QRectF TVantControlPopOver::PointerRect() const
{
    const QList<TPopOverSegment> segments = Segments();
    const int i = SelectedIndex();
    if (i < 0 || i >= segments.size() || FSelectedThumb.IsNull())
        return QRectF();
    const QRectF& s = segments[i].Segment;
    const qreal w = FSelectedThumb.Bitmap.deviceIndependentSize().width();
    if (s.width() <= w)
        return QRectF(s.left(), s.height() - PopOverPointerHeight, w, PopOverPointerHeight);
    // Centred on the segment. The pointer is 9 high and the band 8, so the two overlap by 1 and no
    // gap shows.
    return QRectF(s.left() + (s.width() - w) / 2, GetContentRect().height() - PopOverPointerHeight, w,
                  PopOverPointerHeight);
}

void TVantControlPopOver::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const QList<TPopOverSegment> segments = Segments();
    if (segments.isEmpty())
        return;
    const QRectF R = GetContentRect();
    const QRectF pointer = PointerRect();
    // Drawn before the segments, which then paint over the pointer's top edge.
    if (!pointer.isEmpty())
        DrawKindPicture(ACanvas, FSelectedThumb.Bitmap, pointer);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    ACanvas.setPen(QColor::fromRgba(TextColor()));
    const bool sketch = IsSketchLook();
    for (int i = 0; i < segments.size(); ++i) {
        const TPopOverSegment& s = segments[i];
        if (i == 0) {
            if (!FSelectedLeft.IsNull())
                DrawKindScale9(ACanvas, FSelectedLeft.Bitmap, FSelectedLeft.Scale9, s.Segment, true);
        } else if (!FSelectedCenter.IsNull()) {
            DrawKindPicture(ACanvas, FSelectedCenter.Bitmap, s.Segment, true);
        }
        DrawKindText(ACanvas, s.Text, FTextItemsList[i], false, 1, HaCenter, VaMiddle);
        // Link areas are set while drawing, so they follow the layout of the latest paint.
        SetKindItemArea(*this, i, s.Text);
        DrawItemFlags(ACanvas, i);
        ACanvas.fillRect(s.Separator, Qt::black);
        if (!FSepartorBmp.isNull()) {
            const qreal pw = FSepartorBmp.deviceIndependentSize().width();
            const qreal ph = FSepartorBmp.deviceIndependentSize().height();
            const QRectF source = sketch ? Ltrb(1.5, 1.5, pw - 1, ph) : Ltrb(0.5, 1.5, pw, ph);
            DrawBitmap(ACanvas, FSepartorBmp, source, s.Separator, 1, true);
        }
    }
    ACanvas.restore();
    // The right end picture fills what is left after the last separator, and is skipped when
    // nothing is left.
    const qreal x = segments.last().Separator.right();
    if (!FSelectedRight.IsNull() && Width() > x)
        DrawKindPicture(ACanvas, FSelectedRight.Bitmap, Ltrb(x, R.top(), Width(), R.top() + R.height() - 8), true);
}
