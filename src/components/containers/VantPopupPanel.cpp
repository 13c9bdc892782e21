/*
 * Builds popups from a background panel and a content component, and opens and closes them by
 * filling one interactive entry with visibility, move, scale or resize commands.
 * SetCurrentCmdParamValue chooses between show and hide, empties the entry, adds the background's
 * command and leaves the content's to PlayPopupEffect. When the run ends, doAfterInteractionFinish
 * either hooks mouse presses, so that a click can close the popup, or calls Close. The kinds at
 * the end differ in content, starting settings and, for the drawer, the effect.
 * DoPreviewModeChanged resets the state kept between openings.
 */
#include "components/containers/VantPopupPanel.h"

#include <algorithm>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QWidget>

#include "components/InteractionServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantPropConsts.h"
#include "controls/RootUIManger.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "interactions/InteractiveEntries.h"

namespace {

// This alias and the next link creation to lookup: the parts are created under them, and
// doAfterNewComCreated finds the parts again by them.
const QString KPopupBackgroundAlias = QStringLiteral("background");
const QString KPopupContentAlias = QStringLiteral("content");
const QString KPopupStateCmd = QStringLiteral("Popup State Change");
const QString KPopupHoverCmd = QStringLiteral("Hover");
const QString KPopupVisibilityCmd = QStringLiteral("Change Visibility");
const QString KPopupMoveCmd = QStringLiteral("Move");
const QString KPopupScaleCmd = QStringLiteral("Scale");
const QString KPopupResizeCmd = QStringLiteral("Resize");
const QString KPopupClickEvent = QStringLiteral("atClick");
// Open looks for this alias in the root group; when no component has it, the content is not
// shifted for scrolling.
const QString KPopupClipAreaAlias =
    QStringLiteral("__________________________ClidArea_______________________0000000000000000000000");
const QString KPopupDrawerError = QStringLiteral("Can not a create slidingDrawer in this platform.");
const QString KPopupContentIdlePrompt = QStringLiteral("双击这里，进入编辑");
const QString KPopupContentEditingPrompt = QStringLiteral(
    "请把需要弹出的组件，从组件库中拖进工作区。\r\n\r\n你可以陆续拖入多个组件。\r\n\r\n鼠标双击或按Esc键退出。");
// Black with alpha 0x70, which is 112 of 255.
constexpr TAlphaColor KPopupDefaultPanelColor = 0x70000000;

// Integer command parameters are small integers, as the command table keeps them.
QVariant PopupSmallInt(int AValue)
{
    // Values beyond 16 bits would not survive the cast; the callers here pass 0, 1, 2 or
    // enumeration values.
    return QVariant::fromValue<qint16>(static_cast<qint16>(AValue));
}

// An enumeration attribute; an unknown name reads the default and is logged.
template <typename E>
E ReadPopupEnumAttr(const pugi::xml_node& ANode, const char* AName, E ADefault)
{
    // A missing attribute gives the default without a log entry; a present one with an unknown
    // name is logged as well.
    const pugi::xml_attribute attr = ANode.attribute(AName);
    if (!attr)
        return ADefault;
    int value = 0;
    if (!EnumValueFromXmlText(QMetaEnum::fromType<E>(), attr.value(), value)) {
        AppendSysLog(QStringLiteral("Unknown value \"%1\" of %2, the default is used.")
                         .arg(QString::fromUtf8(attr.value()), QLatin1String(AName)));
        return ADefault;
    }
    return static_cast<E>(value);
}

// Every component below the group, depth first.
void CollectPopupComs(TVantGroupBase* AGroup, QList<TVantComponent*>& AList)
{
    // The group itself is left out and a parent comes before its children: for a group holding A
    // (with B inside) and C, the list is A, B, C.
    for (TVantComponent* com : AGroup->Items()) {
        AList.append(com);
        if (auto* group = qobject_cast<TVantGroupBase*>(com))
            CollectPopupComs(group, AList);
    }
}

} // namespace

// =======================================================================================
// TVantPopupPanelContent

TVantPopupPanelContent::TVantPopupPanelContent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantCanEmptyGroup(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantPopupPanelContent::DoInitialize()
{
    TVantCanEmptyGroup::DoInitialize();
    SetEmptySize(QSizeF(200, 300));
    SetIsIgnoreParentGroupEdit(true);
    SetIsSupportSetAsTarget(false);
}

// Drops the value and does not call the base, so a call here changes nothing on the content.
void TVantPopupPanelContent::DoSetIsShow(bool AValue)
{
    Q_UNUSED(AValue);
}

void TVantPopupPanelContent::DrawFace(QPainter& ACanvas)
{
    TVantCanEmptyGroup::DrawFace(ACanvas);
    // A content whose colour has any alpha draws no prompt. CreateClearContent sets 0xFFFFFF,
    // whose alpha byte is 0, so its content starts out with one.
    if (IsPreview() || !FItems.isEmpty() || EditMode() == emReadonly || qAlpha(Color()) != 0)
        return;
    const QRectF R = LocalRect();
    ACanvas.save();
    if (!IsEditing()) {
        QPen dashed(QColor::fromRgba(0xFFC0C0C0), 1);
        dashed.setStyle(Qt::DashLine);
        ACanvas.setPen(dashed);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(R.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // Ends the dashed pen before the prompt is drawn with the painter's former state.
    ACanvas.restore();
    DrawPanelPrompt(ACanvas, R, IsEditing() ? KPopupContentEditingPrompt : KPopupContentIdlePrompt, Color());
}

// =======================================================================================
// TVantPopupPanelBase

TVantPopupPanelBase::TVantPopupPanelBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantInvisualInteractiveCom(AParentGroup, AComTypeID, AZOrder)
{
}

// Takes back a mouse hook still set, so that no press is sent to a destroyed popup.
TVantPopupPanelBase::~TVantPopupPanelBase()
{
    Unhook();
}

void TVantPopupPanelBase::DoInitialize()
{
    TVantInvisualInteractiveCom::DoInitialize();
    SetEditMode(emCreateDeleteChildDeny);
    SetIsSupportSetAsSource(false);
    SetBorderVisible(false);
    // Set on the field directly: SetColor would also recolour the background, which does not exist
    // yet.
    FColor = KPopupDefaultPanelColor;
}

// The popup itself stands in while there is no content or the content is not a group, so callers
// get a group in every case.
TVantGroup* TVantPopupPanelBase::GetContentPanel()
{
    if (auto* group = qobject_cast<TVantGroup*>(FContent.data()))
        return group;
    return this;
}

// Without a root group the result is QSizeF(), which in Qt is -1 by -1 and not 0 by 0.
QSizeF TVantPopupPanelBase::PageSize()
{
    TVantGroupBase* root = RootGroup();
    return root ? QSizeF(root->Width(), root->Height()) : QSizeF();
}

// The position is set again after creation, so the point asked for holds whatever the creation
// made of it. The result may be nullptr, and callers test for that.
TVantComponent* TVantPopupPanelBase::CreatePart(const QString& AKind, const QString& AAlias, const QPointF& APos)
{
    TVantComponent* com = CreateNewCom(AKind, APos, false, AAlias);
    if (com)
        com->SetPosition(APos);
    return com;
}

// Needs FContent and its final size. On a page 375 wide a content 200 wide gets x = 87.5, rounded
// to 88; one 202 wide gets 86.5, rounded to 86, as halves go to the even number.
void TVantPopupPanelBase::CentreContent()
{
    if (!FContent)
        return;
    const QSizeF page = PageSize();
    FContent->SetPosition(QPointF(RoundHalfEven<double>(page.width() / 2 - FContent->Width() / 2),
                                  RoundHalfEven<double>(page.height() / 2 - FContent->Height() / 2)));
}

void TVantPopupPanelBase::doCreateNewComChildren()
{
    TVantInvisualInteractiveCom::doCreateNewComChildren();
    // DoInitialize puts the popup into an edit mode that denies creating children, so creation is
    // forced for the two parts. The flag has to come down on every way out: the catch lowers it
    // and passes the exception on, for instance the one the drawer's CreateContent throws.
    SetIsForceCreateChild(true);
    try {
        const QSizeF page = PageSize();
        if (TVantComponent* background = CreatePart(QStringLiteral("Panel"), KPopupBackgroundAlias, QPointF(0, 0))) {
            // The background stays empty, so as a panel it would otherwise draw its own hints.
            background->SetComponentPropValue(QStringLiteral("IsPrompt"), false);
            background->SetWidth(float(page.width()));
            background->SetHeight(float(page.height()));
            background->SetBorderVisible(false);
        }
        // Runs after the background exists, so the content is created later and comes after it
        // among the children.
        CreateContent();
    } catch (...) {
        SetIsForceCreateChild(false);
        throw;
    }
    SetIsForceCreateChild(false);
}

// Finds the parts by alias instead of looking at ANewCom, so it also works when a different
// component has just been created, and then repeats the settings. The test of the parent keeps out
// a component with the same alias that sits in another group.
void TVantPopupPanelBase::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantInvisualInteractiveCom::doAfterNewComCreated(ANewCom);
    if (TVantComponent* background = GetComByAlias(KPopupBackgroundAlias);
        background && background->ParentGroup() == this) {
        FBackground = background;
        background->SetSizeModes(TComSizeModes());
        background->SetCanMove(false);
        if (auto* group = qobject_cast<TVantGroup*>(background))
            group->SetEditMode(emReadonly);
        background->SetVisible(false);
        background->SetIgnoreRestorePropName(VantProps::Visible);
        background->SetIsSupportSetAsTarget(false);
        background->SetIsLocked(true, false);
        background->SetCanEdited(false);
        // Passing the flag its own value changes no setting; it gives the background, known from
        // here on, its colour and alpha.
        SetIsShowBackground(FIsShowBackground);
    }
    if (TVantComponent* content = GetComByAlias(KPopupContentAlias); content && content->ParentGroup() == this) {
        FContent = content;
        content->SetIgnoreRestorePropName(VantProps::Visible);
    }
}

void TVantPopupPanelBase::SetColor(TAlphaColor AValue)
{
    TVantInvisualInteractiveCom::SetColor(AValue);
    // Hands the new colour on to the background part, which has a colour of its own.
    SetIsShowBackground(FIsShowBackground);
}

// The background takes red, green and blue from FColor; its alpha is the saved one when shown and
// 0 when not. For FColor 0x70000000, switching off saves 112 and sets 0x00000000, and switching on
// again turns 112 back into 0x70000000. Without a background just the flag is kept.
void TVantPopupPanelBase::SetIsShowBackground(bool AValue)
{
    FIsShowBackground = AValue;
    if (!FBackground)
        return;
    const TAlphaColor rgb = FColor & 0x00FFFFFF;
    if (AValue) {
        // The clamp keeps the alpha within one byte; a larger value would lose its upper bits in
        // the shift by 24.
        const auto alpha = TAlphaColor(std::clamp(RoundHalfEven<double>(FSavedBackgroundAlpha), 0.0, 255.0));
        FBackground->SetColor(rgb | (alpha << 24));
    } else {
        FSavedBackgroundAlpha = float(qAlpha(FColor));
        FBackground->SetColor(rgb);
    }
}

void TVantPopupPanelBase::SetAniType(TPopupPanelAniType AValue)
{
    FAniType = AValue;
}

void TVantPopupPanelBase::SetAniType_Mobile(TPopupPanelAniType_Mobile AValue)
{
    FAniType_Mobile = AValue;
}

// Keeps the field, the default parameter of the visibility command and the listener in step.
void TVantPopupPanelBase::SetAniInterpoationType(TAniInterpolationType AValue)
{
    FAniInterpoationType = AValue;
    EditInteractiveCmdsSupported().AssignParam(KPopupVisibilityCmd, QStringLiteral("AniInterpolation"),
                                               PopupSmallInt(int(AValue)));
    // The callback may be unset, hence the test.
    if (OnInteractiveParamChanged)
        OnInteractiveParamChanged(this, KPopupVisibilityCmd, QStringLiteral("AniInterpolation"), int(AValue));
}

// ---------------------------------------------------------------------------------------
// commands

void TVantPopupPanelBase::InitInteractiveCmdsSupported()
{
    TInteractiveCommandList& cmds = EditInteractiveCmdsSupported();
    cmds.Clear();
    AddDefaultAniParams(KPopupStateCmd);
    // The 2 lands in the toggling branch of SetCurrentCmdParamValue, so by default the command
    // opens a closed popup and closes an open one.
    cmds.AssignParam(KPopupStateCmd, QStringLiteral("Value"), PopupSmallInt(2));
    cmds.AssignParam(KPopupStateCmd, QStringLiteral("AniType"), PopupSmallInt(int(FAniType_Mobile)));
    cmds.AssignParam(KPopupStateCmd, QStringLiteral("AniInterpolation"), PopupSmallInt(int(FAniInterpoationType)));
}

// Turns the value into a full set of commands without starting them: 0 shows, 1 hides, anything
// else toggles. After a 0 FToggled is true, so a following 2 hides and clears it, and the next 2
// shows again. An invalid QVariant converts to 0 and therefore shows.
void TVantPopupPanelBase::SetCurrentCmdParamValue(const QVariant& AValue)
{
    FCurrentCmdParamValue = AValue;
    // A popup without an entry gets one here; CloseByCommand relies on that when it starts the
    // first entry.
    TInteractiveEntry* entry = InteractiveEntries().Items.First();
    if (!entry)
        entry = AddDefaultEntry();
    const int value = AValue.toInt();
    bool show = false;
    if (value == 0) {
        show = true;
        FToggled = true;
    } else if (value == 1) {
        FToggled = false;
    } else {
        show = !FToggled;
        FToggled = !FToggled;
    }
    // Kept for doAfterInteractionFinish, which has no other way to tell an opening run from a
    // closing one.
    FOpening = show;
    // Commands of the previous run would otherwise be played again ahead of the new ones.
    entry->Clear();
    if (FBackground) {
        TInteractiveRecord record = AddInteractiveCmd(entry, EventFire, FBackground, KPopupVisibilityCmd, true);
        // Parallel, so the background changes alongside the content, whose commands run in
        // sequence.
        record.Target->ExecMode = emParallel;
        record.Command->SetValue(QStringLiteral("ForceFromInitValue"), true);
        // The visibility command counts the other way round from a flag: 0 is visible and 1 is
        // hidden.
        record.Command->SetValue(QStringLiteral("Value"), PopupSmallInt(show ? 0 : 1));
        record.Command->SetValue(QStringLiteral("AniInterpolation"),
                                 PopupSmallInt(FIsBackgroundFade ? int(aiLinear) : int(aiNone)));
    }
    PlayPopupEffect(entry, show ? 0 : 1);
}

// Adds one command for the content to the end of the entry. Sequence mode makes the order of the
// calls the order of playing, which the jump, show and animate steps of the effects depend on.
// FContent must be set; both versions of PlayPopupEffect test it first.
TInteractiveCommand* TVantPopupPanelBase::AddContentCmd(TInteractiveEntry* AEntry, const QString& ACmdName)
{
    TInteractiveRecord record = AddInteractiveCmd(AEntry, EventFire, FContent, ACmdName, true);
    record.Target->ExecMode = emSequence;
    record.Command->SetValue(QStringLiteral("AniAutoReverse"), false);
    record.Command->SetValue(QStringLiteral("AniLoop"), false);
    return record.Command;
}

// The cases differ in the interpolation; without animation a duration of 200 is still written.
// With animation the duration is rounded to a whole number, so 250.5 becomes 250.
void TVantPopupPanelBase::SetCmdAni(TInteractiveCommand* ACmd, bool AAnimated) const
{
    if (AAnimated) {
        ACmd->SetValue(QStringLiteral("AniInterpolation"), PopupSmallInt(aiLinear));
        ACmd->SetValue(QStringLiteral("AniDuration"), int(RoundHalfEven<double>(FAniDuration.FValue)));
    } else {
        ACmd->SetValue(QStringLiteral("AniInterpolation"), PopupSmallInt(aiNone));
        ACmd->SetValue(QStringLiteral("AniDuration"), 200);
    }
}

// Queues the content's commands for one run; an AValue of 0 shows the content and any other value
// hides it. Nothing moves until the entry is started.
void TVantPopupPanelBase::PlayPopupEffect(TInteractiveEntry* AEntry, int AValue)
{
    if (!AEntry || !FContent)
        return;
    const int delay = int(RoundHalfEven<double>(FDelayBeforePopup.FValue));
    // Hiding is the same plain switch for every effect, with no animation and no delay.
    if (AValue != 0) {
        TInteractiveCommand* hide = AddContentCmd(AEntry, KPopupVisibilityCmd);
        SetCmdAni(hide, false);
        hide->SetValue(QStringLiteral("Value"), PopupSmallInt(1));
        return;
    }
    // Goes between the jump to the starting state and the animation, so that the content becomes
    // visible at the start of its effect and not at its resting place.
    const auto showNow = [&] {
        TInteractiveCommand* cmd = AddContentCmd(AEntry, KPopupVisibilityCmd);
        SetCmdAni(cmd, false);
        cmd->SetValue(QStringLiteral("ForceFromInitValue"), true);
        cmd->SetValue(QStringLiteral("Value"), PopupSmallInt(0));
    };
    // Consists of one command, which therefore has to carry the delay itself.
    const auto visibility = [&](bool AAnimated) {
        TInteractiveCommand* cmd = AddContentCmd(AEntry, KPopupVisibilityCmd);
        SetCmdAni(cmd, AAnimated);
        cmd->SetValue(QStringLiteral("ForceFromInitValue"), true);
        cmd->SetValue(QStringLiteral("Value"), PopupSmallInt(0));
        cmd->SetValue(QStringLiteral("Delay"), delay);
    };
    // Shrinks the hidden content to nothing, shows it and lets it grow to full scale. The delay on
    // the first command holds back the other two, as they run in sequence.
    const auto zoom = [&] {
        TInteractiveCommand* first = AddContentCmd(AEntry, KPopupScaleCmd);
        SetCmdAni(first, false);
        first->SetValue(QStringLiteral("Delay"), delay);
        first->SetValue(QStringLiteral("ValueFromCurrent"), true);
        first->SetValue(QStringLiteral("ValueMode"), PopupSmallInt(1));
        first->SetValue(QStringLiteral("ScaleDirection"), PopupSmallInt(smCenter));
        first->SetValue(QStringLiteral("ToScaleX"), 0.0);
        first->SetValue(QStringLiteral("ToScaleY"), 0.0);
        showNow();
        TInteractiveCommand* last = AddContentCmd(AEntry, KPopupScaleCmd);
        SetCmdAni(last, true);
        last->SetValue(QStringLiteral("ValueFromCurrent"), true);
        last->SetValue(QStringLiteral("ValueMode"), PopupSmallInt(1));
        last->SetValue(QStringLiteral("ScaleDirection"), PopupSmallInt(smCenter));
        last->SetValue(QStringLiteral("ToScaleX"), 1.0);
        last->SetValue(QStringLiteral("ToScaleY"), 1.0);
    };
    // These figures can be taken once for all effects: commands are merely queued here, so none of
    // them has moved or resized the content yet.
    const QSizeF page = PageSize();
    const double W = FContent->Width();
    const double H = FContent->Height();
    const double X = FContent->Position().x();
    const double Y = FContent->Position().y();
    // AFrom: where the content jumps to first; ABy: the animated move from there.
    const auto move = [&](QPointF AFrom, QPointF ABy) {
        TInteractiveCommand* first = AddContentCmd(AEntry, KPopupMoveCmd);
        SetCmdAni(first, false);
        first->SetValue(QStringLiteral("Delay"), delay);
        first->SetValue(QStringLiteral("ValueFromCurrent"), true);
        // Mode 1 goes with the To values, a place on the page, and mode 0 further down with the By
        // values, a distance from the current place.
        first->SetValue(QStringLiteral("MoveMode"), PopupSmallInt(1));
        first->SetValue(QStringLiteral("ToX"), AFrom.x());
        first->SetValue(QStringLiteral("ToY"), AFrom.y());
        showNow();
        TInteractiveCommand* last = AddContentCmd(AEntry, KPopupMoveCmd);
        SetCmdAni(last, true);
        last->SetValue(QStringLiteral("ValueFromCurrent"), true);
        last->SetValue(QStringLiteral("MoveMode"), PopupSmallInt(0));
        last->SetValue(QStringLiteral("AniInterpolation"), PopupSmallInt(aiLinear));
        last->SetValue(QStringLiteral("ByX"), ABy.x());
        last->SetValue(QStringLiteral("ByY"), ABy.y());
    };
    // One side starts at the content's minimum while the other keeps its full length. A content of
    // 200 x 300 with a minimum of 10 x 10 starts at 200 x 10 when it expands down and at 10 x 300
    // when it expands right; both end at 200 x 300.
    const auto expand = [&](bool AHorizontal) {
        const QSizeF minimum = FContent->MinSize();
        TInteractiveCommand* first = AddContentCmd(AEntry, KPopupResizeCmd);
        SetCmdAni(first, false);
        first->SetValue(QStringLiteral("Delay"), delay);
        first->SetValue(QStringLiteral("ValueFromCurrent"), true);
        first->SetValue(QStringLiteral("ValueMode"), PopupSmallInt(1));
        first->SetValue(QStringLiteral("ResizeDirection"), PopupSmallInt(rdTopLeft));
        first->SetValue(QStringLiteral("ToWidth"), AHorizontal ? minimum.width() : W);
        first->SetValue(QStringLiteral("ToHeight"), AHorizontal ? H : minimum.height());
        showNow();
        TInteractiveCommand* last = AddContentCmd(AEntry, KPopupResizeCmd);
        SetCmdAni(last, true);
        last->SetValue(QStringLiteral("ValueFromCurrent"), true);
        last->SetValue(QStringLiteral("ValueMode"), PopupSmallInt(1));
        last->SetValue(QStringLiteral("ResizeDirection"), PopupSmallInt(rdTopLeft));
        last->SetValue(QStringLiteral("ToWidth"), W);
        last->SetValue(QStringLiteral("ToHeight"), H);
    };

    // The platform decides which of the two effect settings counts; on mobile FAniType is not
    // looked at.
    if (IsMobilePlatform()) {
        switch (FAniType_Mobile) {
        case aniNone:
            visibility(false);
            break;
        case aniFade:
            visibility(true);
            break;
        case aniZoomIn:
            zoom();
            break;
        // Ends flush with the right edge whatever X was: on a page 375 wide, a content 200 wide
        // goes from 375 to 175. The opposite move goes from -200 to 0 and ends at the left edge.
        case aniMoveLeft:
            move(QPointF(page.width(), Y), QPointF(-W, 0));
            break;
        case aniMoveRight:
            move(QPointF(-W, Y), QPointF(W, 0));
            break;
        // The vertical pair works the same way: on a page 667 high, a content 300 high rises from
        // 667 to 367, and moving down it goes from -300 to 0.
        case aniMoveUp:
            move(QPointF(X, page.height()), QPointF(0, -H));
            break;
        case aniMoveDown:
            move(QPointF(X, -H), QPointF(0, H));
            break;
        case aniExpandDown:
            expand(false);
            break;
        case aniExpandRight:
            expand(true);
            break;
        }
        return;
    }
    switch (FAniType) {
    case dnNone:
        visibility(false);
        break;
    case dnFade:
        visibility(true);
        break;
    case dnZoomIn:
        zoom();
        break;
    }
}

void TVantPopupPanelBase::DoBeforeStartInteraction()
{
    TVantInvisualInteractiveCom::DoBeforeStartInteraction();
    // Gives the background its colour and alpha anew before the commands run, in case either was
    // changed since.
    SetIsShowBackground(FIsShowBackground);
}

// The hook is set once an opening has run to its end, so a click during the animation does not
// come through it. A hiding run, or one that was terminated, ends in Close.
void TVantPopupPanelBase::doAfterInteractionFinish(bool AIsByTerminate)
{
    TVantInvisualInteractiveCom::doAfterInteractionFinish(AIsByTerminate);
    if (!AIsByTerminate && FOpening) {
        Hook();
        Repaint();
        return;
    }
    Close();
}

// ---------------------------------------------------------------------------------------
// closing by click

void TVantPopupPanelBase::Hook()
{
    // FHooked pairs hooking with unhooking: a second Hook or an Unhook without a hook does
    // nothing, which lets Close, the destructor and the end of preview all call Unhook freely.
    if (FHooked)
        return;
    FHooked = true;
    GetRootUIManger()->HookMouseDown(this, &TVantPopupPanelBase::HubMouseDown, true);
}

void TVantPopupPanelBase::Unhook()
{
    if (!FHooked)
        return;
    FHooked = false;
    GetRootUIManger()->UnHookMouseDown(this, &TVantPopupPanelBase::HubMouseDown);
}

void TVantPopupPanelBase::HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift,
                                       float AX, float AY)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AButton);
    Q_UNUSED(AShift);
    QPointF scenePoint;
    // The press arrives in coordinates of the root UI and is needed in those of the scene; when it
    // cannot be converted, it is ignored.
    if (RootUIPointToScene(this, QPointF(AX, AY), scenePoint))
        ClickWhileOpen(scenePoint);
}

// Walks from the clicked component up to the root, looking for a click entry that targets this
// popup. Such a component switches the popup itself: were the click to close it here as well,
// FToggled would already be false and a toggling command would open the popup again.
bool TVantPopupPanelBase::IsToggledByClickOn(TVantComponent* ACom) const
{
    IVantPageWorker* worker = PageWorker();
    TVantGroupBase* root = worker ? worker->RootGroup() : nullptr;
    if (!root || !ACom)
        return false;
    QList<TVantComponent*> all;
    CollectPopupComs(root, all);
    for (TVantComponent* com = ACom; com && com != root; com = com->ParentGroup()) {
        // A component not found below the root is passed over, but the walk goes on to its
        // parents.
        if (!all.contains(com))
            continue;
        for (TInteractiveEntry* entry : com->InteractiveEntries().Items) {
            if (entry->FindTarget(KPopupClickEvent, ID()))
                return true;
        }
    }
    return false;
}

// Handles a press while the popup is open, in a fixed order: a page link under the pointer first,
// then a component that switches this popup itself, and last the closing mode.
void TVantPopupPanelBase::ClickWhileOpen(const QPointF& AScenePoint)
{
    // Closing empties the entry and fills it anew, which must not happen while its commands are
    // still being played.
    if (IsInteractionRunning() || !FContent)
        return;
    IVantPageWorker* worker = PageWorker();
    TVantGroupBase* root = worker ? worker->RootGroup() : nullptr;
    if (!root)
        return;
    const QPointF rootPoint = root->AbsoluteToLocal(AScenePoint);
    TVantComponent* hit = worker->GetTopMostCom2(float(rootPoint.x()), float(rootPoint.y()), true);
    QRectF area;
    if (FCloseByClickMode == cmClickAllArea)
        area = TVantControl::GetAbsoluteRect();
    else if (FCloseByClickMode == cmClickOutSizeArea)
        area = FContent->TVantControl::GetAbsoluteRect();
    // For cmNone the area is still the empty rectangle, which contains no point, so the link
    // branch is skipped. The qualified calls above take the plain control rectangle and bypass any
    // override.
    const bool inArea = area.contains(AScenePoint);
    if (inArea && hit && hit != root) {
        const QPointF local = hit->AbsoluteToLocal(AScenePoint);
        if (hit->GetPageLinkByPoint(local)) {
            // Following the link ends the popup's part in this click: the hook goes first, and the
            // component is told to leave long press and release alone, since the click event is
            // raised from here.
            Unhook();
            hit->SetIsIgnoreLongPress(true);
            hit->SetIsStopTriggerInteractionByMouseUp(true);
            TTriggerRecord trigger;
            hit->FillTrigger(trigger, local);
            hit->TriggerInteraction(KPopupClickEvent, trigger, false);
            return;
        }
    }
    // Left to the component's own click entry.
    if (hit && IsToggledByClickOn(hit))
        return;
    // With cmClickAllArea any press that gets this far closes, inside or outside the popup. With
    // cmClickOutSizeArea and a content at (100, 100) of 200 x 300, a press at (50, 50) closes and
    // one at (150, 150) does not.
    switch (FCloseByClickMode) {
    case cmClickAllArea:
        CloseByCommand();
        break;
    case cmClickOutSizeArea:
        if (!FContent->TVantControl::GetAbsoluteRect().contains(AScenePoint))
            CloseByCommand();
        break;
    case cmNone:
        break;
    }
}

// The order matters: the first call fills the entry, creating it if there is none, and the second
// starts it. Close follows from doAfterInteractionFinish when the hiding run ends.
void TVantPopupPanelBase::CloseByCommand()
{
    SetCurrentCmdParamValue(1);
    StartInteraction(EventFire, InteractiveEntries().Items.First(), nullptr);
}

// ---------------------------------------------------------------------------------------
// open, close, editing and preview

void TVantPopupPanelBase::Open()
{
    TVantInvisualInteractiveCom::Open();
    if (IsPreview()) {
        // The popup itself lets clicks through to what lies below; the background takes them while
        // it is meant to be shown.
        SetHitTest(false);
        if (FBackground)
            FBackground->SetHitTest(FIsShowBackground);
        IVantPageWorker* worker = PageWorker();
        TVantComponent* source = InteractiveSourceCom();
        TVantGroupBase* root = worker ? worker->RootGroup() : nullptr;
        auto* rootGroup = qobject_cast<TVantGroup*>(root);
        TVantComponent* clip = rootGroup ? rootGroup->GetComByAlias(KPopupClipAreaAlias) : nullptr;
        // The content is shifted for a scrolled page only when the source of the interaction and
        // the clip component are both known.
        if (FContent && worker && source && clip) {
            const bool inside = worker->ComInClipAreaInPreview(source);
            const QRectF sourceRect = source->TVantControl::GetAbsoluteRect();
            const QRectF clipRect = clip->TVantControl::GetAbsoluteRect();
            const QPointF scroll = worker->ClipAreaScrollValue();
            // A tolerance of 3 applies: with the clip area ending at 600, a source ending at 603
            // does not count as below it, while one ending at 604 does.
            if (!inside && sourceRect.bottom() - 3 > clipRect.bottom()) {
                // Close puts the content back just for a source inside the clip area, so this
                // shift stays in force. The flag keeps a second opening in the same preview from
                // adding it again.
                if (!FPreviewOffsetDone) {
                    FPreviewOffsetDone = true;
                    FContentSavedPos = FContent->Position();
                    FContentMoved = true;
                    FContent->SetPosition(FContent->Position() - QPointF(scroll.x(), 0));
                }
            } else if (inside) {
                // Saved before the shift so that Close can undo it: with a scroll of (0, 200), a
                // content at (100, 500) opens at (100, 300) and returns to (100, 500).
                FContentSavedPos = FContent->Position();
                FContentMoved = true;
                FContent->SetPosition(FContent->Position() - scroll);
            }
        }
    }
    // Fitted at every opening, so the background follows a popup whose size has changed.
    if (FBackground)
        FBackground->SetBounds(0, 0, Width(), Height());
}

void TVantPopupPanelBase::Close()
{
    // Comes first, so that no further press reaches ClickWhileOpen while the popup is closing.
    Unhook();
    if (IsPreview() && FContentMoved && FContent) {
        IVantPageWorker* worker = PageWorker();
        TVantComponent* source = InteractiveSourceCom();
        // Mirrors the branch of Open for a source inside the clip area. FContentMoved is cleared
        // so that a repeated Close does not set the position again.
        if (worker && source && worker->ComInClipAreaInPreview(source)) {
            FContent->SetPosition(FContentSavedPos);
            FContentMoved = false;
        }
    }
    TVantInvisualInteractiveCom::Close();
}

void TVantPopupPanelBase::DoEditingChanged(bool AValue)
{
    TVantInvisualInteractiveCom::DoEditingChanged(AValue);
    // Hiding runs may have left both parts invisible, and an invisible content could not be
    // edited. Leaving the editing state hides nothing here.
    if (AValue && FContent) {
        FContent->SetVisible(true);
        if (FBackground)
            FBackground->SetVisible(true);
    }
}

// Entering saves the content's bounds and resets the flags of the last preview; leaving undoes
// what the effects and shifts did to the page, so that playing a popup does not alter the design.
void TVantPopupPanelBase::DoPreviewModeChanged(bool AValue)
{
    TVantInvisualInteractiveCom::DoPreviewModeChanged(AValue);
    if (AValue) {
        SetHitTest(false);
        if (FBackground)
            FBackground->SetHitTest(FIsShowBackground);
        if (FContent)
            FContentSavedRect = FContent->BoundsRect();
        // Drawn above every other component of the page while previewing.
        setZValue(1e6);
        FToggled = false;
        FPreviewOffsetDone = false;
        FContentMoved = false;
    } else {
        Unhook();
        SetHitTest(true);
        if (FBackground)
            FBackground->SetIsLocked(true, false);
        // A null rectangle means that no bounds were saved, and the content then stays where it
        // is.
        if (FContent && !FContentSavedRect.isNull())
            FContent->SetBounds(float(FContentSavedRect.x()), float(FContentSavedRect.y()),
                                float(FContentSavedRect.width()), float(FContentSavedRect.height()));
        setZValue(ZOrder());
        // The commands were made for preview and are not to stay behind in the entry.
        if (TInteractiveEntry* entry = InteractiveEntries().Items.First())
            entry->Clear();
        FToggled = false;
        FCurrentCmdParamValue = QVariant();
    }
}

void TVantPopupPanelBase::UpdateInspectorProps()
{
    TVantInvisualInteractiveCom::UpdateInspectorProps();
    // Shows just the effect setting that PlayPopupEffect reads on this platform.
    const bool mobile = IsMobilePlatform();
    SetInspectorPropVisible(VantProps::AniType, !mobile);
    SetInspectorPropVisible(VantProps::AniType_Mobile, mobile);
}

// ---------------------------------------------------------------------------------------
// XML

void TVantPopupPanelBase::PropertyToXML(pugi::xml_node AComNode)
{
    TVantInvisualInteractiveCom::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    // Enumerations are stored by name, not by number, which is what ReadPopupEnumAttr looks up on
    // reading.
    XmlSetAttr(props, VantComXml::IsBackgroundFade, XmlBoolText(FIsBackgroundFade));
    XmlSetAttr(props, VantComXml::AniType_Mobile, EnumValueName(FAniType_Mobile));
    XmlSetAttr(props, "aniType", EnumValueName(FAniType));
    XmlSetAttr(props, VantComXml::CloseByClickMode, EnumValueName(FCloseByClickMode));
    XmlSetAttr(props, VantComXml::CloseByKeyModes, SetValueToString(FCloseByKeyModes));
    XmlSetAttr(props, VantComXml::IsShowBackground, XmlBoolText(FIsShowBackground));
    XmlSetAttr(props, VantComXml::DelayBeforePopup, XmlSingleText(FDelayBeforePopup.FValue));
    XmlSetAttr(props, VantComXml::AniDuration, XmlSingleText(FAniDuration.FValue));
}

void TVantPopupPanelBase::XMLToProperty(pugi::xml_node AComNode)
{
    TVantInvisualInteractiveCom::XMLToProperty(AComNode);
    const pugi::xml_node props = AComNode.child("controlProperties");
    FIsBackgroundFade = XmlAttrBool(props.attribute(VantComXml::IsBackgroundFade), false);
    FAniType_Mobile = ReadPopupEnumAttr(props, VantComXml::AniType_Mobile, aniFade);
    FAniType = ReadPopupEnumAttr(props, "aniType", dnFade);
    FCloseByClickMode = ReadPopupEnumAttr(props, VantComXml::CloseByClickMode, cmClickOutSizeArea);
    // Set before the attribute is looked at, so a missing one leaves Esc and Enter in force.
    FCloseByKeyModes = TPopupPanelCloseByKeyModes{kmEsc, kmEnter};
    if (const pugi::xml_attribute keys = props.attribute(VantComXml::CloseByKeyModes)) {
        try {
            StringToSetValue(FCloseByKeyModes, XmlAttrText(keys));
        } catch (const TVantException&) {
            AppendSysLog(
                QStringLiteral("Unknown value \"%1\" of closeByKeyModes, the default is used.").arg(XmlAttrText(keys)));
            // Set once more because a failed conversion may have left part of its result in the
            // set.
            FCloseByKeyModes = TPopupPanelCloseByKeyModes{kmEsc, kmEnter};
        }
    }
    // Milliseconds from the file stay inside their ranges: they become whole numbers of the
    // animation commands.
    // ("nan" holds the minimum.)
    FDelayBeforePopup.FValue = XmlAttrFloat(props.attribute(VantComXml::DelayBeforePopup), 0);
    // Bound has to follow each assignment, since writing FValue directly checks nothing.
    FDelayBeforePopup.Bound();
    FAniDuration.FValue = XmlAttrFloat(props.attribute(VantComXml::AniDuration), 200);
    FAniDuration.Bound();
    // Goes through the setter and comes last, so that a background already found is recoloured
    // from the values just read.
    SetIsShowBackground(XmlAttrBool(props.attribute(VantComXml::IsShowBackground), false));
}

// =======================================================================================
// the kinds

TVantComponent* TVantPopupPanelBase::CreateClearContent()
{
    TVantComponent* content = CreatePart(QStringLiteral("PopupPanelContent"), KPopupContentAlias, QPointF(0, 0));
    if (!content)
        return nullptr;
    // Set before CentreContent, which works on FContent; the size comes first for the same reason,
    // as centring depends on it.
    FContent = content;
    content->SetSize(QSizeF(200, 300));
    CentreContent();
    content->SetColor(0xFFFFFF);
    content->SetBorderVisible(false);
    content->SetIsLocked(true, false);
    return content;
}

TVantComponent* TVantPopupPanel::CreateContent()
{
    return CreateClearContent();
}

// Replaces the base version without calling it, so this kind offers the hover command and not the
// state command. The 2 again stands for toggling.
void TVantHoverPanel::InitInteractiveCmdsSupported()
{
    TInteractiveCommandList& cmds = EditInteractiveCmdsSupported();
    cmds.Clear();
    AddDefaultAniParams(KPopupHoverCmd);
    cmds.AssignParam(KPopupHoverCmd, QStringLiteral("Value"), QVariant::fromValue<qint16>(2));
    cmds.AssignParam(KPopupHoverCmd, QStringLiteral("AniType"), QVariant::fromValue<qint16>(qint16(FAniType_Mobile)));
    cmds.AssignParam(KPopupHoverCmd, QStringLiteral("AniInterpolation"),
                     QVariant::fromValue<qint16>(qint16(FAniInterpoationType)));
}

void TVantHoverPanel::GetEventsSupportedAsTarget(TEventRecoList& AList)
{
    TVantPopupPanelBase::GetEventsSupportedAsTarget(AList);
    // Hovering is offered as an event just where the platform is not mobile.
    if (!IsMobilePlatform())
        AddSupportedEvent(AList, QStringLiteral("atMouseHovered"), QStringLiteral("悬停时"), ecBasic, false);
}

TVantComponent* TVantHoverPanel::CreateContent()
{
    return CreateClearContent();
}

void TVantAlertWindow::DoInitialize()
{
    TVantPopupPanelBase::DoInitialize();
    // Fields set after the base call, so they win over its defaults; with no background yet,
    // nothing has to be recoloured.
    FIsShowBackground = true;
    FIsBackgroundFade = true;
}

TVantComponent* TVantAlertWindow::CreateContent()
{
    TVantComponent* content = CreatePart(QStringLiteral("Alert"), KPopupContentAlias, QPointF(0, 0));
    if (!content)
        return nullptr;
    FContent = content;
    const QSizeF page = PageSize();
    // Two thirds of the page's shorter side in the usual formats: 360 x 640 upright gives a width
    // of 240 and a height of 156, and 640 x 360 in landscape gives the same.
    const double w = RoundHalfEven<double>((IsLandscapePage() ? page.height() : page.width()) * 2 / 3);
    const double h = RoundHalfEven<double>(w * 0.65);
    content->SetSize(QSizeF(w, h));
    CentreContent();
    return content;
}

void TVantPopupMenu::DoInitialize()
{
    TVantPopupPanelBase::DoInitialize();
    // A menu starts without a visible background or a mobile effect, and any press closes it,
    // whether on an item or beside the menu.
    FIsShowBackground = false;
    FAniType_Mobile = aniNone;
    FCloseByClickMode = cmClickAllArea;
}

TVantComponent* TVantPopupMenu::CreateContent()
{
    const QString kind = IsMobilePlatform() ? QStringLiteral("List") : QStringLiteral("Menu");
    TVantComponent* content = CreatePart(kind, KPopupContentAlias, QPointF(0, 0));
    if (!content)
        return nullptr;
    FContent = content;
    // Puts the menu into the top right corner: on a page 375 wide, a menu 120 wide starts at x =
    // 255.
    content->SetPosition(QPointF(RoundHalfEven<double>(PageSize().width() - content->Width()), 0));
    content->SetComponentPropValue(QStringLiteral("IsInterlace"), false);
    // White with alpha 0x0F, 15 of 255, so a selected item is barely tinted.
    content->SetComponentPropValue(QStringLiteral("SelectedColor"), 0x0FFFFFFFu);
    content->SetColor(0xFFF0F0F0);
    return content;
}

void TVantSlidingDrawer::DoInitialize()
{
    TVantPopupPanelBase::DoInitialize();
    FIsShowBackground = true;
    FIsBackgroundFade = true;
}

TVantComponent* TVantSlidingDrawer::CreateContent()
{
    // Tested before the content is created; the exception leaves through doCreateNewComChildren,
    // which takes back its force flag on the way.
    if (!IsMobilePlatform())
        throw TVantException(KPopupDrawerError);
    TVantComponent* content = CreatePart(QStringLiteral("Panel"), KPopupContentAlias, QPointF(0, 0));
    if (!content)
        return nullptr;
    FContent = content;
    const QSizeF page = PageSize();
    // Four fifths of the page's width at full height: 300 on a page 375 wide.
    content->SetSize(QSizeF(RoundHalfEven<double>(page.width() * 4 / 5), page.height()));
    content->SetPosition(QPointF(0, 0));
    content->SetSizeModes(TComSizeModes{SmHori, SmVert});
    content->SetIsSupportSetAsSource(false);
    return content;
}

void TVantSlidingDrawer::Open()
{
    TVantPopupPanelBase::Open();
    // Selects the drawer's panel as soon as the popup is opened for editing.
    if (IsEditing() && FContent) {
        if (auto* group = qobject_cast<TVantGroup*>(FContent->ParentGroup()))
            group->SelOneItem(FContent);
    }
}

// Replaces the base effects entirely: neither effect setting is read, and closing is animated too.
// The commands differ between opening and closing, but both end with a move, which gets its
// vertical values after the branch.
void TVantSlidingDrawer::PlayPopupEffect(TInteractiveEntry* AEntry, int AValue)
{
    if (!AEntry || !FContent)
        return;
    const double W = FContent->Width();
    const double P = PageSize().width();
    const bool left = FDrawerSlideDirection == sdLeft;
    TInteractiveCommand* last = nullptr;
    if (AValue != 0) {
        last = AddContentCmd(AEntry, KPopupMoveCmd);
        last->SetValue(QStringLiteral("MoveMode"), PopupSmallInt(0));
        last->SetValue(QStringLiteral("ValueFromCurrent"), true);
        last->SetValue(QStringLiteral("AniInterpolation"), PopupSmallInt(aiLinear));
        last->SetValue(QStringLiteral("AniDuration"), 200);
        last->SetValue(QStringLiteral("Delay"), int(RoundHalfEven<double>(FDelayBeforePopup.FValue)));
        // Closing slides the drawer out by its own width: one 300 wide at the left goes from 0 to
        // -300, one at the right moves 300 further right.
        last->SetValue(QStringLiteral("ByX"), left ? -W : W);
    } else {
        // Opening first parks the hidden drawer just outside the page, then shows it there and
        // slides it in. On a page 375 wide, a right drawer 300 wide goes from 375 to 75.
        TInteractiveCommand* first = AddContentCmd(AEntry, KPopupMoveCmd);
        SetCmdAni(first, false);
        first->SetValue(QStringLiteral("ValueFromCurrent"), true);
        first->SetValue(QStringLiteral("MoveMode"), PopupSmallInt(1));
        first->SetValue(QStringLiteral("ToX"), left ? -W : P);
        first->SetValue(QStringLiteral("ToY"), double(FContent->Position().y()));
        TInteractiveCommand* show = AddContentCmd(AEntry, KPopupVisibilityCmd);
        SetCmdAni(show, false);
        show->SetValue(QStringLiteral("ForceFromInitValue"), true);
        show->SetValue(QStringLiteral("Value"), PopupSmallInt(0));
        last = AddContentCmd(AEntry, KPopupMoveCmd);
        last->SetValue(QStringLiteral("MoveMode"), PopupSmallInt(0));
        // The start is given by FromX and FromY here instead of being taken from the current
        // place.
        last->SetValue(QStringLiteral("ValueFromCurrent"), false);
        last->SetValue(QStringLiteral("AniInterpolation"), PopupSmallInt(aiLinear));
        last->SetValue(QStringLiteral("AniDuration"), 200);
        // The delay sits on the slide, so during it the drawer is already visible but still
        // outside the page.
        last->SetValue(QStringLiteral("Delay"), int(RoundHalfEven<double>(FDelayBeforePopup.FValue)));
        last->SetValue(QStringLiteral("FromX"), left ? -W : P);
        last->SetValue(QStringLiteral("ByX"), left ? W : -W);
    }
    // Shared by both branches: the height at which the drawer stands is the start, and a distance
    // of 0 keeps the slide horizontal.
    last->SetValue(QStringLiteral("FromY"), double(FContent->Position().y()));
    last->SetValue(QStringLiteral("ByY"), 0.0);
}

void TVantSlidingDrawer::PropertyToXML(pugi::xml_node AComNode)
{
    TVantPopupPanelBase::PropertyToXML(AComNode);
    // Stored as the text of a child element, unlike the attributes the base writes, and
    // XMLToProperty has to read it the same way.
    XmlSetChildText(XmlForceChild(AComNode, "controlProperties"), VantComXml::DrawerSlideDirection,
                    EnumValueName(FDrawerSlideDirection));
}

void TVantSlidingDrawer::XMLToProperty(pugi::xml_node AComNode)
{
    TVantPopupPanelBase::XMLToProperty(AComNode);
    const QString text = XmlChildText(AComNode.child("controlProperties"), VantComXml::DrawerSlideDirection);
    // Set before the text is looked at, so a missing or empty one gives the left side without a
    // log entry.
    FDrawerSlideDirection = sdLeft;
    if (!text.isEmpty() && !EnumValueFromName(text, FDrawerSlideDirection))
        AppendSysLog(QStringLiteral("Unknown value \"%1\" of drawerSlideDirection, the default is used.").arg(text));
}
