#pragma once
// Masters: reusable groups of components that pages hold instances of. Each master
// keeps the list of pages that use it and how many instances each holds. They hang
// under the master module, the second root beside the main module.

#include "foundation/core/AssetTypes.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

#include <QDateTime>
#include <QMap>
#include <functional>

class TVantMasterPage : public TVantPage, public IVantMasterPage {
public:
    TVantMasterPage(const QString& title, TVantPageItem* parentModule, const QString& id);
    ~TVantMasterPage() override;

    const QString& GetID() const override { return FID; }
    const QString& GetTitle() const override { return FTitle; }

    void AssignContent(TVantPageItem* source) override;
    QString GetPath() const override;
    TVantPageItem* Clone(bool cloneBranch) override;
    void CreateNew() override;
    void Load() override;
    QByteArray SaveToStream() override;

    // The master document, loaded first when needed; nullptr when loading failed.
    TVantMasterPageDocument* GetMasterDocument() override;
    TVantMasterPageDocument* MasterDocument() { return GetMasterDocument(); }

    QList<TMasterPageRef> GetRefPageList();
    void AddRefPage(const TMasterPageRef& pageRef);
    void IncreaseRefPage(const QString& pageID);
    void RemoveRefPage(const QString& pageID);
    void CleanupPageReferences();

    void SetID(const QString& id) { FID = id; }
    const QDateTime& GetCreateDate() const { return FCreateDate; }
    void SetCreateDate(const QDateTime& value) { FCreateDate = value; }

protected:
    TVantPageItem* NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const override;

private:
    std::unique_ptr<TVantMasterPageDocument> FMasterPageDocument;
    QDateTime FCreateDate;
};

class TVantMasterModule : public TVantModule, public IVantMasterModule {
public:
    explicit TVantMasterModule(TVantProjectIndex* document);

    QString GetPath() const override;

    TVantMasterPage* GetMasterByID(const QString& id) const override;
    bool IsExistMaster(const QString& id) const override;
    // A new master made from a component's XML (its root carries "masterID").
    TVantMasterPage* AddMaster(const QString& xml, const QImage& bitmap) override;
    void UpdateMaster(const QString& masterID, const QString& xml, const QImage& bitmap);
    void RemoveMaster(const QString& masterID);
    // Brings the reference lists in line with one page's use: master id -> count.
    void RefreshReference(const QString& pageID, const QMap<QString, int>& refDict);
    void RemoveReferenceByPageID(const QString& pageID);
    void SetSortType(TAssetSortType value);
    TAssetSortType GetSortType() const { return FSortType; }
    QList<TVantMasterPage*> ToMasterArray() const;

    // Sender: the master concerned (already freed after RemoveMaster).
    std::function<void(TVantMasterPage*)> OnMasterUpdate;

private:
    void SortMasters();
    TAssetSortType FSortType = stName;
};
