// A small program the instance tests start several times: it runs the instance coordinator
// and carries out one command per line read from its standard input.
//
// Replies are lines starting with "= "; things that happen on their own (a listener
// called, a request received from another instance) are lines starting with "! ".
// The first line is "= ready <process id>".

#include <QApplication>
#include <QDateTime>
#include <QWidget>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

#include "app/instance/CleanTemp.h"
#include "assets/VantComAssets.h"
#include "foundation/bus/MessageCenter.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/instances/ProcessTools.h"
#include "foundation/core/SysUtils.h"
#include "probe_common/ProbeLoop.h"

namespace {

using probeio::Event;
using probeio::Reply;

// The explicit QString picks the probeio overload. A bare "1" would convert to bool sooner than to
// QString, and this function would call itself without end.
void Reply(bool value)
{
    Reply(QString::fromLatin1(value ? "1" : "0"));
}
// Callers cast their counts to qint64, because a plain int converts equally well to bool and to
// qint64 and the call would be ambiguous.
void Reply(qint64 value)
{
    Reply(QString::number(value));
}

// Turns the user service's callback into an event line, so a test can tell it from the reply to a
// command.
class TUserListener : public IUserInfoChange {
public:
    void DoUserInfoChanged() override { Event(QStringLiteral("userchanged")); }
};

// Reads no assets; it only reports which kind was asked to build. After "builder 3", a rebuild of
// that kind prints "build 3".
class TAssetBuilder : public IAssetLibChange {
public:
    explicit TAssetBuilder(int kind) : FKind(kind) {}
    void BuildAssets() override { Event(QStringLiteral("build %1").arg(FKind)); }

private:
    int FKind;
};

// A real component library group, registered as the builder of its kind: another
// instance's change reads its libraries again.
class TAssetGroupBuilder : public IAssetLibChange {
public:
    TVantComAssetLibGroup Group;
    void BuildAssets() override
    {
        // The event comes after the rebuild, so a test that has seen it can send "assetlibs" and
        // get the libraries as just read.
        Group.BuildAssets();
        Event(QStringLiteral("build 2"));
    }
};

// Keeps its state from one command to the next. The services are handed plain pointers to the
// listener, the builders and the main form, so this object owns them and has to outlive the
// command loop in which they are called.
class TProbe {
public:
    // One command; false when it is not one of this probe's.
    bool Run(const QString& command, const QString& arg)
    {
        TMultiInstanceManager* m = GetMultiInstanceManager();

        if (command == QLatin1String("pid")) {
            Reply(TProcessTools::CurrentHandle());
        } else if (command == QLatin1String("inc")) {
            m->ProcessService()->IncrementCount();
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("dec")) {
            m->ProcessService()->DecrementCount();
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("count")) {
            Reply(qint64(m->ProcessService()->GetProcessCount()));
        } else if (command == QLatin1String("cleantemp")) {
            Reply(m->ProcessService()->IsNeedCleanTemp());
        } else if (command == QLatin1String("cleanafter")) {
            // "cleanafter <days> <folder>": the end-of-program cleaning as if <days> had passed.
            const qsizetype split = arg.indexOf(QLatin1Char(' '));
            // Only the first space splits, so the folder may contain spaces itself: "3 /tmp/a b"
            // gives a time three days ahead and the folder "/tmp/a b".
            const QDateTime now = QDateTime::currentDateTime().addDays(arg.left(split).toInt());
            Reply(CleanTempIfLastInstance(arg.mid(split + 1), now));
        } else if (command == QLatin1String("check")) {
            m->CheckService();
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("mainform")) {
            // The widget is never shown here; it only serves as the registered main form. It stays
            // owned by the probe, which is why main() clears the registration before the probe is
            // destroyed.
            FMainForm = std::make_unique<QWidget>();
            SetApplicationMainForm(FMainForm.get());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("opened")) {
            Reply(m->ProjectService()->IsProjectOpened(arg));
        } else if (command == QLatin1String("open")) {
            m->ProjectService()->SetOpenProject(arg);
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("close")) {
            m->ProjectService()->SetCloseProject(arg);
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("bring")) {
            m->ProjectService()->OpenProjectByExternalInstance(arg);
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("port")) {
            Reply(qint64(m->WebService()->GetAvailablePort()));
        } else if (command == QLatin1String("use")) {
            m->WebService()->SetUsePort(arg.toInt());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("release")) {
            m->WebService()->ReleaseProt(arg.toInt());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("login")) {
            // Goes through the message center instead of calling the user service, so the test
            // covers the message route too. Any argument but "1" sends false.
            GetMessageCenter()->SendMessage(QStringLiteral("msgMultiInstanceUserLoginState"),
                                            arg == QLatin1String("1"));
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("haslogin")) {
            Reply(m->UserService()->HasLogin());
        } else if (command == QLatin1String("listen")) {
            m->UserService()->RegisterUserNotification(&FUserListener);
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("builder")) {
            const int kind = arg.toInt();
            // The map keeps one builder per kind alive, since the service receives only its
            // address. An argument that is no number becomes kind 0.
            FBuilders[kind] = std::make_unique<TAssetBuilder>(kind);
            m->AssetService()->RegisterAssetBuilder(static_cast<TLibType>(kind), FBuilders[kind].get());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("changed")) {
            GetMessageCenter()->SendMessage(QStringLiteral("msgMultiInstanceAssetLibChange"), arg.toInt());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("enable")) {
            m->SetEnable(arg == QLatin1String("1"));
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("hold")) {
            // Takes the coordinator's lock the way another instance would and keeps it.
            FHeldLock = std::make_unique<TFileMutex>(GetSharedStateLockFileName());
            // Waits up to five seconds and answers "1" or "0". The mutex object is kept as a
            // member so that the lock outlasts this command.
            Reply(FHeldLock->Acquire(5000));
        } else if (command == QLatin1String("unhold")) {
            // Nothing releases the lock explicitly; destroying the mutex object is what ends the
            // hold.
            FHeldLock.reset();
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("assetgroup")) {
            FAssetGroup = std::make_unique<TAssetGroupBuilder>();
            // The platforms are set before the group is registered, so a build called through the
            // service already finds them.
            FAssetGroup->Group.SetPlatforms({MtMobile, MtPad, MtDesktop, MtWeb, MtBlank});
            m->AssetService()->RegisterAssetBuilder(LtCustomCom, FAssetGroup.get());
            Reply(QStringLiteral("ok"));
        } else if (command == QLatin1String("assetlib")) {
            // This command, "assetlibs" and "assetuse" work on the group made by "assetgroup",
            // which therefore has to be sent first.
            TVantAssetLib* lib = FAssetGroup->Group.CreateNewLib(arg);
            Reply(lib ? lib->Title() : QStringLiteral("nil"));
        } else if (command == QLatin1String("assetlibs")) {
            QStringList titles;
            for (int i = 0; i < FAssetGroup->Group.LibCount(); ++i)
                titles.append(FAssetGroup->Group.Lib(i)->Title());
            Reply(titles.join(QLatin1Char(',')));
        } else if (command == QLatin1String("assetuse")) {
            // "<library> <count>": that many new assets, each used once.
            const QStringList parts = arg.split(QLatin1Char(' '));
            TVantAssetLib* lib = FAssetGroup->Group.Find(parts.value(0));
            FAssetGroup->Group.SetCurrentLib(lib);
            int used = 0;
            // An unknown library or a missing count makes no pass, and the reply is "0". For "Lib
            // 3" the loop runs with i from 0 to 2 and answers "3" if each asset was added.
            for (int i = 0; lib && i < parts.value(1).toInt(); ++i) {
                TVantAssetEntry entry;
                entry.Source = QStringLiteral("<ComponentLib><control/></ComponentLib>");
                entry.Thumb = QImage(8, 8, QImage::Format_ARGB32);
                // Only assets really added are used and counted, so the reply can be lower than
                // the count asked for.
                if (TVantAsset* asset = lib->AddAsset(entry)) {
                    asset->TakeAssetData();
                    ++used;
                }
            }
            Reply(qint64(used));
        } else if (command == QLatin1String("sendpath")) {
            const qsizetype split = arg.indexOf(QLatin1Char(' '));
            // The part before the first space is the target process and the rest is the path,
            // spaces included: "1234 /tmp/a b" sends "/tmp/a b" to process 1234.
            Reply(TProcessTools::SendOpenPath(arg.left(split).toLongLong(), arg.mid(split + 1)));
        } else {
            return false;
        }
        return true;
    }

private:
    TUserListener FUserListener;
    std::map<int, std::unique_ptr<TAssetBuilder>> FBuilders;
    std::unique_ptr<TAssetGroupBuilder> FAssetGroup;
    std::unique_ptr<QWidget> FMainForm;
    // Declared last, so it is destroyed first when the probe ends, ahead of the form and the
    // builders.
    std::unique_ptr<TFileMutex> FHeldLock;
};

} // namespace

int main(int argc, char** argv)
{
    // The application object comes before the probe, so it is also destroyed after it; the probe
    // may own a QWidget, which needs a living QApplication.
    QApplication app(argc, argv);
    TProbe probe;

    TMultiInstanceManager* manager = GetMultiInstanceManager();
    // Both handlers are set before the "ready" line goes out, so a test that waits for that line
    // can have another instance send a request at once and still see its event. Without a message
    // server the probe runs on and just prints no such events.
    if (TInstanceMessageServer* server = manager->MessageServer()) {
        server->OnRestoreWindow = [] { Event(QStringLiteral("restored")); };
        server->OnOpenPath = [](const QString& path) { Event(QStringLiteral("path ") + path); };
    }
    Reply(QStringLiteral("ready ") + QString::number(TProcessTools::CurrentHandle()));

    // The lambda holds the probe by reference, which is valid because the probe lives until main()
    // returns, after the loop has ended.
    const int code = probeio::RunCommandLoop(
        app, [&probe](const QString& ACommand, const QString& AArg) { return probe.Run(ACommand, AArg); });
    // The main form goes before the coordinator, as in the program.
    SetApplicationMainForm(nullptr);
    return code;
}
