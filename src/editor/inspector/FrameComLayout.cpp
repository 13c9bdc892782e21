/*
 * Builds the whole panel in its constructor from nested widgets with fixed heights, then passes
 * user input on without changing any component itself. Stacking and alignment buttons act only
 * through the actions given to BindAction, while the sizing buttons and edits call
 * OnChangeComsSize. Hints join a fixed text with the bound action's shortcut, so InitialHints has
 * to run after the bindings. Hiding the tail section changes the height that ContentHeight
 * reports, and the panel is resized to match.
 */
#include "editor/inspector/FrameComLayout.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "controls/edits/NumberEdits.h"
#include "controls/small/SmallControls.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"

namespace {

// These heights must agree with what the constructor stacks up. The tail holds a margin of 4, the
// alignment section of 139 - 4 = 135, another margin of 4 and the sizing section of 93: 236 of its
// 239 pixels, with the stretch taking the last 3.
constexpr int KZOrderHeight = 54;
constexpr int KAlignHeight = 139;
constexpr int KSizingHeight = 93;
constexpr int KSectionMargin = 4;
constexpr int KTailHeight = 239;
constexpr TAlphaColor KSectionLineColor = 0xFFD0D0D0u;

// A size edit that reports every commit: leaving it, or Enter (which keeps the focus).
class TSizeValueEdit : public TNumberEdit {
public:
    // The callback stays empty until the panel assigns it, so both handlers test it before
    // calling.
    explicit TSizeValueEdit(QWidget* AOwner) : TNumberEdit(AOwner) {}
    std::function<void()> OnCommitted;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        // The base class handles the key first, so the callback reads the text as the edit left
        // it. Key_Return is the main key and Key_Enter the one on the keypad.
        TNumberEdit::keyPressEvent(AEvent);
        if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && OnCommitted)
            OnCommitted();
    }
    void focusOutEvent(QFocusEvent* AEvent) override
    {
        // Leaving after Enter reports the same number a second time, so the receiver must cope
        // with repeats.
        TNumberEdit::focusOutEvent(AEvent);
        if (OnCommitted)
            OnCommitted();
    }
};

QLabel* SectionLabel(const QString& AName, const QString& AText, QWidget* AParent)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    // The stacking section subtracts this 17 from its height to size its button row, so the two
    // have to change together.
    label->setFixedHeight(17);
    return label;
}

TUxLine* SectionLine(QWidget* AParent)
{
    auto* line = new TUxLine(AParent);
    line->SetLineType(TLineType::Top);
    line->SetStrokeColor(KSectionLineColor);
    line->setFixedHeight(1);
    return line;
}

} // namespace

TLayoutPanel::TLayoutPanel(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("LayoutPanel"));
    // The stretch below Lay_Com_Layout takes up spare height and keeps the sections at the top.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Lay_Com_Layout = new QWidget(this);
    Lay_Com_Layout->setObjectName(QStringLiteral("Lay_Com_Layout"));
    outer->addWidget(Lay_Com_Layout);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(Lay_Com_Layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Makes one picture button, 24 wide. If the picture is not found the button is still made,
    // only without a bitmap.
    const auto button = [](const QString& AName, const QString& APicture, QWidget* AParent, int AHeight) {
        auto* made = new TUXSpeedButton(AParent);
        made->setObjectName(AName);
        made->setFixedSize(24, AHeight);
        made->SetBitmapSize(16);
        const QImage* picture = TResourceManager::GetPicRes(APicture);
        if (picture)
            made->SetBitmap(*picture);
        // Clicking a button leaves the keyboard focus where it was, so a size edit being typed in
        // is not committed by the click.
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    // A row of buttons: padding 6 above and below, 6 between them.
    const auto row = [](QWidget* AParent, int AHeight, const QList<QWidget*>& AItems) {
        // Adding the items to this layout makes the new widget their parent, whatever parent they
        // were created with. Enabling or disabling a sizing row therefore reaches its buttons,
        // label and edit.
        auto* made = new QWidget(AParent);
        made->setFixedHeight(AHeight);
        auto* rowLayout = new QHBoxLayout(made);
        rowLayout->setContentsMargins(0, 6, 0, 6);
        rowLayout->setSpacing(6);
        for (QWidget* item : AItems)
            rowLayout->addWidget(item);
        // The stretch at the end packs the items to the left.
        rowLayout->addStretch(1);
        return made;
    };

    // stacking order
    Layout_Com_ZOrder = new QWidget(Lay_Com_Layout);
    Layout_Com_ZOrder->setObjectName(QStringLiteral("Layout_Com_ZOrder"));
    Layout_Com_ZOrder->setFixedHeight(KZOrderHeight);
    auto* zLayout = new QVBoxLayout(Layout_Com_ZOrder);
    zLayout->setContentsMargins(0, 0, 0, 0);
    zLayout->setSpacing(0);
    lab_Com_ZOrder = SectionLabel(QStringLiteral("lab_Com_ZOrder"), QStringLiteral("叠放顺序"), Layout_Com_ZOrder);
    zLayout->addWidget(lab_Com_ZOrder);
    Spd_BringtoFront =
        button(QStringLiteral("Spd_BringtoFront"), QStringLiteral("layout_bring_to_front"), Layout_Com_ZOrder, 24);
    Spd_SendToBack =
        button(QStringLiteral("Spd_SendToBack"), QStringLiteral("layout_send_to_back"), Layout_Com_ZOrder, 24);
    Spd_BringForward =
        button(QStringLiteral("Spd_BringForward"), QStringLiteral("layout_bring_forward"), Layout_Com_ZOrder, 24);
    Spd_BackForward =
        button(QStringLiteral("Spd_BackForward"), QStringLiteral("layout_send_backward"), Layout_Com_ZOrder, 24);
    // The label's 17 pixels come off the section height: 54 - 17 = 37, enough for 6 + 24 + 6.
    zLayout->addWidget(row(Layout_Com_ZOrder, KZOrderHeight - 17,
                           {Spd_BringtoFront, Spd_SendToBack, Spd_BringForward, Spd_BackForward}));
    layout->addSpacing(KSectionMargin);
    layout->addWidget(Layout_Com_ZOrder);

    // the tail: alignment and sizing
    Lay_Tail = new QWidget(Lay_Com_Layout);
    Lay_Tail->setObjectName(QStringLiteral("Lay_Tail"));
    Lay_Tail->setFixedHeight(KTailHeight);
    auto* tailLayout = new QVBoxLayout(Lay_Tail);
    tailLayout->setContentsMargins(0, 0, 0, 0);
    tailLayout->setSpacing(0);

    Layout_Com_Align = new QWidget(Lay_Tail);
    Layout_Com_Align->setObjectName(QStringLiteral("Layout_Com_Align"));
    // KAlignHeight counts the margin above the section, which is added to the tail layout
    // separately, so it is taken off here.
    Layout_Com_Align->setFixedHeight(KAlignHeight - KSectionMargin);
    auto* alignLayout = new QVBoxLayout(Layout_Com_Align);
    alignLayout->setContentsMargins(0, 0, 0, 0);
    alignLayout->setSpacing(0);
    alignLayout->addWidget(SectionLine(Layout_Com_Align));
    alignLayout->addSpacing(6);
    Lab_Com_Align = SectionLabel(QStringLiteral("Lab_Com_Align"), QStringLiteral("对齐"), Layout_Com_Align);
    alignLayout->addWidget(Lab_Com_Align);
    Spd_Left = button(QStringLiteral("Spd_Left"), QStringLiteral("layout_align_left"), Layout_Com_Align, 24);
    Spd_Center = button(QStringLiteral("Spd_Center"), QStringLiteral("layout_align_center"), Layout_Com_Align, 24);
    Spd_Right = button(QStringLiteral("Spd_Right"), QStringLiteral("layout_align_right"), Layout_Com_Align, 24);
    Spd_Top = button(QStringLiteral("Spd_Top"), QStringLiteral("layout_align_top"), Layout_Com_Align, 24);
    Spd_Middle = button(QStringLiteral("Spd_Middle"), QStringLiteral("layout_align_middle"), Layout_Com_Align, 24);
    Spd_Bottom = button(QStringLiteral("Spd_Bottom"), QStringLiteral("layout_align_bottom"), Layout_Com_Align, 24);
    Spd_EqualSpaceHori =
        button(QStringLiteral("Spd_EqualSpaceHori"), QStringLiteral("layout_space_hori"), Layout_Com_Align, 24);
    Spd_EqualSpaceVert =
        button(QStringLiteral("Spd_EqualSpaceVert"), QStringLiteral("layout_space_vert"), Layout_Com_Align, 24);
    // Two rows of three alignments and a row of the two spacings, side by side in three
    // columns: left, centre, right; top, middle, bottom; even across, even down.
    alignLayout->addWidget(row(Layout_Com_Align, 36, {Spd_Left, Spd_Center, Spd_Right}));
    alignLayout->addWidget(row(Layout_Com_Align, 36, {Spd_Top, Spd_Middle, Spd_Bottom}));
    alignLayout->addWidget(row(Layout_Com_Align, 36, {Spd_EqualSpaceHori, Spd_EqualSpaceVert}));
    alignLayout->addStretch(1);
    tailLayout->addSpacing(KSectionMargin);
    tailLayout->addWidget(Layout_Com_Align);

    Layout_Com_Sizing = new QWidget(Lay_Tail);
    Layout_Com_Sizing->setObjectName(QStringLiteral("Layout_Com_Sizing"));
    // The line, gap, label and two rows of 34 need 1 + 6 + 17 + 68 = 92 of these 93 pixels.
    Layout_Com_Sizing->setFixedHeight(KSizingHeight);
    auto* sizingLayout = new QVBoxLayout(Layout_Com_Sizing);
    sizingLayout->setContentsMargins(0, 0, 0, 0);
    sizingLayout->setSpacing(0);
    sizingLayout->addWidget(SectionLine(Layout_Com_Sizing));
    sizingLayout->addSpacing(6);
    Lab_Com_Sizing = SectionLabel(QStringLiteral("Lab_Com_Sizing"), QStringLiteral("调整大小"), Layout_Com_Sizing);
    sizingLayout->addWidget(Lab_Com_Sizing);
    Lay_Com_Sizing = new QWidget(Layout_Com_Sizing);
    Lay_Com_Sizing->setObjectName(QStringLiteral("Lay_Com_Sizing"));
    auto* rowsLayout = new QVBoxLayout(Lay_Com_Sizing);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    // Makes an edit for whole numbers that starts out blank. Being empty must be allowed, since it
    // means that no size is asked for.
    const auto sizeEdit = [this](const QString& AName, QWidget* AParent, TComsSizeMode AMode) {
        auto* edit = new TSizeValueEdit(AParent);
        edit->setObjectName(AName);
        edit->setFixedSize(60, 20);
        edit->SetFilterChar(QStringLiteral("0123456789"));
        // The range is left to the edit; SizeEditCommitted does not test it again.
        edit->SetMinValue(12);
        edit->SetMaxValue(6000);
        edit->SetIsAllowEmpty(true);
        edit->SetText(QString());
        // The callback is stored in the edit whose pointer it captures, so that pointer lives as
        // long as the callback does.
        edit->OnCommitted = [this, edit, AMode] { SizeEditCommitted(edit, AMode); };
        return edit;
    };
    // The sizing buttons are 22 high instead of 24, which fits their rows of 34: 6 + 22 + 6.
    Spd_HoriShrink =
        button(QStringLiteral("Spd_HoriShrink"), QStringLiteral("layout_hori_shrink"), Layout_Com_Sizing, 22);
    Spd_HoriGrow = button(QStringLiteral("Spd_HoriGrow"), QStringLiteral("layout_hori_grow"), Layout_Com_Sizing, 22);
    Label7 = new QLabel(QStringLiteral("宽"), Layout_Com_Sizing);
    Label7->setObjectName(QStringLiteral("Label7"));
    Edt_HoriSizebyValue = sizeEdit(QStringLiteral("Edt_HoriSizebyValue"), Layout_Com_Sizing, CsByValueHori);
    Spd_VertShrink =
        button(QStringLiteral("Spd_VertShrink"), QStringLiteral("layout_vert_shrink"), Layout_Com_Sizing, 22);
    Spd_VertGrow = button(QStringLiteral("Spd_VertGrow"), QStringLiteral("layout_vert_grow"), Layout_Com_Sizing, 22);
    Label9 = new QLabel(QStringLiteral("高"), Layout_Com_Sizing);
    Label9->setObjectName(QStringLiteral("Label9"));
    Edt_VertSizebyValue = sizeEdit(QStringLiteral("Edt_VertSizebyValue"), Layout_Com_Sizing, CsByValueVert);
    Lay_HoriSizing = row(Lay_Com_Sizing, 34, {Spd_HoriShrink, Spd_HoriGrow, Label7, Edt_HoriSizebyValue});
    Lay_HoriSizing->setObjectName(QStringLiteral("Lay_HoriSizing"));
    Lay_VerSizing = row(Lay_Com_Sizing, 34, {Spd_VertShrink, Spd_VertGrow, Label9, Edt_VertSizebyValue});
    Lay_VerSizing->setObjectName(QStringLiteral("Lay_VerSizing"));
    rowsLayout->addWidget(Lay_HoriSizing);
    rowsLayout->addWidget(Lay_VerSizing);
    sizingLayout->addWidget(Lay_Com_Sizing);
    sizingLayout->addStretch(1);
    tailLayout->addSpacing(KSectionMargin);
    tailLayout->addWidget(Layout_Com_Sizing);
    tailLayout->addStretch(1);
    layout->addWidget(Lay_Tail);
    layout->addStretch(1);

    // OnChangeComsSize is looked up at each click, so it can be assigned or replaced after the
    // panel is built. Until then a click does nothing.
    const auto sizeButton = [this](TUXSpeedButton* AButton, TComsSizeMode AMode) {
        connect(AButton, &QAbstractButton::clicked, this, [this, AMode] {
            if (OnChangeComsSize)
                OnChangeComsSize(AMode, 0);
        });
    };
    sizeButton(Spd_HoriShrink, CsShrikToSmallestHori);
    sizeButton(Spd_HoriGrow, CsGrowToLargestHori);
    sizeButton(Spd_VertShrink, CsShrikToSmallestVert);
    sizeButton(Spd_VertGrow, CsGrowToLargestVert);

    // Filled only now because the buttons serve as keys and must exist first. A button without an
    // entry here would get an empty text.
    FHintTexts = {
        {Spd_BringtoFront, QStringLiteral("置顶")},
        {Spd_SendToBack, QStringLiteral("置底")},
        {Spd_BringForward, QStringLiteral("上移一层")},
        {Spd_BackForward, QStringLiteral("下移一层")},
        {Spd_Left, QStringLiteral("左对齐")},
        {Spd_Center, QStringLiteral("垂直居中对齐")},
        {Spd_Right, QStringLiteral("右对齐")},
        {Spd_Top, QStringLiteral("顶对齐")},
        {Spd_Middle, QStringLiteral("水平居中对齐")},
        {Spd_Bottom, QStringLiteral("底对齐")},
        {Spd_EqualSpaceHori, QStringLiteral("水平等距")},
        {Spd_EqualSpaceVert, QStringLiteral("垂直等距")},
        {Spd_HoriShrink, QStringLiteral("水平最短")},
        {Spd_HoriGrow, QStringLiteral("水平最长")},
        {Spd_VertShrink, QStringLiteral("垂直最短")},
        {Spd_VertGrow, QStringLiteral("垂直最长")},
    };
    // The tail is showing at first, so this is 4 + 54 + 239 = 297.
    setFixedHeight(ContentHeight());
}

QList<TUXSpeedButton*> TLayoutPanel::Buttons() const
{
    // InitialHints walks this list, so a new button has to be added here to get a hint.
    return {Spd_BringtoFront, Spd_SendToBack, Spd_BringForward, Spd_BackForward, Spd_Left,           Spd_Center,
            Spd_Right,        Spd_Top,        Spd_Middle,       Spd_Bottom,      Spd_EqualSpaceHori, Spd_EqualSpaceVert,
            Spd_HoriShrink,   Spd_HoriGrow,   Spd_VertShrink,   Spd_VertGrow};
}

void TLayoutPanel::BindAction(TUXSpeedButton* AButton, QAction* AAction)
{
    // A null button or action is ignored, leaving the button unbound.
    if (!AButton || !AAction)
        return;
    // Bind a button once. Another call replaces the action recorded here, but the connections made
    // for the earlier one remain.
    FActions.insert(AButton, AAction);
    connect(AButton, &QAbstractButton::clicked, AAction, &QAction::trigger);
    const auto follow = [AButton, AAction] { AButton->setEnabled(AAction->isEnabled()); };
    // The button is the context object, so the connection goes away with it and the lambda cannot
    // run on a deleted button.
    connect(AAction, &QAction::changed, AButton, follow);
    // The changed signal reports only later changes, so the present state is copied once by hand.
    follow();
}

QString TLayoutPanel::HintOf(TUXSpeedButton* AButton) const
{
    QString hint = FHintTexts.value(AButton);
    // Actions are held through QPointer, so one that has been deleted reads as null and the button
    // falls back to its plain text.
    const QAction* action = FActions.value(AButton);
    if (!action)
        return hint;
    // The designed shortcut, also while the editing shortcuts are switched off.
    QKeySequence shortcut = action->shortcut();
    // A TAcrossAction supplies its WinShortCut in place of the shortcut currently set on the
    // action.
    if (const auto* across = qobject_cast<const TAcrossAction*>(action))
        shortcut = across->WinShortCut();
    // PortableText spells the keys the same way on each platform and in each language. An empty
    // shortcut adds no brackets.
    if (!shortcut.isEmpty())
        hint += QStringLiteral(" (") + shortcut.toString(QKeySequence::PortableText) + QLatin1Char(')');
    return hint;
}

void TLayoutPanel::InitialHints()
{
    // The texts are worked out at this moment. A shortcut changed later shows up only after
    // another call.
    THintManager* hints = GetHintManager();
    for (TUXSpeedButton* button : Buttons())
        hints->SetHint(button, HintOf(button));
}

void TLayoutPanel::SetHSizingLayEnable(bool AValue)
{
    Lay_HoriSizing->setEnabled(AValue);
    // The heading is shared by both rows, so it is worked out from both: with the width row off
    // and the height row on it stays enabled, and it greys out once both are off.
    Lab_Com_Sizing->setEnabled(Lay_HoriSizing->isEnabled() || Lay_VerSizing->isEnabled());
}

void TLayoutPanel::SetVSizingLayEnable(bool AValue)
{
    // Mirrors SetHSizingLayEnable, so the two can be called in either order with the same result.
    Lay_VerSizing->setEnabled(AValue);
    Lab_Com_Sizing->setEnabled(Lay_HoriSizing->isEnabled() || Lay_VerSizing->isEnabled());
}

void TLayoutPanel::SetSizingLayVisble(bool AValue)
{
    // Visibility has to change first because ContentHeight reads it. The inner widget and the
    // panel then get the same fixed height, 297 with the tail and 58 without.
    Lay_Tail->setVisible(AValue);
    const int height = ContentHeight();
    Lay_Com_Layout->setFixedHeight(height);
    setFixedHeight(height);
}

int TLayoutPanel::ContentHeight() const
{
    // Asks isHidden() and not !isVisible(), because a child of a panel not yet on screen is not
    // visible either. The tail would then be left out of the height while the panel is being built
    // or its tab is closed.
    int height = KSectionMargin + KZOrderHeight;
    if (!Lay_Tail->isHidden())
        height += KTailHeight;
    return height;
}

void TLayoutPanel::SizeEditCommitted(TNumberEdit* AEdit, TComsSizeMode AMode)
{
    // Blank text ends here, so passing through an empty edit changes nothing.
    const QString text = AEdit->text().trimmed();
    if (text.isEmpty() || !OnChangeComsSize)
        return;
    bool ok = false;
    // Text that is not a whole number is dropped without a report. With "120" in the width edit
    // the callback gets CsByValueHori and 120. The edit keeps its text, so leaving it again
    // reports 120 again.
    const int value = text.toInt(&ok);
    if (ok)
        OnChangeComsSize(AMode, float(value));
}
