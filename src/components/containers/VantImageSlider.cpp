/*
 * Shows one picture at a time on a stack of scroll-view items and, in preview, switches between
 * them by timer or through an overlay of marks and arrows. A timer tick and a click or swipe on
 * the overlay both end in Jump, which stores the wanted index and starts an interaction; the index
 * changes when that interaction finishes, and the timer is armed again there. FMayStart is the
 * shared gate: it is off outside preview, after the page worker is cleared, and while a
 * surrounding stack panel shows a page without this slider. Editing code fills the items with
 * background pictures, recognised later by their alias.
 */
#include "components/containers/VantImageSlider.h"

#include <QPainter>
#include <QPainterPath>
#include <QtDebug>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantPropConsts.h"
#include "components/containers/FormMultiImgSelect.h"
#include "components/containers/VantScrollView.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "interactions/InteractiveEntries.h"

namespace {

const QString KImageKind = QStringLiteral("Image");
// The slider keeps its switch animation under a name of its own.
constexpr const char* KAnimateAttr = "animate";
// The range of the interval between automatic switches, in milliseconds.
constexpr int KMinInterval = 1000;
// The setter, the XML reader and Start each bound the interval to these two limits, so 200 becomes
// 1000.
constexpr int KMaxInterval = 1000000;

// The chooser lives in a function-local static, built at first use, and is handed out by reference
// so that SetPictureChooser can assign through it. While it is empty, the built-in dialog is used.
TVantImageSlider::TPictureChooser& SliderPictureChooser()
{
    static TVantImageSlider::TPictureChooser chooser;
    return chooser;
}

// The enumerator an attribute names; ADefault (logged when the text names none) else.
template <typename E>
E SliderEnumAttr(const pugi::xml_attribute& AAttr, E AMissing, E AUnknown)
{
    // A missing attribute is normal and stays silent, while an unknown name is logged. The two
    // fallbacks are separate because they can differ, as they do for the indicator direction.
    if (!AAttr)
        return AMissing;
    int value = 0;
    if (EnumValueFromXmlText(QMetaEnum::fromType<E>(), AAttr.value(), value))
        return static_cast<E>(value);
    qWarning() << "The image slider's" << AAttr.name() << "names no value:" << AAttr.value();
    return AUnknown;
}

} // namespace

// =======================================================================================
// the indicator

TSliderIndicator::TSliderIndicator(TVantImageSlider* ASlider) : TVantControl(nullptr), FSlider(ASlider)
{
    // The layer is laid over the whole slider and takes the pointer itself; what is not meant for
    // a mark or an arrow is handed on by PassMouse. MouseMove shows the arrows while no button is
    // held, which is why hover events are accepted.
    SetIsOverlay(true);
    SetParentControl(ASlider);
    SetAlign(TAlignLayout::Client);
    SetBounds(0, 0, ASlider->Width(), ASlider->Height());
    SetHitTest(true);
    setAcceptHoverEvents(true);
}

// Paint writes one rectangle per mark by index, so the list must keep exactly FCount entries. The
// new rectangles are empty and contain no point, so no mark can be hit until the next paint. A
// negative count becomes 0.
void TSliderIndicator::SetCount(int AValue)
{
    FCount = std::max(0, AValue);
    FIndicatorRects = QList<QRectF>(FCount, QRectF());
    Repaint();
}

// The index is not checked against the count; one outside it simply leaves no mark highlighted.
void TSliderIndicator::SetItemIndex(int AValue)
{
    FItemIndex = AValue;
    Repaint();
}

void TSliderIndicator::SetIndicatorType(TImageSliderIndicatorType AValue)
{
    FIndicatorType = AValue;
    Repaint();
}

void TSliderIndicator::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    Repaint();
}

void TSliderIndicator::SetIndicatorDirection(TImageSliderIndicatorDirection AValue)
{
    FIndicatorDirection = AValue;
    Repaint();
}

QPointF TSliderIndicator::FirstMarkPos() const
{
    // Marks are 16 wide with gaps of 10, a pitch of 26, and the last gap is taken off. Five marks
    // take 120, so in a width of 400 the first one starts at 140.
    const float length = FCount * 26.0f - 10;
    const float w = Width();
    const float h = Height();
    switch (FIndicatorDirection) {
    case sidTop:
        return QPointF(std::trunc((w - length) / 2), 10);
    case sidBottom:
        // 26 is the mark's 16 plus a margin of 10 from the edge, so in a height of 100 the marks
        // start at 74.
        return QPointF(std::trunc((w - length) / 2), std::trunc(h - 26));
    case sidLeft:
        return QPointF(10, std::trunc((h - length) / 2));
    case sidRight:
        return QPointF(std::trunc(w - 26), std::trunc((h - length) / 2));
    }
    return QPointF(10, 10);
}

// Painting also records the rectangles of the marks and arrows that the mouse handlers test
// against, so a change of layout here moves the clickable areas with it.
void TSliderIndicator::Paint(QPainter& ACanvas)
{
    TVantControl::Paint(ACanvas);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing);
    QPointF place = FirstMarkPos();
    const bool across = FIndicatorDirection == sidTop || FIndicatorDirection == sidBottom;
    QFont font = ACanvas.font();
    font.setPixelSize(12);
    ACanvas.setFont(font);
    for (int i = 0; i < FCount; ++i) {
        QRectF mark(place, QSizeF(16, 16));
        // The rectangle is stored before the current mark is enlarged: that mark is drawn 18 by 18
        // but still clicked as 16 by 16.
        FIndicatorRects[i] = mark;
        const bool current = i == FItemIndex;
        if (current)
            mark.adjust(-1, -1, 1, 1);
        // Half the width as corner radius turns the square into a circle, 8 for a plain mark and 9
        // for the current one. The other types keep square corners.
        const float radius = FIndicatorType == SiCircle ? mark.width() / 2 : 0;
        ACanvas.setOpacity(current ? 0.8 : 0.4);
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(QColor::fromRgba(FIndicatorColor));
        ACanvas.drawRoundedRect(mark, radius, radius);
        if (FIndicatorType == SiNumber) {
            ACanvas.setOpacity(0.8);
            ACanvas.setPen(Qt::black);
            ACanvas.drawText(mark, Qt::AlignCenter, QString::number(i + 1));
        }
        place += across ? QPointF(26, 0) : QPointF(0, 26);
    }
    // Both arrow rectangles are emptied on every paint and set again just for the arrow under the
    // pointer, so an arrow that is not drawn cannot be clicked.
    FBackRect = QRectF();
    FNextRect = QRectF();
    if (HasArrows()) {
        const float middle = Height() / 2;
        const auto chevron = [&ACanvas](const QRectF& ARect, bool ALeft) {
            // The stroke keeps to the middle third of the square, 5 in from top and bottom. A
            // square of 48 leaves an area 16 wide and 38 high.
            const QRectF r = ARect.adjusted(ARect.width() / 3, 5, -ARect.width() / 3, -5);
            QPainterPath path;
            if (ALeft) {
                path.moveTo(r.topRight());
                path.lineTo(r.left(), r.center().y());
                path.lineTo(r.bottomRight());
            } else {
                path.moveTo(r.topLeft());
                path.lineTo(r.right(), r.center().y());
                path.lineTo(r.bottomLeft());
            }
            ACanvas.setOpacity(0.5);
            ACanvas.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            ACanvas.setBrush(Qt::NoBrush);
            ACanvas.drawPath(path);
        };
        if (FBackHovered) {
            FBackRect = QRectF(0, middle - 24, ArrowSize, ArrowSize);
            chevron(FBackRect, true);
        }
        if (FNextHovered) {
            FNextRect = QRectF(Width() - ArrowSize, middle - 24, ArrowSize, ArrowSize);
            chevron(FNextRect, false);
        }
    }
    ACanvas.restore();
}

// Finds the component of the visible item that should get a click made on the layer; null when
// there is no item or nothing to receive it.
TVantComponent* TSliderIndicator::PassTarget(const QPointF& ALocal) const
{
    if (!FSlider)
        return nullptr;
    TVantGroup* item = FSlider->VisibleItem();
    if (!item)
        return nullptr;
    const QPointF absolute = LocalToAbsolute(ALocal);
    TVantComponent* found = item->DoFindTopInteractiveTargetCom(nullptr, absolute);
    // A hit on the slider itself or on a bare group counts as a hit on the picture behind it, so
    // the item's background image receives the click.
    if (!found || found == FSlider || qobject_cast<TVantGroup*>(found))
        found = FSlider->BackgroundImageOf(item);
    return found;
}

// The point goes through absolute coordinates, since the layer and the target have different
// origins. The target is looked up anew for each call, for the place and the item visible at that
// moment.
void TSliderIndicator::PassMouse(bool ADown, Qt::MouseButton AButton, TShiftState AShift, const QPointF& ALocal)
{
    TVantComponent* target = PassTarget(ALocal);
    if (!target)
        return;
    const QPointF point = target->AbsoluteToLocal(LocalToAbsolute(ALocal));
    const float x = static_cast<float>(point.x());
    const float y = static_cast<float>(point.y());
    if (ADown)
        target->MouseDown(AButton, AShift, x, y);
    else
        target->MouseUp(AButton, AShift, x, y);
}

void TSliderIndicator::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    if (AButton != Qt::LeftButton)
        return;
    const QPointF p(AX, AY);
    bool onMark = false;
    for (const QRectF& mark : std::as_const(FIndicatorRects))
        onMark = onMark || mark.contains(p);
    // A left press outside the marks and the drawn arrows may become a swipe. It is passed on to
    // the item at once, and its place is kept to measure the distance on release.
    FIsSwiping = !FBackRect.contains(p) && !FNextRect.contains(p) && !onMark;
    if (!FIsSwiping)
        return;
    PassMouse(true, AButton, AShift, p);
    FDownPos = p;
}

void TSliderIndicator::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    // While the left button is held the arrows stay as they were, so a drag neither shows nor
    // hides them.
    if (AShift.Contains(ssLeft))
        return;
    // The hover zones are strips along the full height at both sides. The back strip wins where
    // they overlap on a narrow slider, so at most one arrow shows.
    FBackHovered = AX < ArrowSize;
    FNextHovered = !FBackHovered && AX > Width() - ArrowSize;
    Repaint();
}

// Turns the release into a target index, with -1 meaning no switch. Swipes and arrows stop at the
// first and last item, unlike the timer, which wraps around.
void TSliderIndicator::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    if (AButton != Qt::LeftButton)
        return;
    const QPointF p(AX, AY);
    int selected = -1;
    if (FIsSwiping) {
        const float distance = AX - static_cast<float>(FDownPos.x());
        // Dragging to the right goes back and dragging to the left goes forward; a distance of
        // exactly SwipeDistance is not yet a swipe. On the first item a drag to the right selects
        // 0 again, which DoIndicatorIndexChange ignores.
        if (distance > SwipeDistance)
            selected = std::max(FItemIndex - 1, 0);
        else if (distance < -SwipeDistance)
            selected = std::min(FItemIndex + 1, FCount - 1);
    } else if (!FBackRect.isEmpty() && FBackRect.contains(p)) {
        selected = std::max(FItemIndex - 1, 0);
    } else if (!FNextRect.isEmpty() && FNextRect.contains(p)) {
        selected = std::min(FItemIndex + 1, FCount - 1);
    } else {
        for (int i = 0; i < FIndicatorRects.size(); ++i)
            if (FIndicatorRects[i].contains(p))
                selected = i;
    }
    const bool swiped = FIsSwiping;
    FIsSwiping = false;
    // A press on free space that did not travel far enough was a plain click, so its release
    // follows the press to the component below. A release that selects an item is not passed on.
    if (selected < 0) {
        if (swiped)
            PassMouse(false, AButton, AShift, p);
    } else if (OnIndexChange) {
        OnIndexChange(selected);
    }
    // The layer goes back to the end of the parent's control list, whatever the switch or the
    // passed release did to the order.
    if (ParentControl())
        ParentControl()->MoveControl(this, ParentControl()->ControlsCount() - 1);
}

// Leaving the layer drops a swipe in progress: a later release is then tested against the arrows
// and marks alone.
void TSliderIndicator::DoMouseLeave()
{
    TVantControl::DoMouseLeave();
    FBackHovered = false;
    FNextHovered = false;
    FIsSwiping = false;
    Repaint();
}

// =======================================================================================
// the slider

const QString& TVantImageSlider::BackgroundImageAlias()
{
    static const QString alias = QStringLiteral("backgroundImage");
    return alias;
}

void TVantImageSlider::SetPictureChooser(TPictureChooser AChooser)
{
    SliderPictureChooser() = std::move(AChooser);
}

TVantImageSlider::TVantImageSlider(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStackPanel(AParentGroup, AComTypeID, AZOrder)
{
    // The registration brings the page worker's clear message to DoCommand; the destructor has to
    // take it back.
    GetMessageCenter()->RegObservable(this);
}

TVantImageSlider::~TVantImageSlider()
{
    GetMessageCenter()->UnRegObservable(this);
    Stop();
    // The outer stack may outlive the slider, so the callback set on it in preview is removed
    // here.
    if (FOuterStack)
        FOuterStack->OnPreviewItemIndexChange = nullptr;
}

void TVantImageSlider::DoInitialize()
{
    TVantStackPanel::DoInitialize();
    SetSize(QSizeF(400, 100));
    SetAssistActionKinds(TVantComAssistActionKinds{asList, asMultiImage, asDelete});
    SetIsSupportSetAsTarget(false);
}

// A timer that already exists keeps its old interval, because Start sets the interval when it
// creates the timer. The new value is used after the next Stop and Start.
void TVantImageSlider::SetPlayInterval(TRange* AValue)
{
    if (!AValue)
        return;
    FPlayInterval.CopyFrom(AValue);
    FPlayInterval.FValue = BoundedValue<float>(FPlayInterval.FValue, KMinInterval, KMaxInterval);
}

// This stores the choice and hides the interval in the inspector when it has no use; it neither
// starts nor stops a running timer.
void TVantImageSlider::SetIsAutoPlay(bool AValue)
{
    FIsAutoPlay = AValue;
    SetInspectorPropVisible(VantProps::PlayInterval, AValue);
}

// The slider keeps the value itself because the indicator exists just in preview; a live indicator
// is updated at once, and a new one receives the value when it is made.
void TVantImageSlider::SetIndicatorType(TImageSliderIndicatorType AValue)
{
    FIndicatorType = AValue;
    if (FIndicator)
        FIndicator->SetIndicatorType(AValue);
}

void TVantImageSlider::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    if (FIndicator)
        FIndicator->SetIndicatorColor(AValue);
}

void TVantImageSlider::SetIndicatorDirection(TImageSliderIndicatorDirection AValue)
{
    FIndicatorDirection = AValue;
    if (FIndicator)
        FIndicator->SetIndicatorDirection(AValue);
}

bool TVantImageSlider::IsPlaying() const
{
    return FPlayTimer && FPlayTimer->isActive();
}

// ---- sub-panels and pictures ----

TVantComponent* TVantImageSlider::BackgroundImageOf(TVantGroup* AItem) const
{
    // The cast accepts null, so callers may pass the result of their own failed cast. A picture
    // must be an image and also carry the alias; other images the user put on the item do not
    // count.
    auto* view = qobject_cast<TVantScrollView*>(AItem);
    TVantGroup* content = view ? view->ContentPanelOf() : nullptr;
    if (!content)
        return nullptr;
    for (TVantComponent* com : content->Items())
        if (qobject_cast<TVantImage*>(com) && com->Alias() == BackgroundImageAlias())
            return com;
    return nullptr;
}

// A single item counts only if it holds a picture, so a slider with one blank item reports 0. With
// several items each counts, blank or not.
int TVantImageSlider::ExistingPictureCount() const
{
    if (FItems.size() != 1)
        return ItemCount();
    return BackgroundImageOf(GetItem(0)) ? 1 : 0;
}

// Sets an item up for the slider. It only assigns settings, so it can run again on items already
// fitted, as doAfterNewComCreated does.
void TVantImageSlider::FitItem(TVantGroup* AItem)
{
    auto* view = qobject_cast<TVantScrollView*>(AItem);
    if (!view)
        return;
    view->SetCanHoriScroll(false);
    view->SetShowScrollBarInEditing(false);
    view->SetAlign(TAlignLayout::Client);
    // An image added to an item is stretched over it, while another component is selected instead
    // so that the user can go on editing it.
    view->SetOnComAdded([this](TVantGroup* AGroup, TVantComponent* ACom, bool) {
        if (!AGroup || !ACom)
            return;
        if (qobject_cast<TVantImage*>(ACom)) {
            ACom->SetBounds(0, 0, AGroup->Width(), AGroup->Height());
            ACom->SetAlign(TAlignLayout::Client);
        } else {
            AGroup->SelOneItem(ACom);
            RefreshSelectFrame();
        }
    });
    TVantScrollViewPanelContent* content = view->ContentPanelOf();
    if (!content)
        return;
    content->SetAlign(TAlignLayout::Client);
    for (TVantComponent* com : content->Items()) {
        if (!qobject_cast<TVantImage*>(com))
            continue;
        com->SetAlign(TAlignLayout::Client);
        com->SetSizeModes(TComSizeModes());
        // During editing the picture does not take the pointer; DoPreviewModeChanged turns hit
        // testing on for preview and off again afterwards.
        com->SetHitTest(false);
    }
}

TVantComponent* TVantImageSlider::PutPicture(TVantScrollView* AItem, const QString& AFile)
{
    if (!AItem)
        return nullptr;
    TVantScrollViewPanelContent* content = AItem->ContentPanelOf();
    if (!content)
        return nullptr;
    // The force flag is raised just for this one creation and then put back to its former value,
    // so a caller that had already set it is not disturbed.
    const bool forced = content->IsForceCreateChild();
    content->SetIsForceCreateChild(true);
    TVantComponent* made = AItem->CreateNewContextCom(KImageKind, QPointF(0, 0), QString(), false);
    content->SetIsForceCreateChild(forced);
    auto* image = qobject_cast<TVantImage*>(made);
    if (!image)
        return nullptr;
    image->SetAlias(BackgroundImageAlias());
    image->SetBounds(0, 0, content->Width(), content->Height());
    image->SetAlign(TAlignLayout::Client);
    image->SetURL(AFile);
    image->SetSizeModes(TComSizeModes());
    image->SetHitTest(false);
    image->SetCanFocus(false);
    image->SetIsSupportSetAsTarget(false);
    return image;
}

TVantScrollView* TVantImageSlider::AppendItem()
{
    TVantScrollView* item = TVantStackPanel::AppendItem();
    if (item) {
        item->SetCanHoriScroll(false);
        item->SetShowScrollBarInEditing(false);
    }
    return item;
}

void TVantImageSlider::AppendImage(QStringList& AFiles)
{
    TUndoRecord record;
    record.Kind = UrMultiPanelAdd;
    // The slider's own entry is taken before items are added; the entries of the new components
    // follow as they are made.
    record.Group = UndoEntryOf(this, false);
    // The pictures are decoded and kept as copies in the temp folder, the only place a
    // page's pictures are read from.
    QStringList copies;
    for (const QString& file : std::as_const(AFiles)) {
        const QImage picture = ReadPictureFileShrinkingToBudget(file);
        const QString copy = picture.isNull() ? QString() : SavePictureToTemp(picture);
        if (copy.isEmpty())
            qWarning() << "The image slider could not take the picture" << file;
        else
            copies.append(copy);
    }
    int next = 0;
    // A lone empty item takes the first picture, so no blank page stays in front. Three pictures
    // on such a slider fill that item and add two more, three in all; a slider that already has
    // three items ends with six.
    if (!copies.isEmpty() && FItems.size() == 1) {
        auto* only = qobject_cast<TVantScrollView*>(GetItem(0));
        if (only && only->ContentPanelOf() && only->ContentPanelOf()->Items().isEmpty()) {
            if (TVantComponent* image = PutPicture(only, copies.first())) {
                TUndoEntry entry = UndoEntryOf(image, true);
                record.Entries.append(entry);
            }
            next = 1;
        }
    }
    for (int i = next; i < copies.size(); ++i) {
        TVantScrollView* item = AppendItem();
        if (!item)
            break;
        // The item is fitted before the picture is put in, so its handler for added components is
        // already in place when the image is created. The undo entry is taken last, with the
        // picture inside.
        FitItem(item);
        PutPicture(item, copies[i]);
        record.Entries.append(UndoEntryOf(item, true));
    }
    if (IVantPageWorker* worker = PageWorker())
        worker->AddUndoRecord(record);
    // The caller's list is emptied, also when some files could not be read.
    AFiles.clear();
    Repaint();
}

void TVantImageSlider::ExecuteAssistActionKind(TVantComAssistActionKind AActionKind)
{
    TVantStackPanel::ExecuteAssistActionKind(AActionKind);
    if (AActionKind != asMultiImage)
        return;
    const int existing = ExistingPictureCount();
    QStringList files =
        SliderPictureChooser() ? SliderPictureChooser()(this, existing) : ChooseSliderPictures(existing);
    // An empty list means the user cancelled: nothing is added, but the assist action is still
    // closed below.
    if (!files.isEmpty())
        AppendImage(files);
    AfterAssistAction(true);
}

void TVantImageSlider::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantStackPanel::doAfterNewComCreated(ANewCom);
    for (TVantComponent* com : std::as_const(FItems))
        FitItem(qobject_cast<TVantGroup*>(com));
}

// ---- playing ----

void TVantImageSlider::Start()
{
    // With one item or none there is nothing to switch to, so no timer is made.
    if (FItems.size() <= 1)
        return;
    if (!FPlayTimer) {
        FPlayTimer = new TClockTimer(this);
        // The timer fires once and is armed again when the switch has finished, so the time a
        // switch takes does not shorten the pause between pictures.
        FPlayTimer->setSingleShot(true);
        // A file's interval outside the range the inspector offers would make the slider
        // race through its pictures (or never move): it plays within that range.
        FPlayTimer->setInterval(
            RoundHalfEven<int>(BoundedValue<float>(FPlayInterval.FValue, KMinInterval, KMaxInterval)));
        connect(FPlayTimer, &TClockTimer::timeout, this, [this] { Tick(); });
    }
    FPlayTimer->start();
}

// Keeps the timer and its interval for the next Start, whereas Stop deletes it. Both may be called
// when there is no timer.
void TVantImageSlider::Pause()
{
    if (FPlayTimer)
        FPlayTimer->stop();
}

void TVantImageSlider::Stop()
{
    Pause();
    delete FPlayTimer;
    FPlayTimer = nullptr;
}

void TVantImageSlider::Tick()
{
    if (!FPlayTimer)
        return;
    FPlayTimer->stop();
    // After the last item comes the first: with three items the order is 0, 1, 2, 0.
    Jump(FItemIndex + 1 >= FItems.size() ? 0 : FItemIndex + 1);
}

// Does not change the index itself. The target travels as the command parameter of the
// interaction, and doAfterInteractionFinish reads it from there. The index is not checked, so
// callers must pass a valid one.
void TVantImageSlider::Jump(int AIndex)
{
    if (FItems.size() <= 1)
        return;
    SetCurrentCmdParamValue(AIndex);
    StartInteraction(EventFire, InteractiveEntries().Items.First(), nullptr);
    if (FIndicator)
        MoveControl(FIndicator, ControlsCount() - 1);
}

void TVantImageSlider::DoIndicatorIndexChange(int AIndex)
{
    if (AIndex == -1 || AIndex == FItemIndex)
        return;
    // The timer is stopped so that it cannot fire during the user's switch;
    // doAfterInteractionFinish arms it again if the slider plays by itself.
    Pause();
    Jump(AIndex);
}

void TVantImageSlider::doAfterInteractionFinish(bool AIsByTerminate)
{
    TVantStackPanel::doAfterInteractionFinish(AIsByTerminate);
    // The target index is taken over even when the interaction was terminated, so the item and the
    // highlighted mark agree. Termination then drops the timer instead of arming it.
    SetItemIndex(FCurrentCmdParamValue.toInt());
    if (FIndicator)
        FIndicator->SetItemIndex(FItemIndex);
    if (AIsByTerminate)
        Stop();
    else if (FIsAutoPlay && FMayStart && IsPreview())
        Start();
}

void TVantImageSlider::DoCommand(TCommand* ACommand)
{
    if (!ACommand || ACommand->CommandText() != ClearPageWorkerMessage)
        return;
    // A switch still running does not arm the timer again when it ends.
    FMayStart = false;
    Stop();
}

QStringList TVantImageSlider::DoGetMessageFilter()
{
    return {ClearPageWorkerMessage};
}

// ---- preview ----

TVantStackPanel* TVantImageSlider::OuterStack() const
{
    // Walks up to the nearest enclosing stack panel, stopping at the root group. Null means the
    // slider does not lie on a page that can be switched away.
    for (TVantGroupBase* group = ParentGroup(); group && !group->IsRootGroup(); group = group->ParentGroup())
        if (auto* stack = qobject_cast<TVantStackPanel*>(group))
            return stack;
    return nullptr;
}

// Tells whether the slider lies inside AGroup, or is AGroup itself, by walking up from the slider;
// it does not look at the slider's own children.
bool TVantImageSlider::Contains(TVantComponent* AGroup) const
{
    if (!AGroup)
        return false;
    for (const TVantComponent* com = this; com; com = com->ParentGroup())
        if (com == AGroup)
            return true;
    return false;
}

void TVantImageSlider::DoOuterIndexChange(TVantComponent* AOuter)
{
    auto* outer = qobject_cast<TVantStackPanel*>(AOuter);
    // The gate closes first, so a switch still running cannot arm the timer again on a page being
    // hidden. It opens below once the slider is known to be shown and to play by itself.
    FMayStart = false;
    // The page is read from the outer stack's command parameter, not from its visible item.
    const bool shown = outer && Contains(outer->GetItem(outer->CurrentCmdParamValue().toInt()));
    if (!shown || FItems.size() < 2) {
        Pause();
        SetItemIndex(0);
        if (FIndicator)
            FIndicator->SetItemIndex(0);
        return;
    }
    if (FIsAutoPlay) {
        FMayStart = true;
        Start();
    }
}

void TVantImageSlider::DoPreviewModeChanged(bool AValue)
{
    TVantStackPanel::DoPreviewModeChanged(AValue);
    if (AValue) {
        FOuterStack = OuterStack();
        if (FOuterStack) {
            FOuterStack->OnPreviewItemIndexChange = nullptr;
            // The callback is held by the outer stack, so it keeps a weak pointer and does nothing
            // once the slider is gone.
            const QPointer<TVantImageSlider> self(this);
            FOuterStack->OnPreviewItemIndexChange = [self](TVantComponent* ASender) {
                if (self)
                    self->DoOuterIndexChange(ASender);
            };
            // A slider on a page that is not visible waits; DoOuterIndexChange starts it when its
            // page comes up.
            FMayStart = Contains(FOuterStack->VisibleItem());
        } else {
            FMayStart = true;
        }
        // Preview begins at the first item, and this must come before the indicator copies the
        // index.
        SetItemIndex(0);
        delete FIndicator;
        FIndicator = new TSliderIndicator(this);
        // The number of marks is taken from the items at this moment, on entering preview.
        FIndicator->SetCount(int(FItems.size()));
        FIndicator->SetItemIndex(FItemIndex);
        FIndicator->SetIndicatorType(FIndicatorType);
        FIndicator->SetIndicatorColor(FIndicatorColor);
        FIndicator->SetIndicatorDirection(FIndicatorDirection);
        FIndicator->OnIndexChange = [this](int AIndex) { DoIndicatorIndexChange(AIndex); };
        if (FIsAutoPlay && FMayStart)
            Start();
        for (TVantComponent* item : std::as_const(FItems))
            if (TVantComponent* image = BackgroundImageOf(qobject_cast<TVantGroup*>(item))) {
                // In preview the pictures must accept the pointer and focus, since PassTarget
                // falls back on them for clicks on free space.
                image->SetCanFocus(true);
                image->SetHitTest(true);
            }
        return;
    }
    if (FOuterStack)
        FOuterStack->OnPreviewItemIndexChange = nullptr;
    FOuterStack = nullptr;
    Stop();
    FMayStart = false;
    SetItemIndex(0);
    // A switch cut short may leave the item away from its place, so it is put back at the origin
    // for editing.
    if (TVantGroup* item = VisibleItem())
        item->SetPosition(QPointF(0, 0));
    delete FIndicator;
    for (TVantComponent* item : std::as_const(FItems))
        if (TVantComponent* image = BackgroundImageOf(qobject_cast<TVantGroup*>(item))) {
            image->SetCanFocus(false);
            image->SetHitTest(false);
        }
}

// ---- element ----

void TVantImageSlider::PropertyToXML(pugi::xml_node AComNode)
{
    TVantStackPanel::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    // The interval is written in whole milliseconds with any fraction cut off, and the
    // enumerations by name, as XMLToProperty reads them.
    XmlSetAttr(props, VantComXml::PlayInterval, QString::number(static_cast<qint64>(FPlayInterval.FValue)));
    XmlSetAttr(props, VantComXml::IndicatorType, EnumValueName(FIndicatorType));
    XmlSetAttr(props, VantComXml::IndicatorDirection, EnumValueName(FIndicatorDirection));
    XmlSetAttr(props, KAnimateAttr, EnumValueName(FAniType));
    XmlSetAttr(props, VantComXml::IsAutoPlay, XmlBoolText(FIsAutoPlay));
}

void TVantImageSlider::XMLToProperty(pugi::xml_node AComNode)
{
    TVantStackPanel::XMLToProperty(AComNode);
    const pugi::xml_node props = AComNode.child("controlProperties");
    // The interval is read into the range the inspector offers, so that what is written is
    // what plays.
    const float interval = float(XmlAttrInt(props.attribute(VantComXml::PlayInterval), 3000));
    // A missing interval becomes 3000; one of 200 is raised to 1000.
    FPlayInterval.CopyFromNewDatas(BoundedValue<float>(interval, KMinInterval, KMaxInterval), KMinInterval,
                                   KMaxInterval, 500);
    FIndicatorType =
        SliderEnumAttr<TImageSliderIndicatorType>(props.attribute(VantComXml::IndicatorType), SiCircle, SiCircle);
    // Without the attribute the marks go to the bottom, but a name that is not recognised puts
    // them at the top.
    FIndicatorDirection = SliderEnumAttr<TImageSliderIndicatorDirection>(
        props.attribute(VantComXml::IndicatorDirection), sidBottom, sidTop);
    FAniType = SliderEnumAttr<TStackPanelAniType>(props.attribute(KAnimateAttr), spaPush, spaPush);
    // The setter is used here rather than the field, so that the inspector shows or hides the
    // interval to match. A missing attribute means no automatic play.
    SetIsAutoPlay(XmlAttrBool(props.attribute(VantComXml::IsAutoPlay), false));
}
