// The main window's input beyond the hub's routing: the open memo (Escape closes it, the
// window's own keys wait for it), the mouse's steps around the widgets' handling (the text
// editor over the page, the custom cursor, the page tree following the open page, the snap
// lines), minimising and restoring, the selection frame's focus, the copies edit and the
// two view actions.
#include <QApplication>
#include <QChildEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>

#include "app/ModalMemo.h"
#include "app/window/FormMain.h"
#include "components/VantGroup.h"
#include "controls/AcrossAction.h"
#include "controls/CustomCursor.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/edits/NumberEdits.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantSelectFrame.h"
#include "foundation/appstate/AppStatus.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "render/webpreview/LocalWebServerPresenter.h"

// =======================================================================================
// notification

void TFrm_Main::childEvent(QChildEvent* AEvent)
{
    TVantForm::childEvent(AEvent);
    // A child is complete once it is polished (before it shows first); one that goes may be
    // half destroyed already, so only its address is looked at.
    if (AEvent->type() == QEvent::ChildPolished)
        Notification(AEvent->child(), true);
    else if (AEvent->type() == QEvent::ChildRemoved)
        Notification(AEvent->child(), false);
}

bool TFrm_Main::event(QEvent* AEvent)
{
    const bool result = TVantForm::event(AEvent);
    // The modal window over this one went: the rules that waited for it run now. The window
    // need not become active again (another program may have the focus by then).
    if (AEvent->type() == QEvent::WindowUnblocked && GetAppStatusManager()->AppStatus() != asQuitApp &&
        !IsActionListSuspended())
        ActionListUpdate();
    return result;
}

void TFrm_Main::Notification(QObject* AComponent, bool AInserted)
{
    if (!AComponent)
        return;
    if (AInserted) {
        // A dialog that comes up over the window needs no note: the action list waits while
        // any other modal window is active (IsActionListSuspended).
        if (auto* memo = qobject_cast<TModalMemo*>(AComponent))
            FModelMemo = memo;
        return;
    }
    if (AComponent == FModelMemo.data())
        FModelMemo.clear();
    if (AComponent == static_cast<QObject*>(FLocalWebPresenter.data()))
        FLocalWebPresenter.clear();
}

bool TFrm_Main::IsActionListSuspended() const
{
    // Another modal window is active: the rules would read a state the dialog is changing.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this;
}

int TFrm_Main::PopupFormCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Popup)
            ++count;
    return count;
}

// =======================================================================================
// keys

bool TFrm_Main::DoMemoKey(QKeyEvent* AEvent)
{
    if (!FModelMemo || !FModelMemo->isVisible())
        return false;
    // Escape closes the memo as its cancel button does; full screen stays.
    if (AEvent->key() == Qt::Key_Escape && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        FModelMemo->HideMemo();
        return true;
    }
    return false;
}

void TFrm_Main::ActRestoreWorkerExecute()
{
    if (FPageWorker && FPageWorker->CurrentPage())
        ZoomByAction(&TVantPageWorker::ZoomNone);
}

void TFrm_Main::ActSetSearchEditFocusExecute()
{
    if (QuickComboEdit_Search && QuickComboEdit_Search->isVisible())
        QuickComboEdit_Search->setFocus(Qt::ShortcutFocusReason);
}

// =======================================================================================
// the copies edit

namespace {

// A click on the copies edit selects its text (the press has placed the cursor by then).
class TCopiesClickFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
            if (auto* edit = qobject_cast<QLineEdit*>(AWatched))
                edit->selectAll();
        return false;
    }
};

} // namespace

void TFrm_Main::InitCopiesEdit()
{
    if (!Edt_SearchCopiesCount)
        return;
    Edt_SearchCopiesCount->installEventFilter(new TCopiesClickFilter(Edt_SearchCopiesCount));
    // Enter (after the number is committed) creates the search box's first match and
    // empties the box.
    connect(Edt_SearchCopiesCount, &QLineEdit::returnPressed, this, [this] {
        // An emptied box has no match left, whatever list it showed last.
        if (!QuickComboEdit_Search || QuickComboEdit_Search->text().isEmpty())
            return;
        QuickComboEdit_Search->DispatchSelected(0);
        QuickComboEdit_Search->clear();
        QuickComboEdit_Search->CloseDropDown(true);
    });
}

// =======================================================================================
// the mouse

void TFrm_Main::WindowMouseDownBefore(const QPointF& APoint, bool ADouble)
{
    // A press anywhere but on the open text editor over the page closes it (keeping the
    // text); a double click and the drawing of a graffiti leave it.
    if (!FPageWorker || ADouble || FPageWorker->CurrentEditGraffiti() || !FPageWorker->IsTextInputerVisible())
        return;
    const QPoint viewportPoint = FScrollArea->viewport()->mapFrom(this, APoint.toPoint());
    const QPointF scene = FScrollArea->mapToScene(viewportPoint);
    FPageWorker->HideTextInputerWithPoint(float(scene.x()), float(scene.y()));
}

void TFrm_Main::WindowMouseDownAfter(const QPointF& AGlobal)
{
    // The custom cursor's picture stands in for the system cursor while it shows.
    if (!TCustomCursor::IsShown())
        return;
    if (!FSystemCursorHidden) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        FSystemCursorHidden = true;
    }
    TCustomCursor::Show(AGlobal.x(), AGlobal.y());
}

void TFrm_Main::WindowMouseMoveAfter(const QPointF& APoint, const QPointF& AGlobal)
{
    if (!TCustomCursor::IsShown()) {
        // The picture went: the system cursor comes back.
        if (FSystemCursorHidden) {
            QGuiApplication::restoreOverrideCursor();
            FSystemCursorHidden = false;
        }
        return;
    }
    if (APoint.x() == -1 || APoint.y() == -1)
        return;
    if (FPageWorker && FPageWorker->IsDragging())
        TCustomCursor::Show(AGlobal.x(), AGlobal.y());
}

void TFrm_Main::WindowMouseUpAfter(const QPointF& APoint)
{
    if (FSystemCursorHidden && !TCustomCursor::IsShown()) {
        QGuiApplication::restoreOverrideCursor();
        FSystemCursorHidden = false;
    }
    if (!FPageWorker || !FPageWorkContainer)
        return;
    // A release in the work area with nothing selected brings the open page's row of the
    // page tree into view (not while a link drag decides where the tree goes).
    const QPoint inContainer = FPageWorkContainer->mapFrom(this, APoint.toPoint());
    TVantGroup* group = FPageWorker->ActiveGroup();
    if (FPageWorkContainer->rect().contains(inContainer) && FPageWorker->CurrentPage() &&
        FCurrentPageNodeEnsureInViewAllowed && group && group->SelItems().isEmpty())
        if (IProjectDisplay* display = ProjectDisplay())
            display->EnsurePageVisualArea(FPageWorker->CurrentPage());
    if (GetAppStatusManager()->AppStatus() == asNormal)
        FPageWorker->HideSnapAlignlines();
}

// =======================================================================================
// the window

void TFrm_Main::WindowStateChanged(Qt::WindowStates AOldState)
{
    const Qt::WindowStates now = windowState();
    if (now & Qt::WindowMinimized) {
        // The state it left, kept once per minimising.
        if (!(AOldState & Qt::WindowMinimized))
            FOldWindowState = AOldState;
        return;
    }
    // Back from the task bar: a window that was maximised is maximised again (a window
    // manager may hand it back in its normal size).
    if ((AOldState & Qt::WindowMinimized) && (FOldWindowState & Qt::WindowMaximized) &&
        !(now & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(FOldWindowState & ~Qt::WindowMinimized);
}

// =======================================================================================
// the selection frame's focus

void TFrm_Main::BindSelFrameFocus(TVantPageWorker* AWorker)
{
    if (!AWorker || !AWorker->SelFrame() || !AWorker->scene())
        return;
    TVantSelectFrame* frame = AWorker->SelFrame();
    // The frame's focus is the scene's: it has it only while the editor pane has the focus.
    // The frame taking the focus of a scene whose view has none (the inspector's edits
    // move the selection while the user types) switches nothing on; a frame hidden with
    // the selection leaves the keys as they are (nothing is selected to act on).
    connect(AWorker->scene(), &QGraphicsScene::focusItemChanged, this,
            [this, frame](QGraphicsItem* ANew, QGraphicsItem* AOld, Qt::FocusReason AReason) {
                if (!FPageWorker || FPageWorker->SelFrame() != frame)
                    return;
                // A menu opening over the page takes the keyboard for a moment only: the
                // keys stay (and stay written beside the menu's commands).
                if (AReason == Qt::PopupFocusReason && !ANew)
                    return;
                if (ANew == frame && AOld != frame && FScrollArea && FScrollArea->hasFocus())
                    ActiveComActionShortCuts();
                else if (AOld == frame && ANew != frame && frame->isVisible())
                    SelFrameExit();
            });
}

void TFrm_Main::SelFrameExit()
{
    // The page tree works on pages: the mouse over it keeps the selection's keys for the
    // page the user looks at.
    const QPoint global = FHasMousePos ? FLastMouseGlobal.toPoint() : QCursor::pos();
    if (Lay_Tree && Lay_Tree->isVisible() && Lay_Tree->rect().contains(Lay_Tree->mapFromGlobal(global)))
        return;
    DeactiveSelectedComActionShortCuts();
}
