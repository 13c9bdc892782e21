// The program itself for the tests of the real program that must reach inside it: the same
// application object, services and start-up as vantplex (a project path as its argument),
// with what the test asks for in its environment:
//   VANTPLEX_PROBE_FAKE_CLOCK=1     the foundation clock is a fake one from the start; only
//                                   the "advance" command moves it on
//   VANTPLEX_PROBE_FAULT_KEY=<key>  a key handler that raises TVantException("Planted fault
//                                   on <key>") whenever that key (a Qt key name: "F12",
//                                   "Del") is pressed anywhere in the program
//
// Commands (replies are lines starting with "= "):
//   advance <ms>   moves the fake clock on, firing the timers due on the way -> "advanced <ms>"
//   count          the number of components on the open page -> "<n>", or "none"
//   status         the status line under the work area -> its text, or "none"
//   where button <objectName>   the screen point at the middle of the window's visible button
//                               of that name -> "<x> <y>", or "none"
//   where tag <text>            the middle of the icon tag box of that title
//   where icon <row>            the middle of that row of the icon list
//   within <objectName>         the middle of the visible widget of that name in any window,
//                               from its window's top-left corner -> "<x> <y>" (for
//                               xdotool's "mousemove --window"), or "none"
//   onscreen <objectName>       the same middle as a screen point -> "<x> <y>", or "none"
//                               (for what shows in a window of its own: a popup)
//   inside <objectName> <class>  the middle of the first widget of that class (or a class
//                               derived from it) in the visible widget of that name whose
//                               middle shows (not scrolled away), from its window's top-left
//                               corner, as "within" answers it
//   where com <id>              the middle of the component of that id on the page shown
//                               (in the editor or the preview)
//   where caption <text>        the middle of the first component named so (its caption) on
//                               the page shown, master instances' parts included
//   preview        whether the full-window preview runs -> "yes" or "no"
//   page           the title of the page shown (in the editor or the preview) -> "<title>", or "none"
//   shown <id>     whether the component of that id is drawn on the page shown: visible
//                  with all its groups and not faded out -> "yes" or "no", or "none"
//   typed          the focused text box (a line edit, spin box or multi-line box) -> "<its parent's
//                  objectName>/<its objectName>|<its text>" (a name empty where there is
//                  none), line breaks written as "\n" and "\r" and backslashes as "\\", or
//                  "none" when no text box has the focus
//   tags           the titles of the icon tag boxes shown, in order -> "<title>,<title>,..."
//   icon <row>     the id of the icon in that row of the icon list -> "<id>", or "none"
//   beat start     starts timing the event loop on the real clock: a timer asks for a turn
//                  every 10 ms -> "beating"
//   beat stop      stops it -> "<the longest wait between two turns, ms> <turns>"
//   quit           -> "bye"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QKeySequence>
#include <QtGlobal>
#include <memory>
#include <unistd.h>

#include "app/Applications.h"
#include "app/libraries/VantIconTagPanel.h"
#include "app/window/FormMain.h"
#include "assets/VantIconAsset.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/listitems/ListItemStyles.h"
#include "app/FrameStartup.h"
#include "app/VantApplication.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "controls/ToolkitHooks.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "player/InteractionPlayer.h"
#include "probe_common/ProbeLoop.h"
#include "project/VantFactory.h"
#include "project/VantPageItem.h"
#include "render/ExportBitmapUtil.h"
#include "services/account/AccessController.h"

namespace {

using probeio::Reply;

// Raises once on every press of its key, before any other handler sees it: on the shortcut
// check that comes first (a key of an action's shortcut arrives as nothing else) or else on
// the key press.
class TFaultyKeyHandler : public QObject {
public:
    TFaultyKeyHandler(Qt::Key AKey, const QString& AName) : FKey(AKey), FName(AName) {}

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::ShortcutOverride || AEvent->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(AEvent);
            if (key->key() == FKey && key->timestamp() != FLastPress) {
                FLastPress = key->timestamp();
                throw TVantException(QStringLiteral("Planted fault on ") + FName);
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    Qt::Key FKey;
    QString FName;
    quint64 FLastPress = 0;
};

QString ScreenPoint(const QWidget* AWidget, const QPoint& ALocal)
{
    const QPoint at = AWidget->mapToGlobal(ALocal);
    return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
}

// The middle of a component of the page shown, on the screen.
QString ComScreenPoint(TFrm_Main* AForm, const TVantComponent* ACom)
{
    TVantPageWorkScrollArea* area = AForm->ScrollArea();
    if (!area)
        return QString();
    return ScreenPoint(area->viewport(), area->mapFromScene(ACom->LocalToAbsolute(ACom->LocalRect().center())));
}

// Where a person finds a thing of the window on the screen (see the commands above).
QString WhereIs(TFrm_Main* AForm, const QString& AWhat, const QString& AName)
{
    if (AWhat == QLatin1String("button")) {
        for (QWidget* widget : AForm->findChildren<QWidget*>(AName))
            if (widget->isVisible())
                return ScreenPoint(widget, widget->rect().center());
    } else if (AWhat == QLatin1String("tag")) {
        if (TVantIconTagPanel* panel = AForm->IconTagPanel())
            for (TVantIconTag* tag : panel->Tags())
                if (tag->isVisible() && tag->Text() == AName)
                    return ScreenPoint(tag, tag->rect().center());
    } else if (AWhat == QLatin1String("com")) {
        TVantPageWorker* worker = AForm->PageWorker();
        TVantComponent* com = worker && worker->RootGroup() ? worker->RootGroup()->GetComByID(AName, true) : nullptr;
        if (com)
            return ComScreenPoint(AForm, com);
    } else if (AWhat == QLatin1String("caption")) {
        TVantPageWorker* worker = AForm->PageWorker();
        QList<TVantComponent*> coms;
        if (worker && worker->RootGroup())
            worker->RootGroup()->GetAllChildComs(coms);
        for (TVantComponent* com : std::as_const(coms))
            if (com->Caption() == AName && com->isVisible())
                return ComScreenPoint(AForm, com);
    } else if (AWhat == QLatin1String("icon")) {
        TUXListBox* list = AForm->LibList(LtIcon);
        if (QListWidgetItem* item = list ? list->item(AName.toInt()) : nullptr)
            return ScreenPoint(list->viewport(), list->visualItemRect(item).center());
    }
    return QString();
}

// The focused text box and its text, for "typed".
QString TypedText()
{
    QWidget* focus = QApplication::focusWidget();
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        text = edit->text();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(focus))
        text = memo->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        text = rich->toPlainText();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        text = spin->text();
    else
        return QStringLiteral("none");
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    const QString parent = focus->parentWidget() ? focus->parentWidget()->objectName() : QString();
    return parent + QLatin1Char('/') + focus->objectName() + QLatin1Char('|') + text;
}

// Times the turns of the event loop: the longest wait between two of them.
class TEventLoopBeat : public QObject {
public:
    TEventLoopBeat()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            const qint64 now = FClock.nsecsElapsed();
            FLongest = qMax(FLongest, now - FLast);
            FLast = now;
            ++FTurns;
        });
    }
    void Start()
    {
        FLongest = 0;
        FTurns = 0;
        FClock.start();
        FLast = 0;
        FTimer.start();
    }
    QString Stop()
    {
        FTimer.stop();
        const qint64 now = FClock.nsecsElapsed();
        FLongest = qMax(FLongest, now - FLast);
        return QStringLiteral("%1 %2").arg(double(FLongest) / 1e6, 0, 'f', 1).arg(FTurns);
    }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLongest = 0;
    int FTurns = 0;
};

bool RunCommand(const QString& ACommand, const QString& AArg)
{
    auto* form = qobject_cast<TFrm_Main*>(GetApplicationMainForm());
    if (ACommand == QLatin1String("where")) {
        const QString what = AArg.section(QLatin1Char(' '), 0, 0);
        const QString name = AArg.section(QLatin1Char(' '), 1);
        const QString point = form ? WhereIs(form, what, name) : QString();
        Reply(point.isEmpty() ? QStringLiteral("none") : point);
        return true;
    }
    if (ACommand == QLatin1String("within")) {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == AArg && widget->isVisible()) {
                const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
                Reply(QStringLiteral("%1 %2").arg(at.x()).arg(at.y()));
                return true;
            }
        Reply(QStringLiteral("none"));
        return true;
    }
    if (ACommand == QLatin1String("onscreen")) {
        // As "within", on the screen: for what shows in a window of its own (a popup).
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == AArg && widget->isVisible()) {
                Reply(ScreenPoint(widget, widget->rect().center()));
                return true;
            }
        Reply(QStringLiteral("none"));
        return true;
    }
    if (ACommand == QLatin1String("inside")) {
        const QString name = AArg.section(QLatin1Char(' '), 0, 0);
        const QByteArray className = AArg.section(QLatin1Char(' '), 1).toLatin1();
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() != name || !widget->isVisible())
                continue;
            for (QWidget* child : widget->findChildren<QWidget*>())
                if (child->isVisible() && child->inherits(className.constData()) &&
                    child->visibleRegion().contains(child->rect().center())) {
                    const QPoint at = child->mapTo(child->window(), child->rect().center());
                    Reply(QStringLiteral("%1 %2").arg(at.x()).arg(at.y()));
                    return true;
                }
        }
        Reply(QStringLiteral("none"));
        return true;
    }
    if (ACommand == QLatin1String("typed")) {
        Reply(TypedText());
        return true;
    }
    if (ACommand == QLatin1String("tags")) {
        QStringList titles;
        if (TVantIconTagPanel* panel = form ? form->IconTagPanel() : nullptr)
            for (TVantIconTag* tag : panel->Tags())
                if (tag->isVisible())
                    titles << tag->Text();
        Reply(titles.join(QLatin1Char(',')));
        return true;
    }
    if (ACommand == QLatin1String("icon")) {
        TUXListBox* list = form ? form->LibList(LtIcon) : nullptr;
        QListWidgetItem* item = list ? list->item(AArg.toInt()) : nullptr;
        const TVantIconAsset* icon = item ? ListItemData<TVantIconAsset>(item) : nullptr;
        Reply(icon ? icon->ID : QStringLiteral("none"));
        return true;
    }
    if (ACommand == QLatin1String("beat")) {
        static TEventLoopBeat beat;
        if (AArg == QLatin1String("start")) {
            beat.Start();
            Reply(QStringLiteral("beating"));
        } else {
            Reply(beat.Stop());
        }
        return true;
    }
    if (ACommand == QLatin1String("advance")) {
        TVantClock::Advance(AArg.toLongLong());
        Reply(QStringLiteral("advanced ") + AArg);
    } else if (ACommand == QLatin1String("count")) {
        TVantPageWorker* worker = form ? form->PageWorker() : nullptr;
        if (!worker || !worker->CurrentPage() || !worker->RootGroup()) {
            Reply(QStringLiteral("none"));
            return true;
        }
        QList<TVantComponent*> list;
        worker->RootGroup()->GetAllChildComs(list);
        Reply(QString::number(list.size()));
    } else if (ACommand == QLatin1String("preview")) {
        Reply(form && form->PreviewController() ? QStringLiteral("yes") : QStringLiteral("no"));
    } else if (ACommand == QLatin1String("page")) {
        TVantPageWorker* worker = form ? form->PageWorker() : nullptr;
        auto* page = worker ? dynamic_cast<TVantPage*>(worker->CurrentPage()) : nullptr;
        Reply(page ? page->GetTitle() : QStringLiteral("none"));
    } else if (ACommand == QLatin1String("shown")) {
        TVantPageWorker* worker = form ? form->PageWorker() : nullptr;
        TVantComponent* com = worker && worker->RootGroup() ? worker->RootGroup()->GetComByID(AArg, true) : nullptr;
        if (!com) {
            Reply(QStringLiteral("none"));
            return true;
        }
        Reply(com->isVisible() && com->AbsoluteOpacity() > 0.5 ? QStringLiteral("yes") : QStringLiteral("no"));
    } else if (ACommand == QLatin1String("status")) {
        Reply(form && form->StatusLabel() ? form->StatusLabel()->text() : QStringLiteral("none"));
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (qEnvironmentVariableIntValue("VANTPLEX_PROBE_FAKE_CLOCK") == 1)
        TVantClock::UseFakeClock(0);
    TVantApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantplex"));
    SetIconLibPath(QStringLiteral(VANTPLEX_PROBE_ICON_LIBS));
    InstallToolkitHooks();
    InstallProjectServices();
    InstallInteractionPlayer();
    InstallSnapshotRoutines();
    InstallAccountControllers();

    std::unique_ptr<TFaultyKeyHandler> fault;
    const QString faultKey = qEnvironmentVariable("VANTPLEX_PROBE_FAULT_KEY");
    if (!faultKey.isEmpty()) {
        const QKeySequence sequence = QKeySequence::fromString(faultKey);
        if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
            probeio::Emit(QStringLiteral("no key is named ") + faultKey);
            return 2;
        }
        fault = std::make_unique<TFaultyKeyHandler>(sequence[0].key(), faultKey);
        app.installEventFilter(fault.get());
    }
    const std::unique_ptr<QObject> reader = probeio::InstallCommandReader(RunCommand);
    Reply(QStringLiteral("ready %1").arg(::getpid()));
    const int code = ApplicationStart();
    FreeAccountControllers();
    return code;
}
