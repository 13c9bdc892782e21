#include "project/recent/HistoryProjectManager.h"

#include "foundation/bus/Observers.h"
#include "foundation/platform/AppUtils.h"

#include <QDir>
#include <QFileInfo>

QString THistoryOption::GetOptionFileName() const
{
    return GetConfigPath() + QStringLiteral("/RecentProject.vko");
}

TJson& THistoryOption::HistoryData()
{
    return JsonArrayMember(Data(), "history");
}

// ---------------------------------------------------------------------------------

THistoryProjectManager::THistoryProjectManager() : FHistoryOption(TAppOptionBase::Create<THistoryOption>())
{
    ReadPaths(*FHistoryOption, FHistoryList);
}

THistoryProjectManager::~THistoryProjectManager() = default;

bool THistoryProjectManager::IsListablePath(const QString& path)
{
    // A stored path is outside input: a relative one would name a file depending on the
    // working folder, and a folder, device or pipe is no project.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

void THistoryProjectManager::ReadPaths(THistoryOption& option, QStringList& list)
{
    try {
        for (const TJson& value : option.HistoryData()) {
            if (!value.is_string())
                continue;
            const QString path = QString::fromStdString(value.get<std::string>());
            if (IsListablePath(path) && !list.contains(path))
                list.append(path);
        }
    } catch (const std::exception&) {
        // the list keeps what was read so far
    }
}

void THistoryProjectManager::AddProject(const QString& path)
{
    if (path == FCurrentProjectFileName)
        return;
    FCurrentProjectFileName = path;
    try {
        if (!IsListablePath(path))
            return;
        FHistoryList.removeAll(path);
        FHistoryList.prepend(path);
        while (FHistoryList.size() > MaxHistoryCount)
            FHistoryList.removeLast();
        SaveHistory(true);
        NotifyChange();
    } catch (const std::exception&) {
        // the recent list never stops the work it records
    }
}

void THistoryProjectManager::Clean(const QString& path)
{
    FHistoryList.removeAll(path);
    SaveHistory(false);
    NotifyChange();
}

void THistoryProjectManager::CleanAll()
{
    FHistoryList.clear();
    SaveHistory(false);
    NotifyChange();
}

void THistoryProjectManager::SaveHistory(bool merge)
{
    if (merge) {
        try {
            // What other instances wrote since this one read the file stays, after ours.
            std::unique_ptr<THistoryOption> fresh = TAppOptionBase::Create<THistoryOption>();
            QStringList others;
            ReadPaths(*fresh, others);
            for (const QString& path : std::as_const(others))
                if (!FHistoryList.contains(path))
                    FHistoryList.append(path);
            FHistoryOption = std::move(fresh);
        } catch (const std::exception&) {
            // saved without what could not be read
        }
    }
    while (FHistoryList.size() > MaxHistoryCount)
        FHistoryList.removeLast();
    try {
        TJson& history = FHistoryOption->HistoryData();
        history = TJson::array();
        for (const QString& path : std::as_const(FHistoryList))
            history.push_back(path.toStdString());
        FHistoryOption->Save();
    } catch (const std::exception&) {
        // a list that cannot be written stays in memory
    }
}

void THistoryProjectManager::NotifyChange()
{
    TVantObservers::GetObservers(this)->Notify();
}

THistoryProjectManager& GetHistoryProjectManager()
{
    static THistoryProjectManager manager;
    return manager;
}
