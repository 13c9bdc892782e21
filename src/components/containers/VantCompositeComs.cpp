/*
 * Implements a combo box assembled from three child components (a text input, a button and a list)
 * and a check box and radio button that paint themselves. The combo box has three states: design,
 * where its parts follow its size; editing, where it grows to show its list inside itself; and
 * preview, where the list moves to the page's root group while open. FBaseHeight, the height
 * without the list, links these states, and FIsOpen, FIsInputting and FHooked track what a press
 * in preview started. The check box derives its width from its text and scales two small paths
 * into place, and the radio button reuses all of that with other paths.
 */
#include "components/containers/VantCompositeComs.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantAtomComs.h"
#include "components/VantPropConsts.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/text/VantTextInput.h"
#include "controls/RootUIManger.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "interactions/InteractiveEntries.h"

namespace {

// The parts are created under these aliases and doAfterNewComCreated looks them up by the same
// strings, so creation and lookup have to share them.
const QString KInputAlias = QStringLiteral("input");
const QString KButtonAlias = QStringLiteral("button");
const QString KDropDownAlias = QStringLiteral("dropDown");
const QString KCheckText = QStringLiteral("复选按钮");
const QString KRadioText = QStringLiteral("单选按钮");

// The local rectangle in scene coordinates shrunk by 1 on every side.
QRectF ShrunkSceneRect(const TVantControl* AControl)
{
    return AControl->mapRectToScene(AControl->LocalRect()).adjusted(1, 1, -1, -1);
}

} // namespace

// =======================================================================================
// TComboArrowControl

TComboArrowControl::TComboArrowControl(TVantControl* AParent) : TVantControl(AParent)
{
    // The shape is created without a parent, so this control owns it and deletes it in its
    // destructor.
    FShape = CreateDownArrow(nullptr);
    // The arrow lies over the button and takes no mouse input itself, which leaves a press on it
    // to the controls below.
    SetHitTest(false);
    setAcceptedMouseButtons(Qt::NoButton);
}

TComboArrowControl::~TComboArrowControl()
{
    delete FShape;
}

void TComboArrowControl::Resize()
{
    TVantControl::Resize();
    if (FShape)
        FShape->SetSize(QSizeF(Width(), Height()));
}

void TComboArrowControl::Paint(QPainter& ACanvas)
{
    if (FShape)
        FShape->paint(&ACanvas, nullptr, nullptr);
}

// =======================================================================================
// TCompositeComboBox

TCompositeComboBox::TCompositeComboBox(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
}

TCompositeComboBox::~TCompositeComboBox()
{
    // The mouse handler is given back first, while this object is still whole; Unhook does nothing
    // when none was hooked.
    Unhook();
    // The list may live in the root group while open.
    if (FDropDown && FDropDown->ParentGroup() != this) {
        if (auto* holder = qobject_cast<TVantGroup*>(FDropDown->ParentGroup()))
            holder->RemoveChildCom(FDropDown, false, false);
    }
}

void TCompositeComboBox::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    // Creation stays open until ConfigureParts has seen all three parts; from then on CreateNewCom
    // refuses.
    FCanCreate = true;
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    FBaseHeight = float(GetDefaultInputHeight());
    SetSize(QSizeF(200, FBaseHeight));
    SetClipChildren(true);
    FChildrenCoordinateMode = cmRelative;
}

// Creates the three parts through the base's CreateNewCom, called by its qualified name so that
// the FCanCreate check of the override doesn't apply. The force flag is on just for these calls
// and then gets its former value back, and adding or deleting children is denied only after the
// parts exist.
void TCompositeComboBox::doCreateNewComChildren()
{
    TVantPanelGroupBase::doCreateNewComChildren();
    const bool force = IsForceCreateChild();
    SetIsForceCreateChild(true);
    FInput = qobject_cast<TVantTextInput*>(
        TVantPanelGroupBase::CreateNewCom(QStringLiteral("TextInput"), QPointF(0, 0), false, KInputAlias));
    FButton = qobject_cast<TVantButton*>(
        TVantPanelGroupBase::CreateNewCom(QStringLiteral("Button"), QPointF(0, 0), false, KButtonAlias));
    FDropDown = qobject_cast<TVantList*>(
        TVantPanelGroupBase::CreateNewCom(QStringLiteral("List"), QPointF(0, 0), false, KDropDownAlias));
    SetIsForceCreateChild(force);
    SetEditMode(emCreateDeleteChildDeny);
    ConfigureParts();
}

// Returns nullptr once the input, button and list are all there, so a caller has to expect no
// component.
TVantComponent* TCompositeComboBox::CreateNewCom(const QString& ATypeID, const QPointF& APos, bool AIsAddUndo,
                                                 const QString& AAlias)
{
    if (!FCanCreate)
        return nullptr;
    return TVantPanelGroupBase::CreateNewCom(ATypeID, APos, AIsAddUndo, AAlias);
}

// Fills in only the part pointers that are still null, by alias, and configures again.
// ConfigureParts can therefore run several times for one combo box, with some parts still absent,
// and must stay repeatable.
void TCompositeComboBox::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantPanelGroupBase::doAfterNewComCreated(ANewCom);
    if (!FInput)
        FInput = qobject_cast<TVantTextInput*>(GetComByAlias(KInputAlias));
    if (!FButton)
        FButton = qobject_cast<TVantButton*>(GetComByAlias(KButtonAlias));
    if (!FDropDown)
        FDropDown = qobject_cast<TVantList*>(GetComByAlias(KDropDownAlias));
    ConfigureParts();
}

void TCompositeComboBox::ConfigureParts()
{
    if (FInput) {
        FInput->SetSizeModes(TComSizeModes());
        FInput->SetCanMove(false);
        FInput->SetColor(FInput->Color());
        FInput->SetBorderColor(FInput->BorderColor());
        // With hit testing off on input and button, the combo box handles the press itself: its
        // MouseDown compares the point with the input's bounds to choose between typing and
        // opening the list.
        FInput->SetHitTest(false);
        FInput->SetIsIgnorenalHitTestCheckInPreview(true);
        FInput->SetCanEdited(false);
    }
    if (FButton) {
        FButton->SetSizeModes(TComSizeModes());
        FButton->SetCanMove(false);
        FButton->SetText(QStringLiteral(" "));
        FButton->SetHitTest(false);
        FButton->SetCanEdited(false);
        FButton->SetBorderColor(FButton->BorderColor());
        FButton->SetIsIgnorenalHitTestCheckInPreview(true);
        // The arrow is made once, however often the parts are configured. These first bounds
        // centre it in the button; LayoutParts sets new ones whenever it lays out the button.
        if (!FArrow) {
            FArrow = new TComboArrowControl(FButton);
            FArrow->SetBounds(FButton->Width() / 2 - 3.5f, FButton->Height() / 2 - 3, 7, 6);
            FArrow->SetVisible(FButton->IsShow());
        }
    }
    if (FDropDown) {
        FDropDown->SetHitTest(false);
        FDropDown->SetVisible(false);
        FDropDown->SetSizeModes(TComSizeModes());
        FDropDown->SetCanMove(false);
        FDropDown->SetInterlaceColor(0xFFFFFFFF);
        FDropDown->OnChange = [this](TVantComponent* ASender) { ListChanged(ASender); };
        // A row pressed while the combo box is edited is chosen; the preview takes the
        // handler away while it runs and gives it back when it ends.
        if (!IsPreview())
            AttachEditorListMouseDown();
    }
    // The input has no text of its own to keep here: it mirrors the selected row, and is emptied
    // when no row is selected.
    if (FInput && FDropDown)
        FInput->SetText(SelectedItemText());
    if (FInput && FButton && FDropDown)
        FCanCreate = false;
    LayoutParts();
}

// An index of -1, or one past the last item, gives an empty text, so callers may ask without
// checking the selection first.
QString TCompositeComboBox::SelectedItemText() const
{
    if (!FDropDown)
        return QString();
    const int index = FDropDown->SelectedIndex();
    const QStringList& items = FDropDown->Items();
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

// The height all rows need together: five items of height 30 give 150. It is 0 without a list or
// without items.
float TCompositeComboBox::ListItemsHeight() const
{
    if (!FDropDown)
        return 0;
    return float(FDropDown->Items().size()) * FDropDown->ItemHeight()->FValue;
}

void TCompositeComboBox::Resize()
{
    TVantPanelGroupBase::Resize();
    LayoutParts();
}

// Places the parts for the current state. A call that arrives while a layout is running returns at
// once, so size changes made here can't start a second one. Input and button get new bounds only
// in design, because while editing Height() includes the list and in preview the base height must
// stay as it was.
void TCompositeComboBox::LayoutParts()
{
    if (FLayingOut)
        return;
    FLayingOut = true;
    const bool editing = IsEditing();
    if (!IsPreview() && !editing) {
        FBaseHeight = Height();
        if (FInput) {
            FInput->SetIsLocked(false, false);
            // Input and button overlap by one pixel so that their borders fall together. With a
            // width of 200 and a base height of 40 the input is 161 wide, and the button starts at
            // 160 with a side of 40, ending exactly at 200. The lock is lifted just for the new
            // bounds.
            FInput->SetBounds(0, 0, Width() - FBaseHeight + 1, FBaseHeight);
            FInput->SetIsLocked(true, false);
        }
        if (FButton) {
            const float side = FInput ? FInput->Height() : FBaseHeight;
            const float x = FInput ? FInput->Width() - 1 : Width() - side;
            FButton->SetIsLocked(false, false);
            FButton->SetBounds(x, 0, side, side);
            FButton->SetIsLocked(true, false);
            if (FArrow)
                FArrow->SetBounds(std::trunc(FButton->Width() / 2 - 4), std::trunc(FButton->Height() / 2 - 3), 8, 6);
        }
    }
    if (FDropDown) {
        FDropDown->SetWidth(Width());
        // While open in preview the list belongs to the root group and its position is in that
        // group's coordinates, so only its width is touched then.
        if (FDropDown->ParentGroup() == this) {
            const float inputHeight = FInput ? FInput->Height() : FBaseHeight;
            // Opened upwards, the list takes the top of the box and input and button move down by
            // its height. The design branch above puts both back at 0 once editing has ended.
            if (editing && FPopupDirection == pdUp) {
                FDropDown->SetPosition(QPointF(0, 0));
                if (FInput)
                    FInput->SetY(FDropDown->Height());
                if (FButton)
                    FButton->SetY(FDropDown->Height());
            } else {
                FDropDown->SetPosition(QPointF(0, inputHeight));
            }
        }
    }
    FLayingOut = false;
}

void TCompositeComboBox::SetRowCount(TRange* AValue)
{
    FRowCount.CopyFrom(AValue);
    if (FDropDown)
        FDropDown->SetHeight(ListItemsHeight() + 2);
}

// The list is hidden whichever way the visibility changes; only editing or OpenList shows it. The
// arrow follows the new value.
void TCompositeComboBox::DoSetIsShow(bool AValue)
{
    TVantPanelGroupBase::DoSetIsShow(AValue);
    if (FDropDown)
        FDropDown->SetVisible(false);
    if (FArrow)
        FArrow->SetVisible(AValue);
}

void TCompositeComboBox::SetColor(TAlphaColor AValue)
{
    TVantPanelGroupBase::SetColor(AValue);
    if (FInput)
        FInput->SetColor(AValue);
}

void TCompositeComboBox::SetBorderColor(TAlphaColor AValue)
{
    TVantPanelGroupBase::SetBorderColor(AValue);
    if (FInput)
        FInput->SetBorderColor(AValue);
    if (FButton)
        FButton->SetBorderColor(AValue);
    if (FDropDown)
        FDropDown->SetBorderColor(AValue);
}

// Takes TVantGroup's result directly, passing over the immediate base class.
QRectF TCompositeComboBox::GetContentAbsoluteBounds()
{
    return TVantGroup::GetContentAbsoluteBounds();
}

// With the list visible the box covers both: five rows of 30 and a base height of 40 make 190.
// With it hidden the height returns to 40. FBaseHeight has to be right before this is called.
void TCompositeComboBox::AdjustHeight()
{
    if (FDropDown && FDropDown->Visible()) {
        FDropDown->SetHeight(ListItemsHeight());
        SetHeight(FDropDown->Height() + FBaseHeight);
    } else {
        SetHeight(FBaseHeight);
    }
}

// Opens the list inside the box when editing begins and folds it away when editing ends. The
// direction starts as down each time and turns up only if the list wouldn't fit below. A shift
// applied on opening is undone once on leaving, since reading it also resets it to 0.
void TCompositeComboBox::DoEditingChanged(bool AValue)
{
    if (!AValue)
        FPopupDirection = pdDown;
    TVantPanelGroupBase::DoEditingChanged(AValue);
    SetClipChildren(!AValue);
    if (FDropDown)
        FDropDown->SetVisible(AValue);
    // Even a component set to be hidden shows its parts while it is being edited; afterwards they
    // follow IsShow() again.
    for (TVantComponent* part : {static_cast<TVantComponent*>(FInput), static_cast<TVantComponent*>(FButton)}) {
        if (!part)
            continue;
        part->SetHitTest(false);
        part->SetIsLocked(true, false);
        part->SetVisible(AValue || IsShow());
    }
    if (FArrow)
        FArrow->SetVisible(AValue || IsShow());
    FPopupDirection = pdDown;
    // Leaving the edit gives the combo box back the place it had before its list was
    // opened above it (the page editor restores the bounds it found once editing began).
    if (!AValue && FEditShiftY != 0)
        SetY(Y() + std::exchange(FEditShiftY, 0.0f));
    if (AValue && FDropDown) {
        IVantPageWorker* worker = PageWorker();
        const QRectF content = worker ? worker->ContentAbsoluteRect().adjusted(1, 1, -1, -1) : QRectF();
        const float inputBottom =
            FInput ? float(FInput->mapRectToScene(FInput->LocalRect()).bottom()) : float(Height());
        // Compared in scene coordinates: an input ending at 600 with a list of 150 needs 750, so a
        // content bottom of 700 turns the list up. The box then moves up by 150 while LayoutParts
        // moves the input down by 150 inside it, so the input stays where it was on the page.
        // Without a page worker the rectangle is empty and the list opens downwards.
        if (!content.isEmpty() && inputBottom + ListItemsHeight() > content.bottom()) {
            FEditShiftY = ListItemsHeight();
            SetY(Y() - FEditShiftY);
            FPopupDirection = pdUp;
        }
    }
    // The height comes first because it sizes the list, and for an upward list LayoutParts places
    // input and button by the list's height.
    AdjustHeight();
    LayoutParts();
}

// In preview a change counts as a choice only while the list is open. One made while it is closed,
// as when CommitInput writes typed text back into the rows, neither alters the input here nor
// starts an interaction.
void TCompositeComboBox::ListChanged(TVantComponent* ASender)
{
    Q_UNUSED(ASender);
    if (!FDropDown || !FInput)
        return;
    if (IsPreview()) {
        if (!FIsOpen)
            return;
        FInput->SetText(SelectedItemText());
        // The row is read before the list closes and carried into the timer, so the interaction
        // starts after this handler has returned. The QPointer covers a list deleted in between,
        // and a row without an entry of its own starts nothing.
        const int row = FDropDown->SelectedIndex();
        CloseList();
        QPointer<TVantList> list = FDropDown;
        TClockTimer::singleShot(1, this, [list, row] {
            if (!list || row < 0)
                return;
            if (TInteractiveEntry* entry =
                    row < list->InteractiveEntries().Items.Count() ? list->InteractiveEntries().Items[row] : nullptr)
                list->StartInteraction(QStringLiteral("atClick"), entry, nullptr);
        });
        return;
    }
    // Outside preview the input always shows the selected row.
    FInput->SetText(SelectedItemText());
    if (IsEditing())
        AdjustHeight();
}

void TCompositeComboBox::EditorListMouseDown(TVantControl* ASender, Qt::MouseButton AButton, TShiftState AShift,
                                             float AX, float AY)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AButton);
    Q_UNUSED(AShift);
    Q_UNUSED(AX);
    if (!FDropDown || !FDropDown->Visible() || FDropDown->ItemHeight()->FValue <= 0)
        return;
    FDropDown->SetSelectedIndex(int(std::trunc(AY / FDropDown->ItemHeight()->FValue)));
    if (FInput)
        FInput->SetText(SelectedItemText());
}

void TCompositeComboBox::AttachEditorListMouseDown()
{
    if (FDropDown)
        FDropDown->OnMouseDown = [this](TVantControl* ASender, Qt::MouseButton AButton, TShiftState AShift, float AX,
                                        float AY) { EditorListMouseDown(ASender, AButton, AShift, AX, AY); };
}

// Entering preview clears the interaction state and saves the list's text and selection; leaving
// it puts both back, so what a user typed or chose there doesn't stay in the design.
void TCompositeComboBox::DoPreviewModeChanged(bool AValue)
{
    TVantPanelGroupBase::DoPreviewModeChanged(AValue);
    if (AValue) {
        if (FDropDown)
            FDropDown->SetHeight(ListItemsHeight());
        FPressed = false;
        FIsInputting = false;
        FHooked = false;
        FIsOpen = false;
        SetHitTest(true);
        SetClipChildren(true);
        if (FInput)
            FInput->SetHitTest(false);
        if (FButton)
            FButton->SetHitTest(false);
        if (FDropDown) {
            FSavedText = FDropDown->Text();
            FSavedSelectedIndex = FDropDown->SelectedIndex();
            FDropDown->OnMouseDown = nullptr;
        }
        return;
    }
    // Open input and list are ended before the restore. CommitInput may write typed text into the
    // rows, so running it after the restore would overwrite the saved ones.
    CommitInput();
    CloseList();
    if (FDropDown) {
        // Text before index, since the index refers to the rows that the text supplies.
        FDropDown->SetText(FSavedText);
        FDropDown->SetSelectedIndex(FSavedSelectedIndex);
        if (FInput)
            FInput->SetText(FSavedSelectedIndex == -1 ? QString() : SelectedItemText());
        AttachEditorListMouseDown();
    }
    Unhook();
    SetHeight(FBaseHeight);
    // The proxy owns the line edit set into it and deletes it too, so FEdit is only cleared.
    // EnsureEdit makes a new pair in the next preview.
    delete std::exchange(FEditProxy, nullptr);
    FEdit = nullptr;
}

// A press on the input starts typing when that is allowed; a press elsewhere on the box ends
// typing. An open list closes in either case, and a closed one opens only if the press didn't
// start typing.
void TCompositeComboBox::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseDown(AButton, AShift, AX, AY);
    if (!IsPreview() || !IsShow())
        return;
    FPressed = true;
    bool startedInput = false;
    if (FCanInput && FInput && FInput->BoundsRect().contains(QPointF(AX, AY))) {
        BeginInput();
        startedInput = true;
    } else {
        CommitInput();
    }
    if (FIsOpen)
        CloseList();
    else if (!startedInput)
        OpenList();
}

void TCompositeComboBox::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseUp(AButton, AShift, AX, AY);
    FPressed = false;
    // The handler for presses elsewhere is hooked on release, when the press that opened the list
    // or the editor is already over.
    if (IsPreview() && (FIsOpen || FIsInputting) && !FHooked)
        Hook();
}

// FHooked keeps Hook and Unhook paired: a repeated call of either does nothing, so the handler is
// registered once at most.
void TCompositeComboBox::Hook()
{
    if (FHooked)
        return;
    FHooked = true;
    GetRootUIManger()->HookMouseDown(this, &TCompositeComboBox::HubMouseDown);
}

void TCompositeComboBox::Unhook()
{
    if (!FHooked)
        return;
    FHooked = false;
    GetRootUIManger()->UnHookMouseDown(this, &TCompositeComboBox::HubMouseDown);
}

void TCompositeComboBox::HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX,
                                      float AY)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AButton);
    Q_UNUSED(AShift);
    QPointF scenePoint;
    if (RootUIPointToScene(this, QPointF(AX, AY), scenePoint))
        HookedMouseDown(scenePoint);
}

// A press inside the box or its open list is left to their own handlers; any other press closes
// the list and commits the typing. CloseList runs first, so that the commit's change to the rows
// doesn't pass for a choice in ListChanged, and Unhook runs last because CloseList keeps the hook
// while typing goes on.
void TCompositeComboBox::HookedMouseDown(const QPointF& AScenePoint)
{
    QRectF area = ShrunkSceneRect(this);
    if (FDropDown && FIsOpen)
        area = area.united(ShrunkSceneRect(FDropDown));
    if (area.contains(AScenePoint))
        return;
    CloseList();
    CommitInput();
    Unhook();
}

void TCompositeComboBox::OpenList()
{
    if (!FDropDown || FIsOpen)
        return;
    IVantPageWorker* worker = PageWorker();
    auto* root = worker ? qobject_cast<TVantGroup*>(worker->RootGroup()) : nullptr;
    if (!root)
        return;
    // Sums the positions of the groups up to the root, which gives the point below the box in root
    // coordinates. A box at (10, 20) in a group at (5, 300) with a base height of 40 gives (15,
    // 360).
    QPointF point = Position() + QPointF(0, FBaseHeight);
    for (TVantGroupBase* g = ParentGroup(); g && g != root; g = g->ParentGroup())
        point += g->Position();
    const TVantControl* holder = root->ParentControl();
    const float holderHeight = holder ? holder->Height() : root->Height();
    // When the list would run past the bottom it goes above the box. With the point at 360, a list
    // of 150 and a holder of 500, 510 is too much, so y becomes 360 - 150 - 40 = 170 and the list
    // ends at 320, the box's top edge.
    if (FDropDown->Height() + point.y() > holderHeight)
        point.setY(point.y() - FDropDown->Height() - FBaseHeight);
    // The box clips its children in preview, so the list has to leave it to be seen; CloseList
    // adopts it back.
    root->AdoptItem(FDropDown, -1);
    FDropDown->SetPosition(point);
    FDropDown->BringToFront();
    FDropDown->SetVisible(true);
    FDropDown->SetHitTest(true);
    FIsOpen = true;
}

// Also works on a list that is already closed, leaving it hidden, at home in the box and just
// below the input. The hook is kept while the user is typing, because a press outside must still
// commit the text.
void TCompositeComboBox::CloseList()
{
    if (!FDropDown)
        return;
    if (FIsOpen && FHooked && !FIsInputting)
        Unhook();
    FIsOpen = false;
    if (FDropDown->ParentGroup() != this)
        AdoptItem(FDropDown, -1);
    FDropDown->SetVisible(false);
    FDropDown->SetHitTest(false);
    FDropDown->SetPosition(QPointF(0, FBaseHeight));
}

void TCompositeComboBox::EnsureEdit()
{
    if (FEdit || !FInput)
        return;
    FEdit = new QLineEdit;
    FEdit->setFrame(false);
    FEdit->setAttribute(Qt::WA_TranslucentBackground);
    FEdit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    FEditProxy = new QGraphicsProxyWidget(FInput);
    FEditProxy->setWidget(FEdit);
    FEditProxy->setVisible(false);
    // Return makes QLineEdit emit both signals, and losing the focus emits the second alone.
    // Whichever comes later finds the proxy hidden, and CommitInput returns at once.
    connect(FEdit, &QLineEdit::returnPressed, this, [this] { CommitInput(); });
    connect(FEdit, &QLineEdit::editingFinished, this, [this] { CommitInput(); });
}

// Lays the editor over the input, two pixels in from each side, with the input's font, colour and
// text, all of it selected so that typing replaces it. Without an input there is no editor and the
// state stays unchanged.
void TCompositeComboBox::BeginInput()
{
    EnsureEdit();
    if (!FEdit)
        return;
    FEditProxy->setGeometry(QRectF(2, 2, FInput->Width() - 4, FInput->Height() - 4));
    FEditProxy->setVisible(true);
    FIsInputting = true;
    QFont font(FInput->TextFontFamily());
    font.setPixelSize(FInput->TextSize());
    FEdit->setFont(font);
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Text, QColor::fromRgba(FInput->TextColor()));
    FEdit->setPalette(palette);
    FEdit->setText(FInput->Text());
    FEdit->selectAll();
    FEditProxy->setFocus();
    FEdit->setFocus();
}

// The proxy's visibility tells whether there is typing to commit, which makes repeated calls
// harmless. The text goes to the input and also replaces the selected row: with rows A, B, C and
// index 1, typing X gives A, X, C. With no row selected only the input changes.
void TCompositeComboBox::CommitInput()
{
    if (!FEdit || !FEditProxy || !FEditProxy->isVisible())
        return;
    const QString text = FEdit->text();
    FEditProxy->setVisible(false);
    FIsInputting = false;
    if (FInput)
        FInput->SetText(text);
    if (FDropDown) {
        const int index = FDropDown->SelectedIndex();
        QStringList items = FDropDown->Items();
        if (index >= 0 && index < items.size()) {
            items[index] = text;
            FDropDown->SetText(items.join(QLatin1Char('\n')));
            FDropDown->SetSelectedIndex(index);
        }
    }
}

void TCompositeComboBox::PropertyToXML(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    XmlSetChildText(props, VantComXml::RowCount, QString::number(int(std::trunc(FRowCount.FValue))));
    XmlSetChildText(props, VantComXml::CanInput, XmlBoolText(FCanInput));
    // The base height is stored separately because the component's own height includes the list
    // while it is being edited.
    XmlSetChildText(props, "baseHeight", XmlSingleText(FBaseHeight));
}

// Unreadable values have fallbacks: a row count reads as 0 before the range takes it, typing is
// off, and the base height becomes the component's current height, as it also does for a value
// that isn't finite.
void TCompositeComboBox::XMLToProperty(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::XMLToProperty(AComNode);
    const pugi::xml_node props = AComNode.child("controlProperties");
    int rows = 0;
    if (!TryXmlTextToInt(XmlChildText(props, VantComXml::RowCount), rows))
        rows = 0;
    // More rows than the range offers are held at its top: the count is written as a
    // whole number again.
    FRowCount.CopyFromNewDatas(float(std::min(rows, 20)), 1, 20, 1);
    bool canInput = false;
    FCanInput = TryXmlTextToBool(XmlChildText(props, VantComXml::CanInput), canInput) && canInput;
    float base = Height();
    if (!TryXmlTextToFloat(XmlChildText(props, "baseHeight"), base) || !std::isfinite(base))
        base = Height();
    FBaseHeight = base;
}

// =======================================================================================
// TCompositeCheckBox

TCompositeCheckBox::TCompositeCheckBox(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStyleTextComponent(AParentGroup, AComTypeID, AZOrder)
{
}

void TCompositeCheckBox::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FPressed = false;
    FEnabled = true;
    FIsChecked = true;
    FStatePadding = 4;
    FBoxPath = QPainterPath();
    FBoxPath.addRect(QRectF(0, 0, 1, 1));
    FCheckPath = QPainterPath();
    // The tick's coordinates matter only relative to each other, since DrawFace scales the path's
    // bounding rectangle to the check rectangle.
    FCheckPath.moveTo(0, 1);
    FCheckPath.lineTo(0.8, 2);
    FCheckPath.lineTo(2, -0.5);
    FCheckFilled = false;
    FColor = 0xFF000000;
    if (FDefaultText.isEmpty())
        FDefaultText = KCheckText;
    SetTextSize(GetDefaultTextSize());
    SetTextVAlign(VaMiddle);
    SetText(FDefaultText);
    const QSizeF text = TextSize2();
    SetSize(QSizeF(text.width() + 20, std::max<qreal>(text.height(), 16)));
    SetSizeModes(TComSizeModes());
    LayoutParts();
}

void TCompositeCheckBox::SetDefaultText()
{
    SetText(FDefaultText.isEmpty() ? KCheckText : FDefaultText);
}

QSizeF TCompositeCheckBox::TextSize2() const
{
    const QFontMetricsF metrics(TextFont());
    return QSizeF(metrics.horizontalAdvance(Text()), metrics.height());
}

// The width always follows the text: 20 for the box and its gap plus 2 to spare, so a text of 60
// makes 82. Setting it can come back here through Resize, and the comparison ends that loop once
// the width matches. The 16-pixel box is centred, so a height of 20 puts it at y 2.
void TCompositeCheckBox::LayoutParts()
{
    const QSizeF text = TextSize2();
    const float width = float(text.width() + 22);
    if (!qFuzzyCompare(Width(), width))
        SetWidth(width);
    const qreal boxY = (Height() - 16) / 2;
    FBoxRect = QRectF(0, boxY, 16, 16);
    const qreal p = FStatePadding;
    FCheckRect = QRectF(p, boxY + p, 16 - 2 * p, 16 - 2 * p);
    FTextRect = QRectF(20, 0, Width() - 20, Height());
    Repaint();
}

void TCompositeCheckBox::Resize()
{
    TVantStyleTextComponent::Resize();
    LayoutParts();
}

// In preview OnSelected is called on every set, even to the same value; outside preview setting
// the state only repaints.
void TCompositeCheckBox::SetIsChecked(bool AValue)
{
    FIsChecked = AValue;
    Repaint();
    if (IsPreview() && OnSelected)
        OnSelected(this);
}

void TCompositeCheckBox::SetIsEnabledBox(bool AValue)
{
    FEnabled = AValue;
    Repaint();
}

void TCompositeCheckBox::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantStyleTextComponent::MouseDown(AButton, AShift, AX, AY);
    if (IsPreview() && FEnabled)
        FPressed = true;
}

void TCompositeCheckBox::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantStyleTextComponent::MouseUp(AButton, AShift, AX, AY);
    // Toggles only if the press also began on this box, in preview and while enabled. The pressed
    // mark is cleared in every case, so it can't carry over to a later release.
    if (IsPreview() && FPressed && FEnabled)
        SetIsChecked(!FIsChecked);
    FPressed = false;
}

void TCompositeCheckBox::DoSetIsShow(bool AValue)
{
    TVantStyleTextComponent::DoSetIsShow(AValue);
    Repaint();
}

void TCompositeCheckBox::SetColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetColor(AValue);
    if (FEnabled)
        SetTextColor(AValue);
}

void TCompositeCheckBox::DrawFace(QPainter& ACanvas)
{
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    const QColor stroke = QColor::fromRgba(FColor);
    QTransform boxMap;
    boxMap.translate(FBoxRect.x(), FBoxRect.y());
    boxMap.scale(FBoxRect.width(), FBoxRect.height());
    const QPainterPath box = boxMap.map(FBoxPath);
    ACanvas.setPen(QPen(stroke, 1));
    ACanvas.setBrush(QColor::fromRgba(0xFFFFFFFF));
    ACanvas.drawPath(box);
    if (FIsChecked) {
        const QRectF bounds = FCheckPath.boundingRect();
        // Read from the last call to the first: move the path's corner to the origin, scale it,
        // move it into the check rectangle. The tick's bounds are 2 by 2.5, so an 8 by 8 rectangle
        // gives factors of 4 and 3.2. An empty path skips the scaling, which would divide by zero.
        QTransform checkMap;
        checkMap.translate(FCheckRect.x(), FCheckRect.y());
        if (bounds.width() > 0 && bounds.height() > 0)
            checkMap.scale(FCheckRect.width() / bounds.width(), FCheckRect.height() / bounds.height());
        checkMap.translate(-bounds.x(), -bounds.y());
        const QPainterPath check = checkMap.map(FCheckPath);
        if (FCheckFilled) {
            ACanvas.setPen(QPen(stroke, 1));
            ACanvas.setBrush(QColor::fromRgba(0xFF000000));
        } else {
            ACanvas.setPen(QPen(stroke, 1));
            ACanvas.setBrush(Qt::NoBrush);
        }
        ACanvas.drawPath(check);
    }
    ACanvas.setFont(TextFont());
    ACanvas.setPen(QColor::fromRgba(FEnabled ? TextColor() : 0xFF999999));
    Qt::Alignment align = Qt::AlignVCenter;
    switch (TextHAlign()) {
    case HaCenter:
        align |= Qt::AlignHCenter;
        break;
    case HaRight:
        align |= Qt::AlignRight;
        break;
    default:
        align |= Qt::AlignLeft;
        break;
    }
    // Eliding allows 2 pixels more than the rectangle, so a text that is only a fraction too wide
    // is still drawn whole.
    ACanvas.drawText(FTextRect, int(align),
                     QFontMetricsF(TextFont()).elidedText(Text(), Qt::ElideRight, FTextRect.width() + 2));
    ACanvas.restore();
}

void TCompositeCheckBox::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    LayoutParts();
}

void TCompositeCheckBox::DoTextColorChanged(TAlphaColor AColor)
{
    TVantStyleTextComponent::DoTextColorChanged(AColor);
    LayoutParts();
}

void TCompositeCheckBox::DoTextSizeChanged(int ASize)
{
    TVantStyleTextComponent::DoTextSizeChanged(ASize);
    // The height is set before the layout because the box is centred in it, and it never goes
    // below 16, the side of the box.
    SetHeight(float(std::max<qreal>(TextSize2().height(), 16)));
    LayoutParts();
}

void TCompositeCheckBox::DoTextFontFamilyChanged(const QString& AFamily)
{
    TVantStyleTextComponent::DoTextFontFamilyChanged(AFamily);
    LayoutParts();
}

void TCompositeCheckBox::DoTextFontStylesChanged(TFontStyles AStyles)
{
    TVantStyleTextComponent::DoTextFontStylesChanged(AStyles);
    LayoutParts();
}

void TCompositeCheckBox::DoTextHAlignChanged(THoriAlign AAlign)
{
    TVantStyleTextComponent::DoTextHAlignChanged(AAlign);
    LayoutParts();
}

// =======================================================================================
// TCompositeRadioButton

TCompositeRadioButton::TCompositeRadioButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TCompositeCheckBox(AParentGroup, AComTypeID, AZOrder)
{
    FDefaultText = KRadioText;
}

void TCompositeRadioButton::DoInitialize()
{
    // Set before the base runs, as the base puts its own label in when this one is empty and
    // measures the text for the first size.
    FDefaultText = KRadioText;
    TCompositeCheckBox::DoInitialize();
    // These replace what the base has just set, so they must follow it. A padding of 6 leaves a 4
    // by 4 dot in the 16-pixel circle, and the second layout is needed to apply it.
    FStatePadding = 6;
    FBoxPath = QPainterPath();
    FBoxPath.addEllipse(QRectF(0, 0, 1, 1));
    FCheckPath = QPainterPath();
    FCheckPath.addEllipse(QRectF(0, 0, 2, 2));
    FCheckFilled = true;
    LayoutParts();
}

void TCompositeRadioButton::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    // Read before the base call, whose OnSelected handler may change the enabled state.
    const bool enabled = FEnabled;
    TCompositeCheckBox::MouseUp(AButton, AShift, AX, AY);
    // The base toggles, which would clear a button that is already checked; setting it again
    // leaves it checked after each click. Other radio buttons aren't cleared here.
    if (IsPreview() && enabled)
        SetIsChecked(true);
}
