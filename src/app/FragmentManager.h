#pragma once
// The file choice behind the main window's project-fragment commands: the save dialog for
// an export ("项目碎片|*.mx") and the open dialog for an import, each handing the chosen
// file to the procedure that writes or merges the fragment. The main window makes one for
// each command and frees it afterwards.

#include <QString>
#include <functional>

class QWidget;

enum TFragmentType { FtProject, FtPage, FtCom };

class TFragmentManager {
public:
    explicit TFragmentManager(QWidget* AParent = nullptr) : FParent(AParent) {}

    // Asks for the file to write (FDefaultName proposed) and hands it to AProc.
    void ExportFragmentForProject(TFragmentType AType, const std::function<void(const QString&)>& AProc);
    // Asks for a fragment file and hands its name to AProc: a missing file says
    // "文件不存在", a procedure that raises "导入碎片出现异常。".
    void Merger(TFragmentType AType, const std::function<void(const QString&)>& AProc);

    // The file name the save dialog proposes; empty: the filter's text.
    QString FDefaultName;
    // The dialogs; tests replace them. They get the filter ("项目碎片|*.mx") and, for
    // saving, the proposed name, and answer the chosen file (empty: cancelled).
    std::function<QString(const QString& AFilter, const QString& AName)> OnAskSaveFileName;
    std::function<QString(const QString& AFilter)> OnAskOpenFileName;

    // The filter of a kind of fragment.
    static QString FilterOf(TFragmentType AType);

private:
    QWidget* FParent;
};
