/*
 * Implements check boxes, radio buttons, a combo box and a drop-down window on top of the Qt
 * widgets. For the two buttons, a change of the checked state arrives through Qt's toggled signal
 * at the virtual Toggled, which updates a linked action and then calls OnChange. Radio buttons
 * also sit in a process-wide list, which Toggled searches for the others of the group. The combo
 * box list and the drop-down window share one placement routine that keeps them inside the screen.
 * The drop-down moves its content widget into a temporary window and takes it back when that
 * window reports that it closed.
 */
#include "controls/ControlEx.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>

#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"

namespace {

// Every radio button of the process, for the group rule.
QList<TUxRadioButton*>& RadioButtons()
{
    // Built on first use. Buttons enter it in their constructor and leave it in their destructor,
    // so the group search meets live buttons.
    static QList<TUxRadioButton*> list;
    return list;
}

constexpr QSize DefaultCheckSize(120, 19);

} // namespace

// ---- TUxCheckControl ----

template <typename TButton>
TUxCheckControl<TButton>::TUxCheckControl(QWidget* owner) : TButton(owner)
{
    this->setCheckable(true);
    // QRadioButton turns auto-exclusivity on by itself; left on, Qt would switch off siblings of
    // the same parent whatever their GroupName.
    this->setAutoExclusive(false);
    this->setFocusPolicy(Qt::StrongFocus);
    this->setAttribute(Qt::WA_Hover, true);
    this->resize(DefaultCheckSize.width(), std::max(DefaultCheckSize.height(), this->sizeHint().height()));
    // The lambda calls the virtual Toggled when the signal comes, not now, so TUxRadioButton's
    // override runs although the connection is made in the base constructor.
    QObject::connect(this, &QAbstractButton::toggled, this, [this](bool on) { Toggled(on); });
}

template <typename TButton>
QPoint TUxCheckControl<TButton>::TextPosition() const
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = this->text();
    const bool radio = std::is_same_v<TButton, QRadioButton>;
    return this->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, this)
        .topLeft();
}

template <typename TButton>
void TUxCheckControl<TButton>::AutoSize()
{
    // The resize below can come straight back here through resizeEvent; FInAutoSize ends that
    // recursion.
    if (!FIsAutoSize || FInAutoSize)
        return;
    FInAutoSize = true;
    // A caption that starts at x = 20 and measures 57 pixels gives a width of 20 + 57 + 1 = 78.
    // The height stays as it is.
    const int width = TextPosition().x() + this->fontMetrics().horizontalAdvance(this->text()) + 1;
    this->resize(width, this->height());
    this->update();
    FInAutoSize = false;
}

template <typename TButton>
void TUxCheckControl<TButton>::resizeEvent(QResizeEvent* event)
{
    TButton::resizeEvent(event);
    AutoSize();
}

template <typename TButton>
void TUxCheckControl<TButton>::changeEvent(QEvent* event)
{
    TButton::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        AutoSize();
}

template <typename TButton>
bool TUxCheckControl<TButton>::hitButton(const QPoint& pos) const
{
    // The whole control takes the click, not only the mark and the caption.
    return this->rect().contains(pos);
}

template <typename TButton>
void TUxCheckControl<TButton>::SetAction(QAction* action)
{
    // Both directions are cut before the new action is stored; otherwise the old action would go
    // on driving this control, and clicks would still trigger it.
    if (FAction) {
        QObject::disconnect(FAction, nullptr, this, nullptr);
        QObject::disconnect(this, nullptr, FAction, nullptr);
    }
    FAction = action;
    if (!action)
        return;
    QObject::connect(action, &QAction::changed, this, [this] { ActionChanged(); });
    QObject::connect(this, &QAbstractButton::clicked, action, [this] {
        // A checkable action was triggered by the click itself (ClickThroughAction).
        if (FAction && !FAction->isCheckable())
            FAction->trigger();
    });
    ActionChanged();
}

template <typename TButton>
void TUxCheckControl<TButton>::ActionChanged()
{
    // The comparison ends the echo: setChecked leads through Toggled back to the action, which by
    // then has the same state.
    if (FAction && FAction->isCheckable() && FAction->isChecked() != this->isChecked())
        this->setChecked(FAction->isChecked());
}

template <typename TButton>
bool TUxCheckControl<TButton>::ClickThroughAction()
{
    if (!FAction || !FAction->isCheckable())
        return false;
    // Triggering flips the action, its changed signal reaches ActionChanged, and that sets this
    // control. Returning true tells nextCheckState not to flip the control a second time.
    FAction->trigger();
    return true;
}

template <typename TButton>
void TUxCheckControl<TButton>::Toggled(bool on)
{
    // The action is updated before OnChange runs, so a handler that reads the action finds the new
    // state there.
    if (FAction && FAction->isCheckable() && FAction->isChecked() != on)
        FAction->setChecked(on);
    if (OnChange)
        OnChange(this);
}

// The member templates are defined in this source file, so both variants are instantiated here for
// the other sources to link against.
template class TUxCheckControl<QCheckBox>;
template class TUxCheckControl<QRadioButton>;

// ---- TUxCheckBox ----

TUxCheckBox::TUxCheckBox(QWidget* owner) : TUxCheckControl<QCheckBox>(owner)
{
}

TUxCheckBox::TUxCheckBox(const QString& text, QWidget* owner) : TUxCheckControl<QCheckBox>(owner)
{
    setText(text);
}

void TUxCheckBox::SetIsChecked(bool value)
{
    if (value != isChecked())
        setChecked(value);
}

void TUxCheckBox::SetIsAutoSize(bool value)
{
    FIsAutoSize = value;
    AutoSize();
}

void TUxCheckBox::SetData(const QVariant& value)
{
    bool checked = false;
    // Text is trimmed before it is read, so " true " counts as "true"; a failed reading resets the
    // value in case the parser touched it.
    if (value.typeId() == QMetaType::Bool)
        checked = value.toBool();
    else if (value.typeId() == QMetaType::QString && !TryXmlTextToBool(value.toString().trimmed(), checked))
        checked = false;
    SetIsChecked(checked);
}

// Qt calls this on a click before it emits clicked. With a checkable action linked the action
// leads; otherwise the box flips itself.
void TUxCheckBox::nextCheckState()
{
    if (!ClickThroughAction())
        SetIsChecked(!isChecked());
}

// ---- TUxRadioButton ----

TUxRadioButton::TUxRadioButton(QWidget* owner) : TUxCheckControl<QRadioButton>(owner)
{
    // The constructor with a caption delegates to this one, so a button is entered in the list
    // once.
    RadioButtons().append(this);
}

TUxRadioButton::TUxRadioButton(const QString& text, QWidget* owner) : TUxRadioButton(owner)
{
    setText(text);
}

TUxRadioButton::~TUxRadioButton()
{
    RadioButtons().removeOne(this);
}

void TUxRadioButton::SetIsChecked(bool value)
{
    if (value != isChecked())
        setChecked(value);
}

void TUxRadioButton::SetIsAutoSize(bool value)
{
    FIsAutoSize = value;
    if (value)
        AutoSize();
}

void TUxRadioButton::SetData(const QVariant& value)
{
    SetIsChecked(value.typeId() == QMetaType::Bool && value.toBool());
}

void TUxRadioButton::nextCheckState()
{
    // Returning before ClickThroughAction matters: a trigger would flip a checkable action off and
    // take this button with it.
    if (isChecked())
        return;
    if (!ClickThroughAction())
        SetIsChecked(true);
}

// With A on and B clicked, B is already checked when this runs. A is switched off, which enters
// this method for A with on = false, skips the search and calls A's OnChange; then B's OnChange
// follows. Buttons whose GroupName was never set compare equal, so on one window they form a group
// too.
void TUxRadioButton::Toggled(bool on)
{
    if (on) {
        // The others of the group switch off first, so that their OnChange runs before ours.
        const QWidget* form = window();
        for (TUxRadioButton* other : QList<TUxRadioButton*>(RadioButtons())) {
            if (other != this && other->isChecked() && other->window() == form &&
                other->FGroupName.compare(FGroupName, Qt::CaseInsensitive) == 0)
                other->SetIsChecked(false);
        }
    }
    TUxCheckControl<QRadioButton>::Toggled(on);
}

// ---- TUxComboBox ----

QPoint DropDownPosition(const QRect& AAnchor, const QSize& ASize, QScreen* AScreen)
{
    QScreen* screen = AScreen ? AScreen : QGuiApplication::screenAt(AAnchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row under the
    // anchor.
    QPoint pos(AAnchor.left(), AAnchor.bottom() + 1);
    if (!screen)
        return pos;
    const QRect area = screen->availableGeometry();
    // On an area of rows 0 to 1079, an anchor at y = 1000 with height 20 puts the list at 1020. A
    // list 200 high would end at 1220, past 1080; there are 60 rows below and 1000 above, so it
    // moves to y = 800.
    if (pos.y() + ASize.height() > area.bottom() + 1) {
        const int roomBelow = area.bottom() + 1 - pos.y();
        const int roomAbove = AAnchor.top() - area.top();
        // When neither side can hold the whole list, the side with more room wins.
        if (roomAbove >= ASize.height() || roomAbove > roomBelow)
            pos.setY(AAnchor.top() - ASize.height());
    }
    // The right and bottom limits come before the left and top ones, so a window larger than the
    // area keeps its top-left corner in view: 2000 wide on a 1920 area gives x = -80, then 0.
    pos.setX(std::min(pos.x(), area.right() + 1 - ASize.width()));
    pos.setY(std::min(pos.y(), area.bottom() + 1 - ASize.height()));
    pos.setX(std::max(pos.x(), area.left()));
    pos.setY(std::max(pos.y(), area.top()));
    return pos;
}

void PlaceDropDown(QWidget* APopup, const QWidget* AAnchor)
{
    if (!APopup || !AAnchor)
        return;
    const QRect anchor(AAnchor->mapToGlobal(QPoint(0, 0)), AAnchor->size());
    // The frame's size is used because move() places the frame's corner, not the content's.
    const QPoint wanted = DropDownPosition(anchor, APopup->frameGeometry().size(), AAnchor->screen());
    APopup->move(wanted);
    // The window system may place the frame a little off the point asked for.
    if (const QPoint off = APopup->frameGeometry().topLeft() - wanted; !off.isNull())
        APopup->move(wanted - off);
}

TUxComboBox::TUxComboBox(QWidget* owner) : QComboBox(owner)
{
    // QComboBox normally accepts focus from the wheel as well; StrongFocus leaves that out, in
    // line with wheelEvent passing the wheel on.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::currentTextChanged, this, [this] { UpdateCaptionTip(); });
}

void TUxComboBox::showPopup()
{
    // The base class fills, sizes and shows the list's window first; the measurements below depend
    // on that.
    QComboBox::showPopup();
    // The style may lay the list over the box with the current item on it, or as wide as
    // someone asked once: the list drops down from the box instead, as the other drop-downs
    // do, as wide as the box or its items within the screen.
    QAbstractItemView* list = view();
    // The comparison with window() keeps a list without a window of its own from getting the
    // dialog itself resized and moved.
    if (QWidget* container = list ? list->window() : nullptr; container && container != window()) {
        // What the list takes beside its items: frames, and the scroll bar when it scrolls.
        const int chrome = container->width() - list->viewport()->width();
        // A box 100 wide, with items 140 wide and 19 pixels of frame and scroll bar, asks for 159.
        const int wanted = std::max({width(), MinListWidth, list->sizeHintForColumn(0) + chrome});
        QScreen* screen = this->screen();
        const int room = screen ? screen->availableGeometry().width() : wanted;
        // A minimum width left on the window would stop it from becoming narrower than that.
        container->setMinimumWidth(0);
        container->resize(std::min(wanted, room), container->height());
        PlaceDropDown(container, this);
    }
}

QString TUxComboBox::ShownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (isEditable())
        return option.currentText;
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label keeps a pixel free on each side, and room for an icon.
    int room = field.width() - 2;
    // A field 100 wide leaves 98 for text, or 78 beside an icon 16 wide.
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(0, room));
}

void TUxComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As the box paints itself, with the caption elided instead of cut at the frame.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        // The label is drawn in the ButtonText colour, so the placeholder's colour has to be put
        // in that role.
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        option.currentText = ShownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TUxComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    UpdateCaptionTip();
}

void TUxComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateCaptionTip();
}

// Runs after a change of text, size, font or style, since each can decide whether the caption
// fits. FCaptionTip records that the tooltip was set here, so a tooltip from the owner is left
// alone as long as the caption has not been elided.
void TUxComboBox::UpdateCaptionTip()
{
    const QString caption = currentText();
    const bool elided = !isEditable() && !caption.isEmpty() && ShownText() != caption;
    if (elided) {
        setToolTip(caption);
        FCaptionTip = true;
    } else if (FCaptionTip) {
        setToolTip(QString());
        FCaptionTip = false;
    }
}

void TUxComboBox::wheelEvent(QWheelEvent* event)
{
    // Left to the parent: the item stays, the panel under it may scroll.
    event->ignore();
}

// ---- TUxPopup ----

TUxPopup::TUxPopup(QWidget* owner) : QWidget(owner), FOwner(owner)
{
    hide();
    FTimer = new TClockTimer(this);
    FTimer->setInterval(FTimerInterval);
    connect(FTimer, &TClockTimer::timeout, this, [this] {
        // ClosePopup stops the timer through PopupClosed; the stop below also covers a timer that
        // fires with no window open.
        if (IsOpen())
            ClosePopup();
        FTimer->stop();
    });
}

TUxPopup::~TUxPopup()
{
    if (FPopupForm) {
        // Disconnected first, so that the window's closing can no longer reach a popup being
        // destroyed.
        disconnect(FPopupForm, nullptr, this, nullptr);
        FPopupForm->deleteLater();
    }
}

void TUxPopup::SetTimerInterval(int value)
{
    if (value <= 0)
        return;
    FTimerInterval = value;
    FTimer->setInterval(value);
}

bool TUxPopup::IsOpen() const
{
    return FPopupForm && FPopupForm->isVisible();
}

void TUxPopup::Popup(bool modal)
{
    // An open drop-down stays as it is, and a modal call then returns at once instead of waiting.
    if (IsOpen())
        return;
    QWidget* target = FPlacementTarget ? FPlacementTarget.data() : FOwner.data();
    auto* form = new TCustomPopupFormEx(target);
    FPopupForm = form;
    // The window takes the style sheet of the window it drops down from.
    if (target)
        form->setStyleSheet(target->window()->styleSheet());
    // This widget itself becomes the window's content. Changing the parent hides a widget, hence
    // the show() below, and the window must have the content's size before PlaceDropDown can judge
    // the room.
    setParent(form);
    move(0, 0);
    show();
    form->resize(size());
    if (target)
        PlaceDropDown(form, target);
    else
        form->move(0, 0);
    connect(form, &TCustomPopupFormEx::Closed, this, &TUxPopup::PopupClosed);
    form->show();
    // Placed again once shown: the window's frame is known only now.
    if (target)
        PlaceDropDown(form, target);
    form->activateWindow();
    if (modal) {
        // PopupClosed was connected to Closed earlier, so it runs before the loop is told to quit:
        // the caller resumes with the content back in its owner and OnClosePopup done.
        QEventLoop loop;
        connect(form, &TCustomPopupFormEx::Closed, &loop, &QEventLoop::quit);
        // A window taken down with its owner never closes: the wait ends with it.
        connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TUxPopup::ClosePopup()
{
    // Only asks the window to close; the cleaning up happens in PopupClosed, started by the
    // window's Closed signal.
    if (FPopupForm)
        FPopupForm->close();
}

void TUxPopup::PopupClosed()
{
    FTimer->stop();
    hide();
    // The content must leave the window before the window is deleted, or it would be destroyed as
    // its child. If the owner is gone, FOwner is null and the popup ends up without a parent.
    setParent(FOwner);
    if (FPopupForm) {
        disconnect(FPopupForm, nullptr, this, nullptr);
        // Deleted later because this runs inside the window's own signal.
        FPopupForm->deleteLater();
        // Cleared before OnClosePopup, so a handler may open the drop-down again at once.
        FPopupForm = nullptr;
    }
    if (OnClosePopup)
        OnClosePopup(this);
}
