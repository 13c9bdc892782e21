#include "app/instance/UncleanExit.h"

#include "controls/dialogs/Alert.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Whether a running instance has the project open: the settings file is shared by all
// instances, so its mark may be another live instance's own, not a left-over.
bool IsOpenInARunningInstance(const QString& path)
{
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    IProjectService* projects = instances ? instances->ProjectService() : nullptr;
    return projects && projects->IsProjectOpened(path);
}

// AText in at most AUnits UTF-16 units: the middle that does not fit gives way to "…",
// which keeps the first AHead units and the last ones (never half a character).
QString Shortened(const QString& AText, qsizetype AUnits, qsizetype AHead)
{
    if (AText.size() <= AUnits)
        return AText;
    const qsizetype kept = std::min(AHead, AUnits - 1);
    qsizetype head = kept;
    if (head > 0 && AText.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = AUnits - 1 - kept;
    if (tail > 0 && AText.at(AText.size() - tail).isLowSurrogate())
        --tail;
    return AText.left(head) + QChar(0x2026) + AText.right(tail);
}

} // namespace

const char* const kUncleanExitHistoryCaption = "查看历史备份";

QString UncleanExitPromptText(const QString& ALeftPath)
{
    if (ALeftPath.isEmpty())
        return QStringLiteral("系统监测到上次未能正确关闭项目，你可以从历史备份中进行恢复。");
    // A project is named after its file, up to the first "."; a long name and path are cut
    // with "…" so that the notice keeps its size (the history shows them whole).
    const QString name = QFileInfo(ALeftPath).fileName().section(QLatin1Char('.'), 0, 0).trimmed();
    return QStringLiteral("系统监测到上次未能正确关闭项目“%1”，你可以从历史备份中进行恢复。\r\n%2")
        .arg(Shortened(name, 30, 29), Shortened(QDir::toNativeSeparators(ALeftPath), 64, 20));
}

void TUncleanExitMarker::ReadAtStart(bool AIsPreviewRunMode)
{
    TAppOption& option = GetAppOption();
    FLeftPath = option.GetOpenProjectFilename();
    FPending = !AIsPreviewRunMode;
    FPromptDue = FPending && !option.GetIsPromptProjectExceptionSave() && !FLeftPath.isEmpty() &&
        !IsOpenInARunningInstance(FLeftPath);
}

bool TUncleanExitMarker::PromptIfDue(const QString& AOpenProjectPath)
{
    if (!FPending)
        return false;
    FPending = false;
    TAppOption& option = GetAppOption();
    const bool shown = FPromptDue;
    bool toHistory = false;
    if (FPromptDue) {
        FPromptDue = false;
        // The box starts unticked; the flag comes back false when the user left it ticked.
        bool promptAgain = true;
        const int answer = TAlert::PromptAgain(
            TDialogButtonTypes{BtYes, BtNo}, UncleanExitPromptText(FLeftPath), promptAgain, QString(), QString(),
            QString(), {{BtYes, QString::fromUtf8(kUncleanExitHistoryCaption)}, {BtNo, QStringLiteral("关闭")}});
        toHistory = answer == mrYes;
        option.SetIsPromptProjectExceptionSave(!promptAgain);
    }
    // Without a notice and without a project, a mark another running instance left is its own.
    if (shown || !AOpenProjectPath.isEmpty() || !IsOpenInARunningInstance(option.GetOpenProjectFilename()))
        option.SetOpenProjectFilename(AOpenProjectPath);
    return toHistory;
}
