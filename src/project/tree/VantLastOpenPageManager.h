#pragma once
// The last open page of every project, kept in the settings store's project section as
// "lastOpenPages": a JSON array of {"id": project ID, "pageId": page ID}, newest project
// first. One instance per process (GetLastOpenPageManager), read from the settings when
// it is made; each change writes the whole list back into the settings (saving the file
// is the settings store's matter).

#include <QList>
#include <QString>

struct TProjectLastPageEntity {
    QString ProjectID;
    QString PageID;
};

class TVantLastOpenPageManager {
public:
    // Reads the list from the settings.
    TVantLastOpenPageManager();

    // The page ID kept for the project (IDs compared exactly); empty when none.
    QString GetLastOpenPage(const QString& AProjectID) const;
    // Keeps the page for the project: a known project keeps its place in the list, a new
    // one is put first. The list has no limit.
    void SetLastOpenPage(const QString& AProjectID, const QString& APageID);

    const QList<TProjectLastPageEntity>& Entries() const { return FLastOpenPage; }

private:
    void WriteSettings() const;

    QList<TProjectLastPageEntity> FLastOpenPage;
};

// The process's instance, made on first use.
TVantLastOpenPageManager& GetLastOpenPageManager();
// Frees the instance; the next GetLastOpenPageManager reads the settings again.
void FreeLastOpenPageManager();
