#pragma once
// The fragments: files that carry part of a prototype from one project to another. A
// component fragment (".cx") holds a selection of components with their pictures and a
// thumbnail; this manager writes and reads it itself. A project fragment (".mx") holds
// pages; the project writes and reads it, and this manager only asks for the file. The
// main window makes one manager for each fragment command and frees it afterwards.
//
// A component fragment is a ZIP archive: "index.xml", the component sheet in which every
// non-empty "URL" element holds the bare name of its picture in the archive; each picture
// under the project archive's image folder, "\" and that name; at most one PNG thumbnail
// under the thumbnail folder. Names in an archive never become paths as they stand: a
// picture name is taken only when it is a GUID with a short extension, and every picture
// is written into the temp folder.

#include <QImage>
#include <QPointer>
#include "controls/PromptWindows.h"
#include <QString>
#include <functional>
#include <memory>

class QWidget;

enum TFragmentType { FtProject, FtPage, FtCom };

class TFragmentManager {
public:
    explicit TFragmentManager(QWidget* AParent = nullptr);
    ~TFragmentManager();
    TFragmentManager(const TFragmentManager&) = delete;
    TFragmentManager& operator=(const TFragmentManager&) = delete;

    // Asks for the file to write (FDefaultName proposed) and hands it to AProc.
    void ExportFragmentForProject(TFragmentType AType, const std::function<void(const QString&)>& AProc);
    // Asks for a fragment file: a missing file says "文件不存在"; a project fragment's name
    // goes to AProc, a component fragment is read and AProc gets its sheet (empty when it
    // could not be read). A procedure that raises says "导入碎片出现异常。".
    void Merger(TFragmentType AType, const std::function<void(const QString&)>& AProc);
    // Asks for the file (FDefaultName proposed) and writes the sheet ASheet with its
    // pictures and the thumbnail ASnapshot (none when null) as a component fragment.
    // True when written; cancelled: false, nothing written. A failure says
    // "导出碎片出现异常。" and leaves a file of that name as it was.
    bool ExportFragmentForControl(const QString& ASheet, const QImage& ASnapshot);

    // The full-window cover over the main window with a title and a detail (made on first
    // use); pending events are processed. Finish takes it away.
    void UpdateProgress(const QString& ATitle, const QString& ADetail);
    void Finish();
    TFullScreenAlertWindow* ProgressWindow() const { return FProgressWin.data(); }

    // The file name the save dialog proposes; empty: the filter's text.
    QString FDefaultName;
    // The dialogs; tests replace them. They get the filter ("项目碎片|*.mx") and, for
    // saving, the proposed name, and answer the chosen file (empty: cancelled).
    std::function<QString(const QString& AFilter, const QString& AName)> OnAskSaveFileName;
    std::function<QString(const QString& AFilter)> OnAskOpenFileName;

    // The filter of a kind of fragment.
    static QString FilterOf(TFragmentType AType);

    // ---- the component fragment format ----
    // Writes the archive to AFileName (under a temporary name, renamed when complete).
    // Pictures are taken only from the temp and preview folders; another "URL" is emptied
    // and logged. Raises TVantException on failure.
    static void WriteComFragment(const QString& AFileName, const QString& ASheet, const QImage& ASnapshot);
    // The sheet of a component fragment with its pictures written into the temp folder and
    // every "URL" the full path of its file. Each picture is written once; a temp file of
    // its name that holds other bytes is left alone and the picture gets a new name. Raises TVantException when the
    // file is no archive, has no "index.xml" or lacks a picture it names.
    static QString ReadComFragment(const QString& AFileName);
    // ReadComFragment; a failure says "导入碎片出现异常。" and gives an empty text.
    static QString LoadComFragment(const QString& AFileName);
    // The local file a sheet's "URL" names when a fragment may take it (a picture of the
    // project or a file of the temp or preview folder); empty otherwise.
    static QString FragmentPictureSource(const QString& AURL);

private:
    // The save dialog's answer for the filter (empty: cancelled).
    QString AskSaveFileName(const QString& AFilter);

    QWidget* FParent;
    QPointer<TFullScreenAlertWindow> FProgressWin;
};
