#pragma once
// Shared ground for the project manager, backup and crash tests: the desktop factory with
// recording prompt windows, a fake display, answered message boxes, an empty backup
// folder, and projects made and read back through the manager itself.
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "project/ArchiveTestSupport.h"
#include "project/DocumentFileAccess.h"
#include "project/FakeProjectDisplay.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"
#include "project/backups/BackupManager.h"
#include "project/manager/ProjectManager.h"
#include "support/ModalDriver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vantplex::test {

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

inline QString Md5Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The "*.vxbak" files of the backup folder, by name.
inline QStringList BackupFiles()
{
    return QDir(GetBackupPath()).entryList({QStringLiteral("*.vxbak")}, QDir::Files, QDir::Name);
}

// The "Vant.property" text inside a backup file.
inline QByteArray BackupProperty(const QString& path)
{
    return ReadEntry(ReadBytes(path), QStringLiteral("Vant.property"));
}

class TManagerTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TScopedFakeDisplays Displays;
    QStringList Messages; // messages of the prompt object
    QStringList Boxes;    // message boxes: "<operation>:<text>"
    int YesNoAnswer = mrYes;
    std::unique_ptr<TScopedAlertResponder> Responder;

    void SetUp() override
    {
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ProjectAlertWindows() = {};
        ProjectAlertWindows().Message = [this](const QString& text) { Messages << text; };
        ProjectAlertWindows().ShowInfo = [](const QString&) {};
        ProjectAlertWindows().HideInfo = [] {};
        ProjectAlertWindows().ConvertDialog = [] { return int(mrYes); };
        Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& request) {
            Boxes << AlertOperationName(request.Operation) + ":" + request.Text;
            TAlertAnswer answer;
            answer.ModalResult = request.Operation == TAlertOperation::YesNo ? YesNoAnswer : mrOk;
            return answer;
        });
        QFile::remove(GetBackupPath()); // a test may have left a file in its place
        QDir(GetBackupPath()).removeRecursively();
        QFile::remove(GetConfigPath() + "/RecentProject.vko");
    }

    void TearDown() override
    {
        Responder.reset();
        ProjectAlertWindows() = {};
        SetCheckpointHook(nullptr);
        TBackupManager::SetNowFunction(nullptr);
        TVantPage::SetPageFormatConverter(nullptr);
    }

    QString PathOf(const QString& name) const { return Dir.filePath(name); }

    static TVantProjectParams DesktopParams()
    {
        TVantProjectParams params;
        params.Create(MtDesktop, QSizeF(1200, 800));
        params.SetDefaultPageSize(QSize(1200, 800));
        return params;
    }

    // A saved project: "首页", a module "模块一" holding "模块二" holding "深页", and
    // extra pages "页面1"... at the top.
    QString MakeProject(const QString& name, int extraPages = 0)
    {
        TProjectManager manager;
        EXPECT_TRUE(manager.CreateNew(nullptr, DesktopParams()));
        TVantMainModule* main = manager.GetMainModule();
        TVantModule* first = manager.AddModule("模块一", main);
        TVantModule* second = manager.AddModule("模块二", first);
        manager.AddPage("深页", second);
        for (int i = 1; i <= extraPages; ++i)
            manager.AddPage("页面" + QString::number(i), main);
        const QString path = PathOf(name);
        EXPECT_TRUE(manager.SaveAs(path)) << Messages.join('|').toStdString();
        return path;
    }

    std::unique_ptr<TProjectManager> Open(const QString& path)
    {
        auto manager = std::make_unique<TProjectManager>();
        EXPECT_TRUE(manager->OpenProject(nullptr, path, true)) << Messages.join('|').toStdString();
        return manager;
    }

    // Waits until the manager's backup list is loaded.
    static void WaitLoaded(TBackupManager* backups)
    {
        // The list is read on a worker thread: its end arrives through the event loop.
        for (int i = 0; i < 5000 && backups->IsLoading(); ++i)
            QTest::qWait(2);
        ASSERT_FALSE(backups->IsLoading());
    }
};

} // namespace vantplex::test
