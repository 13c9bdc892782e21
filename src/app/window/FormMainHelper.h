#pragma once
// The routines behind the main window's print and export commands. Each takes what it
// needs from the window (the form as owner of the dialogs, the page worker, the project
// manager), shows the command's dialog, runs the job and turns its end into the user's
// message. They keep no state of their own.
#include <QList>
#include <QString>
#include <functional>

#include "render/print/PrintOption.h"

class QDialog;
class QObject;
class QWidget;
class TProjectManager;
class TVantPage;
class TVantPageItem;
class TVantPageWorker;

// Prints the items through the print dialog; nothing without a worker or items.
void DoProjectPrint(TVantPageWorker* APageWorker, const QList<TVantPageItem*>& AList, TPrintType APrintType);
// A whole module tree (PtProject).
void DoProjectPrintAll(TVantPageWorker* APageWorker, TVantPageItem* AModule);
// One page (PtCurrentPage).
void DoProjectPrintCurrentPage(TVantPageWorker* APageWorker, TVantPage* APage);
// The image export: the dialog, then the job over the page tree's selection.
void DoProjectExportPng(QWidget* AMainForm, TVantPageWorker* APageWorker, TProjectManager* AProjectManager);
// The HTML demo: the dialog, then the job over the project's top-level items.
void DoExportHtml(QWidget* AMainForm, TVantPageWorker* APageWorker, TProjectManager* AProjectManager);
// The demo application: the dialog, then the packers of the packages chosen.
void DoExportApp(QWidget* AMainForm, TProjectManager* AProjectManager);

// The export scale to use for AScale (1 or less is returned unchanged): on phone and tablet
// projects the scale that makes the larger side of the project's default page 1920
// pixels; otherwise AScale, lowered so that the largest page of the whole project
// (AWholeProject) or the open page stays within 8000 pixels on each side.
float GetBefitScale(TVantPageWorker* APageWorker, TProjectManager* AProjectManager, bool AWholeProject, float AScale);

// The folder the demo application's packers take their templates from; by default
// GetResourceDataPath(). Tests point it elsewhere.
std::function<QString()>& ExportAppDataFolderHook();

// The program the Linux demo package carries; empty (the default) for this one. Tests give
// a small stand-in.
std::function<QString()>& ExportAppProgramHook();

// Shows an export dialog modally and gives its result; tests replace it to answer the
// dialog (they may call its done()).
std::function<int(QDialog* ADialog)>& ExportDialogExecHook();

// One article of the help list: its title and its address.
struct THelpEntity {
    QString Title;
    QString Link;
};
// Asks the web service for its help articles ("/skill/list"); the request ends with AOwner.
// A reply of code 0 hands its list to ASuccess (an unreadable reply reports nothing); a
// reply of another code hands its "message" to AFailure, a failed request "网络连接异常！".
// Without a service address nothing is asked and nothing reported.
void DoRequestHelpLinkResource(QObject* AOwner, std::function<void(const QList<THelpEntity>&)> ASuccess,
                               std::function<void(const QString&)> AFailure);
// The entries of the reply's "skills" array, in order; false when the text is not a JSON
// object.
bool DoParseHelpLinkResource(const QString& AJson, QList<THelpEntity>& AList);

// The texts of the commands.
namespace ExportCommandTexts {
inline const QString Title = QStringLiteral("提示");
inline const QString PictureDone = QStringLiteral("导出图片完成");
inline const QString HtmlDone = QStringLiteral("导出演示完成");
inline const QString AppDone = QStringLiteral("已成功导出演示项目");
inline const QString AppFailed = QStringLiteral("导出演示项目失败！");
inline const QString AppPrompt = QStringLiteral("正在为你导出演示播放包，请稍候...");
} // namespace ExportCommandTexts
