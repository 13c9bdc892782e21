// Every look of the cloud dialogs rendered offscreen on one sheet, with the sync-state
// badges, compared with its reference.
#include <gtest/gtest.h>

#include <QPainter>

#include "services/cloud/CloudDialogs.h"
#include "services/cloud/CloudList.h"
#include "services/cloud/CloudManager.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

// Both times are fixed so that the dates drawn on the sheet are the same on every run, and they
// differ so that a swap of the local and the cloud side would show in the picture.
const QDateTime GalleryLocalTime(QDate(2024, 3, 5), QTime(9, 7, 0));
const QDateTime GalleryCloudTime(QDate(2024, 2, 1), QTime(18, 30, 0));

// Each look gets a dialog of its own: type, state and messages are set first, then AStep moves the
// finished dialog on, and the picture is taken last. Without AStep the picture shows the dialog as
// it opens.
QImage SyncDialogLook(TSyncState AState, TSyncType AType, const std::function<void(TFrmSyncAlarmInfo&)>& AStep = {})
{
    TFrmSyncAlarmInfo dialog;
    dialog.SetSyncType(AType);
    dialog.SetSyncState(AState);
    // The first count belongs to the cloud and the second to the local side, while the times come
    // the other way round, local before cloud.
    dialog.InitMsg(6, 8, GalleryLocalTime, GalleryCloudTime);
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (AStep)
        AStep(dialog);
    return GrabWindow(&dialog);
}

TCloudProjectInfo GalleryProject(const QString& AKey, const QString& AName, TVantPlatform APlatform, bool APublished,
                                 const QString& ADate)
{
    TCloudProjectInfo info;
    // The name doubles as the ID, which is enough here because the names used below differ.
    info.ID = AName;
    info.key = AKey;
    info.Name = AName;
    info.Platform = APlatform;
    info.PublishedState = APublished;
    info.LastDate = ADate;
    return info;
}

// The sync-state badges at 16 and 32 pixels and the sync dialog's pictures on white.
QImage CloudPictureStrip()
{
    InitializeCloudResource();
    QImage strip(560, 90, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    // Columns start 40 pixels apart, at 8, 48, 88, 128 and 168, so the larger badge of 32 pixels
    // leaves a gap of 8 before the next one.
    int x = 8;
    for (const char* key :
         {"sync_state_none", "sync_state_except", "sync_state_pull", "sync_state_push", "sync_state_disconnect"}) {
        const QImage picture = CloudResourcePicture(QLatin1String(key));
        // The same picture is scaled into both rectangles. The small one ends at y = 24 and the
        // large one starts at y = 32, so they never overlap.
        painter.drawImage(QRect(x, 8, 16, 16), picture);
        painter.drawImage(QRect(x, 32, 32, 32), picture);
        x += 40;
    }
    return strip;
}

} // namespace

TEST(CloudDialogsGallery, EveryDialogLook)
{
    QList<std::pair<QString, QImage>> looks;
    looks << std::pair{
        QStringLiteral("sync: download, details shown"),
        SyncDialogLook(SyPull, StNormal, [](TFrmSyncAlarmInfo& ADialog) { ADialog.Lab_CheckDetailClick(); })};
    looks << std::pair{QStringLiteral("sync: upload"), SyncDialogLook(SyPush, StNormal)};
    looks << std::pair{QStringLiteral("sync: conflict"), SyncDialogLook(SyConflict, StNormal)};
    looks << std::pair{QStringLiteral("sync: publishing"), SyncDialogLook(SyPush, StRelease)};
    looks << std::pair{QStringLiteral("sync: uploading"),
                       SyncDialogLook(SyPush, StNormal, [](TFrmSyncAlarmInfo& ADialog) {
                           // The upload is started first, so the bar is pictured at 60 in the busy
                           // look.
                           ADialog.DoUpload();
                           ADialog.ChangeProgressValue(60);
                       })};
    looks << std::pair{QStringLiteral("sync: download complete"),
                       SyncDialogLook(SyPull, StNormal, [](TFrmSyncAlarmInfo& ADialog) {
                           ADialog.DoDownload();
                           ADialog.IsComplete();
                       })};
    looks << std::pair{QStringLiteral("sync: fault"),
                       SyncDialogLook(SyConflict, StNormal, [](TFrmSyncAlarmInfo& ADialog) {
                           ADialog.IsFault(QStringLiteral("网络连接异常！"));
                       })};
    // Two sheets: one picture of every look would pass the picture size the readers allow.
    const QString syncDifference = SaveLooksSheet(looks, QStringLiteral("cloud-sync-dialog"));
    // A non-fatal check, so the second sheet is still rendered and compared when this one differs.
    EXPECT_TRUE(syncDifference.isEmpty()) << syncDifference.toStdString();
    looks.clear();
    {
        TFrmSavePromptWithSync prompt;
        looks << std::pair{QStringLiteral("save prompt"), GrabWindow(&prompt)};
    }
    {
        TFrm_ReleaseAlert alert;
        alert.SetKey(QStringLiteral("K7Q2X9"));
        alert.SetURL(QStringLiteral("https://view.example.com/p/K7Q2X9"));
        looks << std::pair{QStringLiteral("publish result"), GrabWindow(&alert)};
    }
    {
        TFrm_CloudList list;
        list.show();
        // The rows cover a published project with a key, unpublished ones without, a name mixing
        // Chinese text with a space, and a project with no date.
        list.FillList({GalleryProject(QStringLiteral("K7Q2X9"), QStringLiteral("我的 项目"), MtMobile, true,
                                      QStringLiteral("2024-01-01 08:00:00")),
                       GalleryProject(QString(), QStringLiteral("Pad prototype"), MtPad, false,
                                      QStringLiteral("2024-02-11 17:45:09")),
                       GalleryProject(QString(), QStringLiteral("Company site"), MtWeb, false, QString())});
        // The rows exist only after FillList, so the selection has to follow it.
        list.SelectItem(list.Items()[1]);
        list.SetProgressBarVisible(true);
        list.Progress(35);
        looks << std::pair{QStringLiteral("cloud list: filled, downloading"), GrabWindow(&list)};
    }
    {
        TFrm_CloudList list;
        list.show();
        list.ShowListError();
        looks << std::pair{QStringLiteral("cloud list: failed"), GrabWindow(&list)};
    }
    looks << std::pair{QStringLiteral("sync badges"), CloudPictureStrip()};

    const QString difference = SaveLooksSheet(looks, QStringLiteral("cloud-dialogs"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
