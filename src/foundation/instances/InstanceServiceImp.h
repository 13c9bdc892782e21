#pragma once
// The five instance services handed out by the instance coordinator. Each keeps this
// instance's copy of one element of the shared state document.
//
// The user and asset services publish change codes: an instance that changes a shared
// fact gives it a new random code; another instance that later loads a different code
// reacts (refreshes the account, rebuilds a library) and adopts that code. Their
// elements are written as the document holds them (the "Config" values), with this
// instance's own change put in by the change itself, so that a save made for another
// reason never overwrites what a different instance published meanwhile.

#include <QList>
#include <QString>
#include <array>

#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/instances/ProjectPaths.h"

// Preview ports in the order they are handed out; 8456 when all are taken.
extern const std::array<int, 40> kPreviewPortTable;
constexpr int kPreviewFallbackPort = 8456;

class TUserServiceImp : public TBaseService, public IUserService {
public:
    TUserServiceImp();

    bool HasLogin() override { return FHasLogin; }
    void SetLogin(bool Login) override;
    void RegisterUserNotification(IUserInfoChange* UserNotification) override;

    void ApplySharedState() override;
    void ReadFromNode(const pugi::xml_node& Node) override;
    void WriteToNode(pugi::xml_node& Node) override;

private:
    IUserInfoChange* FUserNotification = nullptr;
    bool FHasLogin = false;
    bool FConfigLogin = false;
    QString FRandCode;
    QString FConfigRandCode;
    bool FIsRefresh = false;
};

class TAssetServiceImp : public TBaseService, public IAssetService {
public:
    struct TKeyValue {
        TLibType LibType = LtCom;
        QString RandCode;
        IAssetLibChange* AssetBuilder = nullptr;
        // False for an entry read with a "libType" that names no kind.
        bool Known = true;
    };

    void SetChanged(TLibType LibType) override;
    void RegisterAssetBuilder(TLibType LibType, IAssetLibChange* AssetBuilder) override;

    void ApplySharedState() override;
    void ReadFromNode(const pugi::xml_node& Node) override;
    void WriteToNode(pugi::xml_node& Node) override;

private:
    static qsizetype IndexOf(const QList<TKeyValue>& List, TLibType LibType);

    QList<TKeyValue> FList;
    QList<TKeyValue> FConfigList;
};

class TProcessServiceImp : public TBaseService, public IProcessService {
public:
    struct TProcessEntry {
        qint64 Handle = 0;
    };

    void IncrementCount() override;
    void DecrementCount() override;
    bool IsNeedCleanTemp() override;
    int GetProcessCount() override;

    void ApplySharedState() override {}
    void ReadFromNode(const pugi::xml_node& Node) override;
    void WriteToNode(pugi::xml_node& Node) override;

private:
    qsizetype OwnIndex() const;
    void DropDeadEntries();

    int FCount = 0;
    QList<TProcessEntry> FProcessList;
};

class TProjectServiceImp : public TBaseService, public IProjectService {
public:
    struct TProjectEntry {
        QString Path;
        qint64 Handle = 0;
    };

    bool IsProjectOpened(const QString& Path) override;
    void SetOpenProject(const QString& Path) override;
    void SetCloseProject(const QString& Path) override;
    void OpenProjectByExternalInstance(const QString& Path) override;

    void ApplySharedState() override {}
    void ReadFromNode(const pugi::xml_node& Node) override;
    void WriteToNode(pugi::xml_node& Node) override;

private:
    // Paths are kept in their canonical form (CanonicalProjectPath).
    static QString ProjectKey(const QString& Path) { return CanonicalProjectPath(Path); }
    qsizetype IndexOf(const QString& Path) const;

    QList<TProjectEntry> FProjectList;
};

class TWebServiceImp : public TBaseService, public IWebService {
public:
    int GetAvailablePort() override;
    void SetUsePort(int Port) override;
    void ReleaseProt(int Port) override;

    void ApplySharedState() override {}
    void ReadFromNode(const pugi::xml_node& Node) override;
    void WriteToNode(pugi::xml_node& Node) override;

private:
    QList<int> FWebPortList;
};
