/*
 * A combo box made of a line edit, an arrow button and a popup list that is created anew for each
 * opening. An event filter on the field and the button decides whether a press edits the text or
 * toggles the list. Choosing a row goes through ChooseRow to OnChange; leaving the field goes
 * through FieldExit, which writes the text back into the current item and raises OnTextChange if
 * it differs. FOldText holds the last text loaded or committed and is the measure for that
 * comparison.
 */
#include "editor/assist/CustomEditComboBox.h"

#include <QFocusEvent>
#include <algorithm>
#include <utility>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/ControlEx.h"
#include "components/VantComponent.h"
#include "foundation/core/VantException.h"

namespace {

// The arrow button at the right end of the box: a light face with a small black
// triangle.
class TEditComboButton : public QWidget {
public:
    explicit TEditComboButton(QWidget* AParent) : QWidget(AParent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(0xFFFAFAFAu));
        // "M0,0 L2,0 L1,2" drawn 7 x 6, centred.
        const QRectF box(QPointF((width() - 7) / 2.0, (height() - 6) / 2.0), QSizeF(7, 6));
        QPainterPath arrow;
        arrow.moveTo(box.topLeft());
        arrow.lineTo(box.topRight());
        arrow.lineTo(box.center().x(), box.bottom());
        arrow.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(arrow, Qt::black);
    }
};

} // namespace

// =======================================================================================
// TEditComboListPopup

TEditComboListPopup::TEditComboListPopup(TCustomEditComboBox* AOwner)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint), FOwner(AOwner)
{
    // Closing also destroys the popup, so the owner must not use its pointer after the hide event.
    setAttribute(Qt::WA_DeleteOnClose);
    FListBox = new QListWidget(this);
    FListBox->setFrameShape(QFrame::NoFrame);
    FListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TEditComboListPopup::mousePressEvent(QMouseEvent* AEvent)
{
    // Qt closes a popup on a press outside it and may replay that press to the widget below. Over
    // the owner this would toggle the list open again at once, so the replay is turned off there.
    if (!rect().contains(AEvent->position().toPoint())) {
        const QPoint global = AEvent->globalPosition().toPoint();
        if (FOwner && FOwner->rect().contains(FOwner->mapFromGlobal(global)))
            setAttribute(Qt::WA_NoMouseReplay);
    }
    QWidget::mousePressEvent(AEvent);
}

void TEditComboListPopup::showEvent(QShowEvent* AEvent)
{
    // Showing and hiding both report to the owner, so its open state is right however the popup
    // was closed.
    QWidget::showEvent(AEvent);
    if (FOwner)
        FOwner->PopupShown(true);
}

void TEditComboListPopup::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    if (FOwner)
        FOwner->PopupShown(false);
}

// =======================================================================================
// TCustomEditComboBox

TCustomEditComboBox::TCustomEditComboBox(QWidget* AOwner) : QWidget(AOwner)
{
    FField = new QLineEdit(this);
    FField->setFrame(false);
    FField->setTextMargins(0, 0, 0, 0);
    FField->setContentsMargins(1, 1, 1, 1);
    FField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    FField->installEventFilter(this);
    // Enter only drops the focus; the resulting FocusOut runs FieldExit, so there is one path for
    // committing text.
    connect(FField, &QLineEdit::returnPressed, this, [this] { FField->clearFocus(); });
    FButton = new TEditComboButton(this);
    FButton->installEventFilter(this);
    SetCanEdit(false);
    resize(100, 22);
}

TCustomEditComboBox::~TCustomEditComboBox()
{
    if (FPopup) {
        // Cleared first so that the popup's handlers no longer call back into a box that is being
        // destroyed.
        FPopup->FOwner = nullptr;
        delete FPopup.data();
    }
}

void TCustomEditComboBox::SetItems(const QStringList& AValue)
{
    FItems = AValue;
    RefreshText();
}

void TCustomEditComboBox::SetItemText(const QString& AValue)
{
    FItemText = AValue;
    // Empty parts are kept so that later items keep their index: three parts stay three even when
    // the middle one is empty.
    FItems = FItemText.split(FDelimiter, Qt::KeepEmptyParts);
    RefreshText();
}

void TCustomEditComboBox::SetDelimiter(QChar AValue)
{
    FDelimiter = AValue;
    SetItemText(FItemText);
}

void TCustomEditComboBox::SetItemIndex(int AValue)
{
    if (AValue > FItems.size())
        throw TVantException(QStringLiteral("Index Out of Bounds"));
    // A negative index means no item and leaves the field empty, since RefreshText only reads
    // positions inside the list.
    FItemIndex = AValue;
    RefreshText();
}

void TCustomEditComboBox::RefreshText()
{
    FField->setText(FItemIndex >= 0 && FItemIndex < FItems.size() ? FItems.at(FItemIndex) : QString());
    // Text set by code becomes the new reference, so leaving the field afterwards does not report
    // it as a user's change.
    FOldText = FField->text();
}

QString TCustomEditComboBox::Text() const
{
    return FField ? FField->text() : QString();
}

TVantComponent* TCustomEditComboBox::TargetCom() const
{
    return qobject_cast<TVantComponent*>(FTargetCom.data());
}

void TCustomEditComboBox::SetTargetCom(TVantComponent* AValue)
{
    FTargetCom = AValue;
}

void TCustomEditComboBox::SetCanEdit(bool AValue)
{
    FCanEdit = AValue;
    FField->setReadOnly(!AValue);
    // Without editing the field takes no focus at all, and a press on it toggles the list instead.
    FField->setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus);
    FField->setCursor(AValue ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void TCustomEditComboBox::OpenList()
{
    if (FPopup)
        return;
    auto* popup = new TEditComboListPopup(this);
    QListWidget* list = popup->ListBox();
    list->addItems(FItems);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(width(), int(FItemHeight)));
    // The row of the shown text; none when no item equals it.
    const int row = FItems.indexOf(Text());
    // Set before the signals are connected, otherwise marking the current row would count as a
    // choice and close the list.
    list->setCurrentRow(row);
    // The list is as high as its items up to FRowCount rows: with a height of 24, three items give
    // 72 if FRowCount allows three. Further rows are scrolled to.
    const int rows = std::min(FRowCount, int(FItems.size()));
    popup->resize(width(), int(FItemHeight * float(rows)));
    list->setGeometry(popup->rect());
    // Any change of the current row chooses it, by keyboard as well as by mouse.
    connect(list, &QListWidget::currentRowChanged, this, [this](int ARow) { ChooseRow(ARow); });
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* AItem) {
        // The row already current: nothing changes, the list closes.
        if (list->row(AItem) == FItemIndex)
            CloseList();
    });
    FPopup = popup;
    PlaceDropDown(popup, this);
    popup->show();
}

void TCustomEditComboBox::CloseList()
{
    if (FPopup)
        FPopup->close();
}

void TCustomEditComboBox::PopupShown(bool AValue)
{
    FIsListOpen = AValue;
    // Dropping the pointer here lets the next OpenList build a new popup; OpenList does nothing
    // while it is set.
    if (!AValue)
        FPopup = nullptr; // released by its close
}

void TCustomEditComboBox::ToggleList()
{
    if (FIsListOpen)
        CloseList();
    else
        OpenList();
}

void TCustomEditComboBox::ChooseRow(int ARow)
{
    // Row -1 is what the list reports when no row is current, and it must not reach FItems.
    if (ARow < 0 || ARow >= FItems.size())
        return;
    FField->setText(FItems.at(ARow));
    // Text, reference and index are all up to date before OnChange, whose handler may read them. A
    // picked text is thus not reported again as an edit on leaving the field.
    FOldText = FField->text();
    FItemIndex = ARow;
    if (OnChange)
        OnChange(this);
    CloseList();
}

void TCustomEditComboBox::FieldExit()
{
    // Without a valid current item there is nothing to write the text into, and the typed text is
    // not reported.
    if (FCanEdit && FItemIndex != -1 && FItemIndex < FItems.size()) {
        FItems[FItemIndex] = FField->text();
        QString text;
        for (const QString& item : std::as_const(FItems))
            text += item + QStringLiteral("\r\n");
        FItemText = text;
        if (FField->text() != FOldText) {
            // Updated before the callback, so a second exit caused by the handler does not report
            // the same text again.
            FOldText = FField->text();
            if (OnTextChange)
                OnTextChange(this);
        }
    }
    // Locks the field until the next press, where eventFilter unlocks it if editing is allowed.
    FField->setReadOnly(true);
}

bool TCustomEditComboBox::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FField) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(AEvent);
            if (FCanEdit) {
                // The event then goes on to the line edit, which places the cursor. In the
                // read-only branch it is consumed instead.
                FField->setReadOnly(false);
                FField->setFocus(Qt::MouseFocusReason);
            } else {
                if (mouse->button() == Qt::LeftButton)
                    ToggleList();
                return true;
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            FieldExit();
        }
    } else if (AWatched == FButton && AEvent->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
            // Taking the focus first makes an edited field commit its text, so the list opened
            // next already contains it.
            FButton->setFocus(Qt::MouseFocusReason);
            ToggleList();
        }
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TCustomEditComboBox::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The button is a square inside the one-pixel border: at 160 x 18 it is 16 wide and starts at
    // 160 - 1 - 16 = 143, which is also the field's width. The lower limit of 0 covers very small
    // sizes.
    const int buttonWidth = std::max(0, height() - 2);
    FButton->setGeometry(width() - 1 - buttonWidth, 1, buttonWidth, std::max(0, height() - 2));
    FField->setGeometry(0, 0, std::max(0, width() - 1 - buttonWidth), height());
}

void TCustomEditComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor::fromRgba(0xFF999999u), 1));
    // Moving in by half a pixel centres the one-pixel pen on the outermost pixels, so the border
    // is sharp and not cut off.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
