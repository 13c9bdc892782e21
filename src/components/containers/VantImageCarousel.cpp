/*
 * Plays a set of picture panels as a slide show in preview and lets the user fill it from picture
 * files while designing. One cycle runs from Start over the timer to Tick, Switch and the switch
 * animation, after which doAfterInteractionFinish arms the timer again. Marks, arrows and swipes
 * arrive through the overlay layer and join that cycle at Jump. FMaySkip holds back jumps while an
 * animation runs. FStopped marks the end: Stop deletes timer and layer, and neither is built
 * again.
 */
#include "components/containers/VantImageCarousel.h"

#include <QPainter>
#include <QPainterPath>
#include <QtDebug>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantPropConsts.h"
#include "components/containers/FormMultiImgSelect.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"
#include "interactions/InteractiveEntries.h"

namespace {

const QString KBackgroundKind = QStringLiteral("ImageBackground");
const QString KItemAliasPrefix = QStringLiteral("Image ");
// A mark of 16 at a step of 26 leaves a gap of 10 between neighbours; PaintIndicator relies on
// that difference when it centres the row.
constexpr float KMarkSize = 16;
constexpr float KMarkStep = 26;

// A function-local static is built at first use, so setting a chooser does not depend on the
// start-up order of other statics.
TVantImageCarousel::TPictureChooser& CarouselPictureChooser()
{
    static TVantImageCarousel::TPictureChooser chooser;
    return chooser;
}

// An enumeration child: ADefault when missing, AUnknown for a name of no value.
template <typename E>
E CarouselEnumChild(const pugi::xml_node& AProps, const char* AName, E ADefault, E AUnknown)
{
    if (!AProps.child(AName))
        return ADefault;
    const E unknownProbe = ReadKindEnum<E>(AProps, AName, AUnknown);
    return unknownProbe;
}

} // namespace

// =======================================================================================
// the indicator layer

TCarouselIndicatorLayer::TCarouselIndicatorLayer(TVantImageCarousel* ACarousel)
    : TVantControl(nullptr), FCarousel(ACarousel)
{
    SetIsOverlay(true);
    SetParentControl(ACarousel);
    SetAlign(TAlignLayout::Contents);
    SetBounds(0, 0, ACarousel->Width(), ACarousel->Height());
    // The layer lies over the items and has to take the mouse itself. Hover events are needed too,
    // since the arrows react to moves without a pressed button.
    SetHitTest(true);
    setAcceptHoverEvents(true);
}

void TCarouselIndicatorLayer::Paint(QPainter& ACanvas)
{
    TVantControl::Paint(ACanvas);
    if (FCarousel)
        FCarousel->PaintIndicator(ACanvas);
}

void TCarouselIndicatorLayer::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    if (FCarousel)
        FCarousel->IndicatorMouseDown(QPointF(AX, AY));
}

void TCarouselIndicatorLayer::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    if (FCarousel)
        FCarousel->IndicatorMouseMove(QPointF(AX, AY), AShift.Contains(ssLeft));
    // IndicatorMouseMove only updates the hover flags; this repaint is what makes an arrow appear
    // or vanish.
    Repaint();
}

void TCarouselIndicatorLayer::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    if (FCarousel)
        FCarousel->IndicatorMouseUp(QPointF(AX, AY));
}

// =======================================================================================
// TVantImageCarousel

const QString& TVantImageCarousel::EmptyPrompt()
{
    static const QString text = QStringLiteral("双击添加图片");
    return text;
}

void TVantImageCarousel::SetPictureChooser(TPictureChooser AChooser)
{
    CarouselPictureChooser() = std::move(AChooser);
}

TVantImageCarousel::TVantImageCarousel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantContentPanelBase(AParentGroup, AComTypeID, AZOrder)
{
    // Single shot: doAfterInteractionFinish arms it anew, so the interval counts from the end of
    // an animation and ticks cannot pile up during a long one.
    FPlayTimer = new TClockTimer(this);
    FPlayTimer->setSingleShot(true);
    connect(FPlayTimer, &TClockTimer::timeout, this, [this] { Tick(); });
    GetMessageCenter()->RegObservable(this);
}

TVantImageCarousel::~TVantImageCarousel()
{
    // Taken off the message center first, so that no command reaches the carousel while Stop takes
    // it apart.
    GetMessageCenter()->UnRegObservable(this);
    Stop();
}

void TVantImageCarousel::DoInitialize()
{
    TVantContentPanelBase::DoInitialize();
    // Follows the inherited step because that sets its own size; the panel base alone would leave
    // 300 by 300.
    SetSize(QSizeF(400, 100));
    SetAssistActionKinds(TVantComAssistActionKinds{asMultiImage});
    SetEditMode(emReadonly);
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
}

// ---- properties ----

void TVantImageCarousel::SetIsAutoPlay(bool AValue)
{
    // The interval is offered only with auto play on, hence the inspector update. A running timer
    // is not touched; Start reads the flag the next time it is called.
    FIsAutoPlay = AValue;
    UpdateInspectorProps();
}

void TVantImageCarousel::SetIsShowIndicator(bool AValue)
{
    // Takes effect when preview begins, since that is where the layer is created; here only the
    // inspector follows.
    FIsShowIndicator = AValue;
    UpdateInspectorProps();
}

void TVantImageCarousel::SetIndicatorType(TImageSliderIndicatorType AValue)
{
    FIndicatorType = AValue;
    Repaint();
}

void TVantImageCarousel::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    Repaint();
}

void TVantImageCarousel::SetIndicatorDirection(TImageSliderIndicatorDirection AValue)
{
    FIndicatorDirection = AValue;
    Repaint();
}

void TVantImageCarousel::UpdateInspectorProps()
{
    TVantContentPanelBase::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::Color, false);
    SetInspectorPropVisible(VantProps::Alpha100, false);
    SetInspectorPropVisible(VantProps::IndicatorColor, FIsShowIndicator);
    SetInspectorPropVisible(VantProps::IndicatorType, FIsShowIndicator);
    SetInspectorPropVisible(VantProps::IndicatorDirection, FIsShowIndicator);
    SetInspectorPropVisible(VantProps::PlayInterval, FIsAutoPlay);
}

// ---- items ----

void TVantImageCarousel::AddNewItem()
{
    TVantComponent* item = CreateItem(KBackgroundKind);
    if (!item)
        return;
    // Set directly, without SetSelectedIndex, so FSelectedIndex lags behind until the caller
    // selects by index, as AppendImages does at its end.
    FSelectedItem = item;
    // The count is taken after the item was created, so the first one is "Image 1".
    item->SetAlias(KItemAliasPrefix + QString::number(FItems.size()));
}

void TVantImageCarousel::SelectAloneInParent()
{
    // Not while the page is loaded: reading a page selects nothing.
    IVantPageWorker* worker = PageWorker();
    if (!worker || !worker->DispatchesPropertyChanges())
        return;
    if (auto* parent = qobject_cast<TVantGroup*>(ParentGroup())) {
        parent->SelNone();
        parent->SelOneItem(this);
    }
}

// Turns each readable file into an item that fills the carousel, and empties AFiles. A file that
// cannot be read or copied is logged and skipped while the others go on.
void TVantImageCarousel::AppendImages(QStringList& AFiles)
{
    // One record gathers the whole batch, so the pictures chosen together are undone together.
    TUndoRecord record;
    record.Kind = UrMultiPanelAdd;
    record.Group = UndoEntryOf(this, false);
    IVantPageWorker* worker = PageWorker();
    for (const QString& file : std::as_const(AFiles)) {
        QImage picture = ReadPictureFileShrinkingToBudget(file);
        if (picture.isNull()) {
            qWarning() << "The image carousel skipped a picture it could not read:" << file;
            continue;
        }
        if (worker) {
            // The page area is the target size for the picture; an area without width or height
            // gives none, and the picture then keeps the size it was read in.
            const QSizeF area = worker->GetComsAvailablePositionArea().size();
            if (area.width() > 0 && area.height() > 0)
                CompressBitmap(picture, area, true);
        }
        // Pages read pictures only from the temp folder: the item shows a copy there.
        const QString copy = SavePictureToTemp(picture);
        if (copy.isEmpty()) {
            qWarning() << "The image carousel could not keep a copy of" << file;
            continue;
        }
        AddNewItem();
        auto* item = qobject_cast<TVantImageBackground*>(FSelectedItem.data());
        if (!item)
            continue;
        item->SetURL(copy);
        item->SetAlign(TAlignLayout::Client);
        item->SetBounds(0, 0, Width(), Height());
        record.Entries.append(UndoEntryOf(item, true));
    }
    AFiles.clear();
    // When every file was skipped there is nothing to undo, and an empty record would be a step
    // without effect.
    if (!record.Entries.isEmpty() && worker)
        worker->AddUndoRecord(record);
    // Brings FSelectedIndex in line with the last item. With no items the argument is -1, which
    // SetSelectedIndex ignores.
    SetSelectedIndex(int(FItems.size()) - 1);
    SelectAloneInParent();
    Repaint();
}

void TVantImageCarousel::OpenPictureDialog()
{
    const int existing = int(FItems.size());
    // A chooser set through SetPictureChooser stands in for the dialog; both are told how many
    // pictures exist already. An empty answer leaves the carousel as it is.
    QStringList files =
        CarouselPictureChooser() ? CarouselPictureChooser()(this, existing) : ChooseSliderPictures(existing);
    if (!files.isEmpty())
        AppendImages(files);
}

void TVantImageCarousel::ExecuteAssistActionKind(TVantComAssistActionKind AActionKind)
{
    if (AActionKind == asMultiImage)
        OpenPictureDialog();
    TVantContentPanelBase::ExecuteAssistActionKind(AActionKind);
}

void TVantImageCarousel::DoDoubleClickBySel()
{
    TVantContentPanelBase::DoDoubleClickBySel();
    if (!IsPreview())
        OpenPictureDialog();
}

void TVantImageCarousel::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantContentPanelBase::doAfterNewComCreated(ANewCom);
    // Fills a missing selection from the stored index, so an item already selected is kept.
    if (!FSelectedItem)
        FSelectedItem = ItemAt(FSelectedIndex);
    if (!FItems.isEmpty())
        SetAssistActionKinds(TVantComAssistActionKinds{asList, asMultiImage, asDelete});
    // Goes over all the items, not just the new one, so children that came in by another way get
    // the same flags.
    for (TVantComponent* item : std::as_const(FItems)) {
        if (auto* group = qobject_cast<TVantGroup*>(item))
            group->SetIsIgnoreParentGroupEdit(true);
        item->SetIsSupportSetAsTarget(false);
    }
    if (ANewCom)
        SelectAloneInParent();
}

void TVantImageCarousel::DeleteSelectedItem()
{
    RemoveItem(FSelectedItem);
    // Without items there is nothing to list or delete, so only adding pictures stays on offer.
    if (FItems.isEmpty())
        SetAssistActionKinds(TVantComAssistActionKinds{asMultiImage});
}

void TVantImageCarousel::Refresh()
{
    if (FItems.isEmpty())
        SetAssistActionKinds(TVantComAssistActionKinds{asMultiImage});
    TVantContentPanelBase::Refresh();
    // Selects the last item whatever was selected before: four items give index 3. For an empty
    // carousel -1 is passed and ignored.
    SetSelectedIndex(int(FItems.size()) - 1);
}

// ---- face ----

void TVantImageCarousel::DrawFace(QPainter& ACanvas)
{
    TVantContentPanelBase::DrawFace(ACanvas);
    // With items present their pictures are the face. The rest draws the empty carousel: a hint
    // while designing, a crossed frame with the caption in preview.
    if (!FItems.isEmpty())
        return;
    const QRectF R = LocalRect();
    ACanvas.save();
    if (!IsPreview()) {
        QFont font(GetSysDefaultFontFamily());
        font.setPixelSize(12);
        ACanvas.setFont(font);
        ACanvas.setPen(Qt::black);
        ACanvas.drawText(R.adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap, EmptyPrompt());
    } else {
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        // Half a unit of inset puts the one-unit pen on pixel centres and keeps it inside the
        // rectangle.
        const QRectF frame = R.adjusted(0.5, 0.5, -0.5, -0.5);
        ACanvas.setPen(QPen(QColor::fromRgba(0xFF444444), 1));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(frame);
        const QRectF cross = frame.adjusted(5, 5, -5, -5);
        ACanvas.drawLine(cross.topLeft(), cross.bottomRight());
        ACanvas.drawLine(cross.topRight(), cross.bottomLeft());
        ACanvas.drawText(R.adjusted(10, 10, -10, -10), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                         Caption());
    }
    ACanvas.restore();
}

// ---- preview and playing ----

void TVantImageCarousel::DoPreviewModeChanged(bool AValue)
{
    TVantContentPanelBase::DoPreviewModeChanged(AValue);
    // Jumps are allowed from the first moment of preview, before any animation has finished, and
    // not at all outside it.
    FMaySkip = AValue;
    if (!AValue) {
        Stop();
        return;
    }
    // Empty rectangles contain no point, so a press before the first painting hits no mark.
    FMarkRects = QList<QRectF>(FItems.size(), QRectF());
    // Needs the indicator switched on, no layer yet and a carousel that was not stopped. The layer
    // forwards marks, arrows and swipes alike, so without it only the timer changes pictures.
    if (FIsShowIndicator && !FIndicatorLayer && !FStopped)
        FIndicatorLayer = new TCarouselIndicatorLayer(this);
    Start();
}

bool TVantImageCarousel::IsPlaying() const
{
    return FPlayTimer && FPlayTimer->isActive();
}

// Arms the timer for one change. Fewer than two items leave nothing to switch to, and after Stop
// the timer is null, so a late call has no effect.
void TVantImageCarousel::Start()
{
    if (!IsPreview() || !FIsAutoPlay || FItems.size() < 2 || !FPlayTimer)
        return;
    // Bounded again here because the interval can be set by other ways than reading the element.
    FPlayTimer->setInterval(static_cast<int>(BoundedPlayInterval(FPlayInterval)));
    FPlayTimer->start();
}

void TVantImageCarousel::Pause()
{
    if (FPlayTimer)
        FPlayTimer->stop();
}

// Ends playing for good, unlike Pause: FStopped is not reset, so a later preview of the same
// object gets neither timer nor layer. Reached from leaving preview, a terminated interaction, the
// clear-page command and the destructor.
void TVantImageCarousel::Stop()
{
    if (FStopped)
        return;
    FStopped = true;
    delete FIndicatorLayer.data();
    Pause();
    // The member is null before the timer goes, which is what Start, Pause and IsPlaying test for.
    delete std::exchange(FPlayTimer, nullptr);
    FMarkRects.clear();
}

void TVantImageCarousel::Tick()
{
    Pause();
    // Wraps round at the end: of three items, index 1 leads to 2, and 2 leads to 0.
    const int next = FSelectedIndex + 1 < FItems.size() ? FSelectedIndex + 1 : 0;
    Switch(next);
}

// Used by the timer and by Jump. The timer is not armed here; that waits for
// doAfterInteractionFinish.
void TVantImageCarousel::Switch(int AIndex)
{
    if (FItems.size() < 2)
        return;
    // Must come before StartInteraction: through DoSelectedIndexChanged it builds the animation
    // into the first interaction entry, the very one started next.
    SetSelectedIndex(AIndex);
    StartInteraction(EventFire, InteractiveEntries().Items.First(), nullptr);
}

// A jump to the shown picture, or during a running animation, is dropped rather than queued. The
// pause keeps the timer from firing in the middle of the jump.
void TVantImageCarousel::Jump(int AIndex)
{
    if (AIndex == FSelectedIndex || !FMaySkip)
        return;
    Pause();
    Switch(AIndex);
}

void TVantImageCarousel::DoSelectedIndexChanged(int AIndex)
{
    TVantContentPanelBase::DoSelectedIndexChanged(AIndex);
    if (!IsPreview())
        return;
    // Closed until doAfterInteractionFinish opens it again, so a second jump cannot rebuild the
    // entry while its commands run.
    FMaySkip = false;
    // Selecting an item brings it to the front and would cover the marks, so the layer is moved
    // back to the last place, on top.
    if (FIndicatorLayer)
        MoveControl(FIndicatorLayer, int(Controls().size()) - 1);
    PlaySwitchAnimation(LeavingIndex(AIndex), AIndex);
}

void TVantImageCarousel::doAfterInteractionFinish(bool AIsByTerminate)
{
    TVantContentPanelBase::doAfterInteractionFinish(AIsByTerminate);
    // Jumps open again however the interaction ended, but only a normal finish goes on to the next
    // interval; a terminated one stops the carousel.
    FMaySkip = true;
    if (AIsByTerminate)
        Stop();
    else
        Start();
}

// ---- the indicator layer ----

void TVantImageCarousel::PaintIndicator(QPainter& ACanvas)
{
    const int n = int(FItems.size());
    if (Width() * Height() == 0 || n == 0)
        return;
    // The number of items can differ from the count taken when preview began; the list is resized
    // before it is written by index below.
    if (FMarkRects.size() != n)
        FMarkRects = QList<QRectF>(n, QRectF());
    // Length of the row: n steps less the gap after the last mark. Three marks give 26 * 3 - 10 =
    // 68, so on a width of 400 the row starts at 166 and ends at 234, with 166 left on either
    // side.
    const float L = KMarkStep * n - 10;
    const float w = Width();
    const float h = Height();
    QPointF place;
    switch (FIndicatorDirection) {
    case sidTop:
        place = QPointF((w - L) / 2, 10);
        break;
    case sidBottom:
        // One step up from the edge leaves the same margin of 10 below the mark that sidTop leaves
        // above it: 26 less the mark's 16.
        place = QPointF((w - L) / 2, h - KMarkStep);
        break;
    case sidLeft:
        place = QPointF(10, (h - L) / 2);
        break;
    case sidRight:
        place = QPointF(w - KMarkStep, (h - L) / 2);
        break;
    }
    const bool across = FIndicatorDirection == sidTop || FIndicatorDirection == sidBottom;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QFont font(GetSysDefaultFontFamily());
    font.setPixelSize(10);
    ACanvas.setFont(font);
    const qreal base = ACanvas.opacity();
    for (int i = 0; i < n; ++i) {
        const QRectF mark(place, QSizeF(KMarkSize, KMarkSize));
        // Stored for the hit test in IndicatorMouseDown, so presses follow the last painting. The
        // plain mark is kept, not the enlarged one drawn for the current picture.
        FMarkRects[i] = mark;
        const bool current = i == FSelectedIndex;
        const QRectF drawn = current ? mark.adjusted(-1, -1, 1, 1) : mark;
        // The current mark is drawn 18 wide and the others 16. A radius of 9, cut to half the side
        // below, makes a full circle of both; 0 gives the square used for rectangles and numbers.
        const qreal radius = FIndicatorType == SiCircle ? 9 : 0;
        ACanvas.setOpacity(base * (current ? 0.8 : 0.5));
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(QColor::fromRgba(FIndicatorColor));
        ACanvas.drawRoundedRect(drawn, std::min(radius, drawn.width() / 2), std::min(radius, drawn.height() / 2));
        if (FIndicatorType == SiNumber) {
            ACanvas.setOpacity(base);
            ACanvas.setPen(Qt::black);
            ACanvas.drawText(mark, Qt::AlignCenter, QString::number(i + 1));
        }
        place += across ? QPointF(KMarkStep, 0) : QPointF(0, KMarkStep);
    }
    if (!across) {
        // Arrows belong to a horizontal row only. Empty rectangles contain no point, so with a
        // vertical row neither hover nor press finds one.
        FBackRect = QRectF();
        FNextRect = QRectF();
    } else {
        FBackRect = QRectF(0, (h - ArrowSize) / 2, ArrowSize, ArrowSize);
        FNextRect = QRectF(w - ArrowSize, (h - ArrowSize) / 2, ArrowSize, ArrowSize);
        const auto chevron = [&ACanvas, base](const QRectF& ARect, bool ABack) {
            // The chevron takes the middle third of the arrow's width and stays 5 away from its
            // top and bottom, which leaves room for the thick round pen.
            const QRectF r = ARect.adjusted(ARect.width() / 3, 5, -ARect.width() / 3, -5);
            QPainterPath path;
            if (ABack) {
                path.moveTo(r.topRight());
                path.lineTo(r.left(), r.center().y());
                path.lineTo(r.bottomRight());
            } else {
                path.moveTo(r.topLeft());
                path.lineTo(r.right(), r.center().y());
                path.lineTo(r.bottomLeft());
            }
            ACanvas.setOpacity(base * 0.5);
            ACanvas.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            ACanvas.setBrush(Qt::NoBrush);
            ACanvas.drawPath(path);
        };
        // Both rectangles are live even when nothing is drawn; an arrow shows only while the
        // pointer is over it.
        if (FBackHovered)
            chevron(FBackRect, true);
        if (FNextHovered)
            chevron(FNextRect, false);
    }
    ACanvas.restore();
}

// Tests marks first, then the arrows, and starts a swipe only where neither was hit. A press on a
// mark or an arrow therefore never turns into a swipe on release.
void TVantImageCarousel::IndicatorMouseDown(const QPointF& APos)
{
    FPressPos = APos;
    FPressed = true;
    FSwiping = false;
    for (int i = 0; i < FMarkRects.size(); ++i)
        if (FMarkRects[i].contains(APos)) {
            Jump(i);
            return;
        }
    if (FBackRect.contains(APos)) {
        // Arrows stop at the ends, unlike the timer, which wraps. The press still counts as
        // handled there.
        if (FSelectedIndex - 1 >= 0)
            Jump(FSelectedIndex - 1);
        return;
    }
    if (FNextRect.contains(APos)) {
        if (FSelectedIndex + 1 < FItems.size())
            Jump(FSelectedIndex + 1);
        return;
    }
    // A press during a running animation starts no swipe, even if the animation is over by the
    // time of the release.
    FSwiping = FMaySkip;
}

void TVantImageCarousel::IndicatorMouseMove(const QPointF& APos, bool APressed)
{
    // During a drag the hover flags stay as they were, so no arrow lights up in the middle of a
    // swipe.
    if (APressed && FPressed)
        return;
    FBackHovered = FBackRect.contains(APos);
    FNextHovered = FNextRect.contains(APos);
}

void TVantImageCarousel::IndicatorMouseUp(const QPointF& APos)
{
    // Read before the flags are cleared; they are reset on each release, also when the swipe leads
    // nowhere.
    const bool swiping = FSwiping;
    FPressed = false;
    FSwiping = false;
    if (!swiping || !IsPreview() || FItems.size() < 2)
        return;
    const qreal dx = APos.x() - FPressPos.x();
    int index = -1;
    // Pulling to the left brings the next picture, to the right the one before. A press at x = 300
    // released at 100 gives dx = -200, which counts only if it goes beyond SwipeDistance. At
    // either end index stays -1 and nothing happens.
    if (dx < -SwipeDistance && FSelectedIndex + 1 < FItems.size())
        index = FSelectedIndex + 1;
    else if (dx > SwipeDistance && FSelectedIndex - 1 >= 0)
        index = FSelectedIndex - 1;
    if (index >= 0)
        Jump(index);
}

// ---- element and command bus ----

void TVantImageCarousel::PropertyToXML(pugi::xml_node AComNode)
{
    TVantContentPanelBase::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    // Written as a whole number, which is also how XMLToProperty reads it; a fraction is cut off.
    XmlSetChildText(props, VantComXml::PlayInterval, QString::number(int(FPlayInterval.FValue)));
    XmlSetChildText(props, VantComXml::IsAutoPlay, XmlBoolText(FIsAutoPlay));
    XmlSetChildText(props, VantComXml::IndicatorDirection, EnumValueName(FIndicatorDirection));
    XmlSetChildText(props, VantComXml::IndicatorType, EnumValueName(FIndicatorType));
    XmlSetChildText(props, VantComXml::IndicatorColor, QString::number(FIndicatorColor));
    XmlSetChildText(props, VantComXml::IsShowIndicator, XmlBoolText(FIsShowIndicator));
}

void TVantImageCarousel::XMLToProperty(pugi::xml_node AComNode)
{
    TVantContentPanelBase::XMLToProperty(AComNode);
    const pugi::xml_node props = AComNode.child("controlProperties");
    // An interval outside the range the inspector offers would race through the pictures
    // (0 plays them back to back) or never move: it is read into that range, as the
    // image slider's is.
    FPlayInterval.CopyFromNewDatas(float(ReadKindInt(props, VantComXml::PlayInterval, 3000)), 1000, 100000, 500);
    FPlayInterval.FValue = BoundedPlayInterval(FPlayInterval);
    FIsAutoPlay = ReadKindBool(props, VantComXml::IsAutoPlay, true);
    // A missing element and an unknown name are told apart: no direction at all gives sidBottom, a
    // name of no value gives sidTop. The type below works the same way, with SiCircle and
    // SiRectangle.
    FIndicatorDirection =
        CarouselEnumChild<TImageSliderIndicatorDirection>(props, VantComXml::IndicatorDirection, sidBottom, sidTop);
    FIndicatorType =
        CarouselEnumChild<TImageSliderIndicatorType>(props, VantComXml::IndicatorType, SiCircle, SiRectangle);
    FIndicatorColor = ReadKindColor(props, VantComXml::IndicatorColor, 0xFFFFFFFF);
    // The setter comes last on purpose: it updates the inspector, which by then also sees the
    // FIsAutoPlay assigned directly above.
    SetIsShowIndicator(ReadKindBool(props, VantComXml::IsShowIndicator, true));
}

// Clearing the page ends playing, so neither the timer nor the layer outlasts the page's content.
void TVantImageCarousel::DoCommand(TCommand* ACommand)
{
    if (!ACommand || ACommand->CommandText() != ClearPageWorkerMessage)
        return;
    Stop();
}

// Has to name each command that DoCommand handles; one added there needs an entry here as well.
QStringList TVantImageCarousel::DoGetMessageFilter()
{
    return {ClearPageWorkerMessage};
}
