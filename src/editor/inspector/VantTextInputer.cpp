/*
 * Edits a component's text in place, in a widget laid over the page's window. Setting the master
 * picks the single-line or the multi-line editor; opening loads the text, places the widget and
 * turns undo recording off; closing turns recording on again, returns the focus and, on a commit,
 * sends a changed text to the page worker. Both editors offer their keys to the owner first, which
 * closes on Enter or Escape. The text as loaded is kept as the baseline that decides whether there
 * is anything to commit.
 */
#include "editor/inspector/VantTextInputer.h"

#include <QGraphicsView>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "components/VantPropConsts.h"
#include "components/VantTextComponent.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantSelectFrame.h"
#include "editor/inspector/VantPropertyTypes.h"
#include "editor/undo/UndoManager.h"
#include "foundation/core/VantException.h"

namespace {

void SetEditorFont(QWidget* AEditor)
{
    // The family and style come from the style; the size is the editor's own.
    QFont font = AEditor->font();
    font.setPixelSize(14);
    AEditor->setFont(font);
}

} // namespace

// =======================================================================================
// the single-line editor

TEditInputer::TEditInputer(TVantTextInputer* AOwner) : QLineEdit(AOwner), FOwner(AOwner)
{
    setObjectName(QStringLiteral("editStyle"));
    SetEditorFont(this);
}

void TEditInputer::SetText(const QString& AValue)
{
    setText(AValue);
    // With everything selected, the first typed character replaces the old text.
    selectAll();
}

void TEditInputer::keyPressEvent(QKeyEvent* AEvent)
{
    if (!FComposing && FOwner->HandleKey(AEvent, false))
        return;
    QLineEdit::keyPressEvent(AEvent);
}

void TEditInputer::inputMethodEvent(QInputMethodEvent* AEvent)
{
    // Set before the base class handles the event, so that whatever it triggers sees the new
    // state. The event that ends a composition has an empty preedit and clears the flag.
    FComposing = !AEvent->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(AEvent);
}

// =======================================================================================
// the multi-line editor

TMemoInputer::TMemoInputer(TVantTextInputer* AOwner) : TVantMemo(AOwner), FOwner(AOwner)
{
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetEditorFont(this);
    // Listening to textChanged covers typing, pasting and SetText alike.
    connect(this, &QPlainTextEdit::textChanged, this, &TMemoInputer::LimitLength);
}

void TMemoInputer::SetText(const QString& AValue)
{
    setPlainText(AValue);
    moveCursor(QTextCursor::End);
}

void TMemoInputer::LimitLength()
{
    // Removing the surplus below raises textChanged again; the flag stops that nested call.
    if (FLimiting)
        return;
    const QString text = toPlainText();
    if (text.size() <= MaxLength)
        return;
    FLimiting = true;
    QTextCursor cursor = textCursor();
    // The cut is made at the end of the text, wherever the insertion was. With 5130 characters and
    // the cursor at 5125, the last 10 go and the cursor lands at 5120; a cursor at 40 stays there.
    const int position = std::min(cursor.position(), MaxLength);
    cursor.beginEditBlock();
    cursor.setPosition(MaxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    cursor.setPosition(position);
    setTextCursor(cursor);
    FLimiting = false;
}

void TMemoInputer::keyPressEvent(QKeyEvent* AEvent)
{
    if (!FComposing && FOwner->HandleKey(AEvent, true))
        return;
    TVantMemo::keyPressEvent(AEvent);
}

void TMemoInputer::inputMethodEvent(QInputMethodEvent* AEvent)
{
    FComposing = !AEvent->preeditString().isEmpty();
    TVantMemo::inputMethodEvent(AEvent);
}

// =======================================================================================
// the text editor

TVantTextInputer::TVantTextInputer(QObject* AOwner)
{
    // The owner is not made the Qt parent: the widget has no parent until Popup puts it on the
    // page's window.
    FPageWorker = qobject_cast<TVantPageWorker*>(AOwner);
    if (!FPageWorker)
        throw TVantException(QStringLiteral("Invalid params, owner must be TVantPageWorker type."));
    setObjectName(QStringLiteral("TextInputer"));
    setAttribute(Qt::WA_InputMethodEnabled);
    FEdit = new TEditInputer(this);
    FMemo = new TMemoInputer(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FEdit);
    layout->addWidget(FMemo);
    FMemo->hide();
    hide();
}

TVantTextInputer::~TVantTextInputer()
{
    // Qt would drop this connection only in the QObject destructor, when the members its handler
    // uses are already gone.
    disconnect(FMasterWatch);
    // A page worker that is going away takes its recording with it; one that stays gets
    // it back.
    if (isVisible() && FPageWorker && FPageWorker->UndoManager())
        FPageWorker->UndoManager()->SetEnable(true);
}

QWidget* TVantTextInputer::Form() const
{
    QGraphicsView* view = FPageWorker ? FPageWorker->ScrollArea() : nullptr;
    return view ? view->window() : nullptr;
}

void TVantTextInputer::SetMaster(TVantComponent* AValue)
{
    // Without this the former component's destruction would still close the editor on the new one.
    disconnect(FMasterWatch);
    FMaster = AValue;
    if (AValue) {
        FMasterWatch = connect(AValue, &QObject::destroyed, this, [this] {
            FMaster = nullptr;
            // Nothing to commit without the component.
            Close(1);
        });
    }
    ChooseEditor();
}

void TVantTextInputer::ChooseEditor()
{
    // No component, or one that is not a text component, gives the single-line editor.
    auto* text = qobject_cast<TVantTextComponent*>(FMaster.data());
    FIsMultiLine = text && text->IsMultiLineText();
    FEdit->setVisible(!FIsMultiLine);
    FMemo->setVisible(FIsMultiLine);
}

ITextInputer* TVantTextInputer::CurrentInputer() const
{
    if (FIsMultiLine)
        return FMemo;
    return FEdit;
}

QWidget* TVantTextInputer::CurrentEditor() const
{
    if (FIsMultiLine)
        return FMemo;
    return FEdit;
}

QString TVantTextInputer::Text() const
{
    return CurrentInputer()->GetText();
}

void TVantTextInputer::SetText(const QString& AValue)
{
    // Close compares against this value. The editor is chosen again because the component may have
    // become multi-line since SetMaster.
    FOldText = AValue;
    ChooseEditor();
    CurrentInputer()->SetText(AValue);
}

void TVantTextInputer::Popup(float AX, float AY)
{
    auto* text = qobject_cast<TVantTextComponent*>(FMaster.data());
    TVantComponent* container = IsInvisualInteractiveCom(FMaster.data()) ? FMaster.data() : nullptr;
    QWidget* form = Form();
    if ((!text && !container) || !form)
        return;
    // The geometry below is in the window's coordinates, so the parent must be set first.
    // setParent() also hides the widget, which show() makes good.
    if (parentWidget() != form)
        setParent(form);
    raise();
    // Must come before the height is worked out, since it settles FIsMultiLine.
    SetText(text ? text->Text() : container->Caption());

    const int clientWidth = form->width();
    const int clientHeight = form->height();
    // In a 1200 by 900 window a multi-line editor is 500 by 300. A point at (900, 700) is then
    // pulled back to (700, 600), so that the editor ends at the window's edges. A window narrower
    // than 500 is filled from x = 0.
    const int width = clientWidth < 500 ? clientWidth : 500;
    const int height = FIsMultiLine ? form->height() / 3 : FEdit->sizeHint().height();
    // The scene point on the window.
    QGraphicsView* view = FPageWorker->ScrollArea();
    QPoint at = view->viewport()->mapTo(form, view->mapFromScene(QPointF(AX, AY)));
    int x = std::max(0, at.x());
    int y = std::max(0, at.y());
    x = std::min(x, clientWidth - width);
    y = std::min(y, clientHeight - height);
    setGeometry(x, y, width, height);
    show();
    CurrentInputer()->SetFocus();
    CurrentInputer()->SelectAll();
    if (OnTextInputerVisibleChange)
        OnTextInputerVisibleChange(this, true, -1);
    if (FPageWorker->UndoManager())
        FPageWorker->UndoManager()->SetEnable(false);
    QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

void TVantTextInputer::Close(int ACloseResult)
{
    // Focus changes and the input method can lead back here while closing; the nested call returns
    // at once.
    if (FClosing)
        return;
    FClosing = true;
    const auto closed = qScopeGuard([this] { FClosing = false; });
    // A composition still under way is taken into the text when committing and dropped
    // when cancelling.
    if (ACloseResult == 1)
        QGuiApplication::inputMethod()->commit();
    else
        QGuiApplication::inputMethod()->reset();
    // Recording must be on again before the commit below, or the change would not be undoable.
    if (FPageWorker->UndoManager())
        FPageWorker->UndoManager()->SetEnable(true);
    // Read before hide() changes it; an editor that was not open moves no focus.
    const bool wasOpen = isVisible();
    // The keys go back to the page before the editor hides, so that the focus does not
    // wander to the next control of the window.
    if (wasOpen && isAncestorOf(QApplication::focusWidget()) && FPageWorker->ScrollArea()) {
        FPageWorker->ScrollArea()->setFocus(Qt::OtherFocusReason);
        if (FPageWorker->SelFrame() && FPageWorker->SelFrame()->isVisible())
            FPageWorker->SelFrame()->setFocus(Qt::OtherFocusReason);
    }
    if (wasOpen)
        hide();
    if (ACloseResult == 1 && FMaster && Text() != FOldText) {
        TVantComponent* com = FMaster;
        const QString propName = qobject_cast<TVantTextComponent*>(com) ? VantProps::Text : VantProps::Caption;
        const QString value = Text();
        // Moving the baseline first means a second Close(1) finds no difference and does not
        // commit twice.
        FOldText = value;
        FPageWorker->DelayDisplayLinkDragBtn();
        FPageWorker->InspectorValueToProperty({com}, FindPropInfo(com, propName), value, nullptr, nullptr, false);
        FPageWorker->DispatchPropertiesChange({propName});
        if (OnTextInputerVisibleChange)
            OnTextInputerVisibleChange(this, false, ACloseResult);
    }
}

void TVantTextInputer::SetSelfFocus()
{
    CurrentInputer()->SetFocus();
}

void TVantTextInputer::Clear()
{
    // Neither hides the editor nor turns recording on again; that remains Close's work, which then
    // has no component to commit to.
    disconnect(FMasterWatch);
    FMaster = nullptr;
}

bool TVantTextInputer::HandleKey(QKeyEvent* AEvent, bool AIsMultiLine)
{
    const int key = AEvent->key();
    // Key_Return is the main key, Key_Enter the keypad's. In the memo both are left to the editor,
    // so a multi-line text is not committed from here.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !AIsMultiLine) {
        Close(1);
        return true;
    }
    if (key == Qt::Key_Escape) {
        Close(2);
        return true;
    }
    return false;
}
