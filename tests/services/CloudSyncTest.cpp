// The close flow of cloud sync, the sync records and the sync badge.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "foundation/platform/AppUtils.h"
#include "services/cloud/CloudManager.h"
#include "services/cloud/CloudTypes.h"
#include "support/TestEnv.h"

namespace {

// ---------------------------------------------------------------- close flow

// Which continuation ran, with what.
struct TCloseCalls {
    // Grows by one name for each continuation that runs, so a repeated or unwanted call shows up
    // in a comparison.
    QStringList Names;
    TVantProjectParams Params;
    bool SaveFlag = false;
    QObject* Sender = nullptr;
    QString File;
};

// Sets only the continuation named by AWhich; an unknown name sets nothing. The lambdas hold
// ACalls by reference, so it must still exist whenever the flow is executed.
void SetEveryCloseProc(TCloseFlowWithSyncManager& AFlow, TCloseCalls& ACalls, const QString& AWhich)
{
    if (AWhich == QLatin1String("create"))
        AFlow.SetCloseCreateProc([&ACalls](const TVantProjectParams& AParams, bool ASave) {
            ACalls.Names << QStringLiteral("create");
            ACalls.Params = AParams;
            ACalls.SaveFlag = ASave;
        });
    else if (AWhich == QLatin1String("normal"))
        AFlow.SetCloseNormalProc([&ACalls](QObject* ASender) {
            ACalls.Names << QStringLiteral("normal");
            ACalls.Sender = ASender;
        });
    else if (AWhich == QLatin1String("open"))
        AFlow.SetCloseOpenProc([&ACalls](const QString& AFile) {
            ACalls.Names << QStringLiteral("open");
            ACalls.File = AFile;
        });
    else if (AWhich == QLatin1String("exit"))
        AFlow.SetCloseExitProc([&ACalls] { ACalls.Names << QStringLiteral("exit"); });
    else if (AWhich == QLatin1String("logout"))
        AFlow.SetCloseLogoutProc([&ACalls] { ACalls.Names << QStringLiteral("logout"); });
}

TEST(CloseFlow, OnlyTheContinuationSetLastRuns)
{
    const QStringList all{QStringLiteral("create"), QStringLiteral("normal"), QStringLiteral("open"),
                          QStringLiteral("exit"), QStringLiteral("logout")};
    // Every ordered pair: the second setter clears the first.
    for (const QString& first : all) {
        for (const QString& second : all) {
            // A new flow and a new record for each of the 25 pairs keep one pair from affecting
            // the next. The pairs include each continuation followed by itself.
            TCloseFlowWithSyncManager flow;
            TCloseCalls calls;
            SetEveryCloseProc(flow, calls, first);
            SetEveryCloseProc(flow, calls, second);
            flow.Execute();
            EXPECT_EQ(calls.Names, QStringList{second}) << first.toStdString() << " then " << second.toStdString();
        }
    }
}

TEST(CloseFlow, ExecuteWithNothingSetDoesNothingAndContinuationsStaySet)
{
    TCloseFlowWithSyncManager flow;
    flow.Execute();
    EXPECT_FALSE(flow.HasCloseProc());

    TCloseCalls calls;
    SetEveryCloseProc(flow, calls, QStringLiteral("logout"));
    // Executing doesn't use the continuation up: two calls run it twice. It goes only with
    // ClearAllCloseProc, after which the count stays at 2.
    flow.Execute();
    flow.Execute();
    EXPECT_EQ(calls.Names, (QStringList{QStringLiteral("logout"), QStringLiteral("logout")}));
    flow.ClearAllCloseProc();
    flow.Execute();
    EXPECT_EQ(calls.Names.size(), 2);
}

TEST(CloseFlow, ContinuationsReceiveTheirArguments)
{
    TCloseFlowWithSyncManager flow;
    TCloseCalls calls;
    TVantProjectParams params;
    params.Create(MtPad, QSizeF(1024, 768));
    params.SetDefaultPageSize(QSize(768, 1024));
    params.BackgroundColor = 0xFF123456u;
    params.ScreenOrientation = MoLandscape;
    SetEveryCloseProc(flow, calls, QStringLiteral("create"));
    flow.InitCloseArgs(params, true);
    params.BackgroundColor = 0; // the flow keeps its own copy
    flow.Execute();
    ASSERT_EQ(calls.Names, QStringList{QStringLiteral("create")});
    EXPECT_TRUE(calls.SaveFlag);
    EXPECT_EQ(calls.Params.VantPlatform, MtPad);
    EXPECT_EQ(calls.Params.DefaultPageSize(), QSize(768, 1024));
    EXPECT_EQ(calls.Params.BackgroundColor, 0xFF123456u);
    EXPECT_EQ(calls.Params.ScreenOrientation, MoLandscape);

    QObject sender;
    SetEveryCloseProc(flow, calls, QStringLiteral("normal"));
    // The arguments are handed over separately from the continuation, with one overload for each
    // kind: project parameters with a save flag, a sender, or a file name.
    flow.InitCloseArgs(&sender, true);
    flow.Execute();
    EXPECT_EQ(calls.Sender, &sender);

    SetEveryCloseProc(flow, calls, QStringLiteral("open"));
    flow.InitCloseArgs(QStringLiteral("/tmp/项目 1.vx"));
    flow.Execute();
    EXPECT_EQ(calls.File, QStringLiteral("/tmp/项目 1.vx"));
}

TEST(CloseFlow, ASenderThatWentIsHandedOnAsNone)
{
    TCloseFlowWithSyncManager flow;
    TCloseCalls calls;
    SetEveryCloseProc(flow, calls, QStringLiteral("normal"));
    {
        QObject sender;
        // The sender is destroyed at the end of this block, before Execute, so the flow must
        // notice that the object is gone and not keep a dangling pointer.
        flow.InitCloseArgs(&sender);
    }
    // Sender starts as nullptr, so the check below would pass even if the continuation never ran.
    // This marker value, which is never dereferenced, makes the nullptr afterwards proof that it
    // was called and handed none.
    calls.Sender = reinterpret_cast<QObject*>(1);
    flow.Execute();
    EXPECT_EQ(calls.Sender, nullptr);
}

// ---------------------------------------------------------------- records

class SyncRecords : public ::testing::Test {
protected:
    // The fixture doesn't create the "sync" folder, so the first save into the new temporary
    // directory has to.
    QString File() const { return Dir.filePath(QStringLiteral("sync/syncRecord.xml")); }
    // Each test gets its own directory, which is removed with its files when the fixture goes.
    QTemporaryDir Dir;
};

TEST_F(SyncRecords, NamesAreStoredUrlEncodedAndReloadEqual)
{
    // The names hold what an encoding could lose: non-ASCII letters, a slash, a plus, a percent
    // sign and spaces at both ends.
    const QStringList names{QStringLiteral("我的 项目/1"), QStringLiteral("a+b%c"), QStringLiteral("Demo"),
                            QStringLiteral("  spaced  ")};
    {
        TSyncRecordManager records(File());
        for (const QString& name : names)
            records.Insert(name);
        records.Save();
    }
    // The file is read with pugixml directly, so the stored form is checked without the manager's
    // own decoding.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(QFile::encodeName(File()).constData()));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "vantplex_sync_record");
    QStringList stored;
    for (pugi::xml_node child : root.children()) {
        EXPECT_STREQ(child.name(), "fileName");
        stored << QString::fromUtf8(child.text().get());
    }
    ASSERT_EQ(stored.size(), names.size());
    // Each Chinese character becomes its three UTF-8 bytes, such as %E6%88%91 for 我, the space
    // becomes + and the slash %2F. As + stands for a space, a real plus in a name has to be stored
    // differently to come back.
    EXPECT_EQ(stored[0], QStringLiteral("%E6%88%91%E7%9A%84+%E9%A1%B9%E7%9B%AE%2F1"));

    // A second manager starts from the file alone, so equal names prove the whole round trip,
    // order included.
    TSyncRecordManager again(File());
    EXPECT_EQ(again.Names(), names);
}

TEST_F(SyncRecords, NamesDifferingInCaseCountAsOne)
{
    TSyncRecordManager records(File());
    records.Insert(QStringLiteral("Demo"));
    records.Insert(QStringLiteral("demo"));
    records.Insert(QStringLiteral("DEMO"));
    // The first spelling stays; later ones that differ only in case are dropped and don't replace
    // it.
    EXPECT_EQ(records.Names(), QStringList{QStringLiteral("Demo")});
    EXPECT_EQ(records.IndexOf(QStringLiteral("dEmO")), 0);
    // A lookup ignores case but needs the whole name; the beginning of one doesn't match.
    EXPECT_EQ(records.IndexOf(QStringLiteral("Dem")), -1);
    records.Remove(QStringLiteral("DEMO"));
    EXPECT_TRUE(records.Names().isEmpty());
    // A new manager reads the file again, which shows that the removal got there without a call to
    // Save.
    EXPECT_TRUE(TSyncRecordManager(File()).Names().isEmpty());
}

TEST_F(SyncRecords, MissingOrDamagedFilesGiveAnEmptyList)
{
    EXPECT_TRUE(TSyncRecordManager(File()).Names().isEmpty());
    // In turn: a missing closing tag, plain text, an empty file and 5000 opening brackets. The
    // first holds a readable entry, yet nothing of it is taken over: a damaged file counts as a
    // whole.
    const QByteArray damaged[] = {QByteArrayLiteral("<vantplex_sync_record><fileName>a</fileName>"),
                                  QByteArrayLiteral("not xml at all"), QByteArray(), QByteArray(5000, '<')};
    for (const QByteArray& bytes : damaged) {
        vantplex::test::WriteFileBytes(File(), bytes);
        TSyncRecordManager records(File());
        EXPECT_TRUE(records.Names().isEmpty()) << bytes.left(40).toStdString();
        // A change keeps the damaged file aside and writes a sound one.
        records.Insert(QStringLiteral("x"));
        EXPECT_EQ(TSyncRecordManager(File()).Names(), QStringList{QStringLiteral("x")});
        EXPECT_EQ(vantplex::test::ReadFileBytes(File() + QStringLiteral(".bad")), bytes);
        // The copy is removed so that the next round compares one made from its own bytes.
        QFile::remove(File() + QStringLiteral(".bad"));
    }
}

TEST_F(SyncRecords, TwoManagersOnOneFileKeepEachOthersNames)
{
    TSyncRecordManager first(File());
    TSyncRecordManager second(File());
    first.Insert(QStringLiteral("one"));
    second.Insert(QStringLiteral("two"));
    // The first manager was created before "two" was added. Writing only the names it remembers
    // would drop that entry, so a change has to take in what the file now holds.
    first.Insert(QStringLiteral("three"));
    EXPECT_EQ(TSyncRecordManager(File()).Names(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    second.Remove(QStringLiteral("one"));
    // The first manager inserted "one" itself, but the second has removed it since. Saving must
    // not bring it back from memory.
    first.Save();
    EXPECT_EQ(TSyncRecordManager(File()).Names(), (QStringList{QStringLiteral("two"), QStringLiteral("three")}));
    first.RemoveAll();
    EXPECT_TRUE(TSyncRecordManager(File()).Names().isEmpty());
}

TEST_F(SyncRecords, TheDefaultFileIsInTheSyncFolderOfTheUserData)
{
    // Without an argument the manager uses the user's own record file, so this test only compares
    // paths and changes no record.
    TSyncRecordManager records;
    EXPECT_EQ(records.SyncRecordFile(), GetSyncRecordFileName());
    EXPECT_TRUE(records.SyncRecordFile().endsWith(QStringLiteral("/sync/syncRecord.xml")));
}

// ---------------------------------------------------------------- badge

TEST(SyncBadge, StatesShowTheirPictures)
{
    InitializeCloudResource();
    for (const char* key :
         {"sync_state_pull", "sync_state_push", "sync_state_none", "sync_state_disconnect", "sync_state_except"})
        EXPECT_FALSE(CloudResourcePicture(QLatin1String(key)).isNull()) << key;
    const QImage none = CloudResourcePicture(QStringLiteral("sync_state_none"));
    const QImage except = CloudResourcePicture(QStringLiteral("sync_state_except"));
    // The cases below tell the states apart by these two pictures, so they would prove nothing if
    // both were equal.
    ASSERT_NE(none, except);

    struct TCase {
        TSyncState State;
        const QImage* Picture;
    };
    // SyFinish shows the "none" picture, while pull, push, change and conflict share the "except"
    // one. SyNone has no picture at all. SyFinish comes again at the end to show that the badge
    // also changes back.
    const TCase cases[] = {{SyFinish, &none},   {SyPull, &except},     {SyPush, &except}, {SyNone, nullptr},
                           {SyChange, &except}, {SyConflict, &except}, {SyFinish, &none}};
    TSyncButton badge;
    EXPECT_EQ(badge.SyncState(), SyNone);
    EXPECT_EQ(badge.Bitmap(), nullptr);
    for (const TCase& c : cases) {
        badge.SetSyncState(c.State);
        if (!c.Picture) {
            EXPECT_EQ(badge.Bitmap(), nullptr) << int(c.State);
            continue;
        }
        // ASSERT and not EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(badge.Bitmap(), nullptr) << int(c.State);
        EXPECT_EQ(*badge.Bitmap(), *c.Picture) << int(c.State);
    }
}

TEST(SyncBadge, TheSameStateTwiceDoesNotRebuildThePicture)
{
    TSyncButton badge;
    badge.SetSyncState(SyPush);
    EXPECT_EQ(badge.BitmapBuilds(), 1);
    badge.SetSyncState(SyPush);
    EXPECT_EQ(badge.BitmapBuilds(), 1);
    badge.SetSyncState(SyPull);
    EXPECT_EQ(badge.BitmapBuilds(), 2);
    badge.SetSyncState(SyNone);
    badge.SetSyncState(SyNone);
    // SyNone needs no picture, so setting it builds nothing and the count stays at 2.
    EXPECT_EQ(badge.BitmapBuilds(), 2);
}

TEST(SyncBadge, PaintsItsPictureStretchedOverItself)
{
    QWidget host;
    host.resize(60, 60);
    // The host is the badge's parent and deletes it, so the test doesn't.
    auto* badge = new TSyncButton(&host);
    badge->setGeometry(10, 10, 32, 32);
    badge->SetSyncState(SyFinish);
    QImage canvas(host.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    // With DrawChildren alone the host's own background isn't painted, so the white fill remains
    // wherever the badge doesn't draw.
    host.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    // The badge's centre takes the picture's colour; outside it the host stays white.
    const QImage picture = CloudResourcePicture(QStringLiteral("sync_state_none"));
    const QColor expected = picture.pixelColor(picture.width() / 2 + 3, picture.height() / 2 + 3);
    // The badge covers 10 to 41 in both directions, so its centre is at 26. The sample lies 6
    // pixels past it here and 3 past the centre in the picture, the same spot when the picture is
    // stretched to twice its size.
    const QColor centre = canvas.pixelColor(26 + 6, 26 + 6);
    // The tolerance leaves room for the blending of neighbouring pixels when the picture is
    // scaled.
    EXPECT_NEAR(centre.red(), expected.red(), 40);
    EXPECT_NEAR(centre.green(), expected.green(), 40);
    EXPECT_EQ(canvas.pixelColor(50, 50), QColor(Qt::white));
    bool clicked = false;
    badge->OnClick = [&] { clicked = true; };
    // A release without a press before it is enough for OnClick. sendEvent delivers at once, so
    // the flag can be checked right after it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(badge, &release);
    EXPECT_TRUE(clicked);
}

} // namespace
