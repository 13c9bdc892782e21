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
//   quit           -> "bye"

#include <QKeyEvent>
#include <QLabel>
#include <QKeySequence>
#include <QtGlobal>
#include <memory>
#include <unistd.h>

#include "app/Applications.h"
#include "app/window/FormMain.h"
#include "app/FrameStartup.h"
#include "app/VantApplication.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "controls/ToolkitHooks.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "player/InteractionPlayer.h"
#include "probe_common/ProbeLoop.h"
#include "project/VantFactory.h"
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

bool RunCommand(const QString& ACommand, const QString& AArg)
{
    if (ACommand == QLatin1String("advance")) {
        TVantClock::Advance(AArg.toLongLong());
        Reply(QStringLiteral("advanced ") + AArg);
    } else if (ACommand == QLatin1String("count")) {
        auto* form = qobject_cast<TFrm_Main*>(GetApplicationMainForm());
        TVantPageWorker* worker = form ? form->PageWorker() : nullptr;
        if (!worker || !worker->CurrentPage() || !worker->RootGroup()) {
            Reply(QStringLiteral("none"));
            return true;
        }
        QList<TVantComponent*> list;
        worker->RootGroup()->GetAllChildComs(list);
        Reply(QString::number(list.size()));
    } else if (ACommand == QLatin1String("status")) {
        auto* form = qobject_cast<TFrm_Main*>(GetApplicationMainForm());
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
