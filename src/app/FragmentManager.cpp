/*
 * Turns a kind of fragment into a filter text, gets a file name from a replaceable callback or,
 * without one, a Qt file dialog, and runs the caller's procedure on it. An empty name ends either
 * path without calling the procedure.
 */
#include "app/FragmentManager.h"

#include <QFileDialog>
#include <QFileInfo>

#include "controls/dialogs/Alert.h"

namespace {

// "项目碎片|*.mx" as a file dialog's filter: "项目碎片 (*.mx)".
QString DialogFilter(const QString& AFilter)
{
    return AFilter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (") + AFilter.section(QLatin1Char('|'), 1) +
        QLatin1Char(')');
}

} // namespace

QString TFragmentManager::FilterOf(TFragmentType AType)
{
    // FtProject and FtPage share the .mx filter; FtCom alone has its own.
    return AType == FtCom ? QStringLiteral("组件碎片|*.cx") : QStringLiteral("项目碎片|*.mx");
}

void TFragmentManager::ExportFragmentForProject(TFragmentType AType, const std::function<void(const QString&)>& AProc)
{
    const QString filter = FilterOf(AType);
    const QString name = FDefaultName.isEmpty() ? filter.section(QLatin1Char('|'), 0, 0) : FDefaultName;
    QString fileName;
    if (OnAskSaveFileName) {
        fileName = OnAskSaveFileName(filter, name);
    } else {
        QFileDialog dialog(FParent, QString(), name, DialogFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The text after the filter's last dot: "项目碎片|*.mx" gives "mx", which Qt appends to a name
        // typed without a suffix.
        dialog.setDefaultSuffix(filter.section(QLatin1Char('.'), -1));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().first();
    }
    if (!fileName.isEmpty() && AProc)
        AProc(fileName);
}

void TFragmentManager::Merger(TFragmentType AType, const std::function<void(const QString&)>& AProc)
{
    const QString filter = FilterOf(AType);
    const QString fileName = OnAskOpenFileName
        ? OnAskOpenFileName(filter)
        : QFileDialog::getOpenFileName(FParent, QString(), QString(), DialogFilter(filter));
    if (fileName.isEmpty())
        return;
    if (!QFileInfo(fileName).isFile()) {
        TAlert::Ok(QStringLiteral("文件不存在"));
        return;
    }
    // Only the import is guarded: an exception from AProc ends here as a message, while one thrown
    // during an export passes on to the caller.
    try {
        if (AProc)
            AProc(fileName);
    } catch (...) {
        TAlert::Ok(QStringLiteral("导入碎片出现异常。"));
    }
}
