#pragma once
// The recently opened projects that the start page and the recent-files menu show: at
// most 20 full paths, most recent first, kept in "RecentProject.vko" in the config folder
// ({"history": [paths]}) and shared by every running instance: each save first merges in
// the paths another instance wrote meanwhile. A path is listed only while it names an
// existing plain file by an absolute path. Observers registered with the manager's
// registry (TVantObservers::GetObservers) are told of every change.

#include "foundation/settings/AppOptionBase.h"

#include <QObject>
#include <QStringList>
#include <memory>

class THistoryOption : public TAppOptionBase {
public:
    QString GetOptionFileName() const override;
    // The "history" array of the loaded document (made empty when missing or not an array).
    TJson& HistoryData();

protected:
    friend class TAppOptionBase;
    THistoryOption() = default;
    QString GetDefaultOptionText() const override { return QStringLiteral("{}"); }
};

class THistoryProjectManager : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxHistoryCount = 20;

    // Reads the file (see the header comment for which paths are kept).
    THistoryProjectManager();
    ~THistoryProjectManager() override;

    // Records a project opened or saved under a new name: moved to the front, the list
    // cut to 20, saved with merging, observers told. Nothing when path is the path last
    // recorded; a path that names no existing file becomes the last recorded one without
    // being listed.
    void AddProject(const QString& path);
    // Removes one path; saved without merging.
    void Clean(const QString& path);
    // Empties the list; saved without merging.
    void CleanAll();

    const QStringList& HistoryList() const { return FHistoryList; }
    const QString& CurrentProjectFileName() const { return FCurrentProjectFileName; }

    // Whether a stored path may be listed: absolute and naming an existing plain file.
    static bool IsListablePath(const QString& path);

private:
    // The listable paths of a loaded file, without duplicates, appended to list.
    static void ReadPaths(THistoryOption& option, QStringList& list);
    void SaveHistory(bool merge);
    void NotifyChange();

    QStringList FHistoryList;
    QString FCurrentProjectFileName;
    std::unique_ptr<THistoryOption> FHistoryOption;
};

// The one manager of the process, made on first use and kept until the process ends.
THistoryProjectManager& GetHistoryProjectManager();
