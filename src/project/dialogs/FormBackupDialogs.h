#pragma once
// The backup dialogs: the size prompt (TFrmCheckAlert), the history of a project's or of
// every project's backups with page thumbnails and a typed confirmation before a restore
// (TFrmProjectHistory), and the clean dialog that deletes all backups of the projects
// ticked (TFrmCleanBackup). Dates show as "yyyy/MM/dd HH:mm:ss" and "yyyy-MM-dd"; ages
// count from TBackupManager::Now.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/forms/DialogForm.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TBackupEntry;
class TBackupManager;
class TProjectManager;
class TUxCheckBox;
class TUxComboBox;
class TUxlabel;

// "备份文件大小已超%sM，是否立即清理？" with Yes and No, and "不再提示清理", which switches the
// check off at once.
class TFrmCheckAlert : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmCheckAlert(QWidget* AOwner = nullptr);
    QLabel* Lab_Content = nullptr;
    TUxCheckBox* Chk_NoAlert = nullptr;
    TUxlabel* Lab_MoreClean = nullptr;

protected:
    void InitStringResource() override;
};

class TFrmProjectHistory : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr const char* DateFormat = "yyyy/MM/dd HH:mm:ss";

    explicit TFrmProjectHistory(QWidget* AOwner = nullptr);
    ~TFrmProjectHistory() override;

    TBackupManager* HistoryManager() const { return FHistoryManager; }
    // Starts loading a global manager's list; the dialog fills itself once shown and loaded.
    void SetHistoryManager(TBackupManager* AValue);
    TBackupEntry* CurrentHistoryEntry() const { return FCurrentHistoryEntry; }
    // A global manager's dialog shows first the backups made of this project file.
    QString PreferredProjectPath;

    // Asks the path a backup is restored to without an open project; tests replace it.
    // Empty: cancelled.
    static std::function<QString(const QString& ASuggested)> OnAskRestoreFileName;

    QWidget* Rct_None = nullptr;
    QLabel* Lab_Alert = nullptr;
    QWidget* Lay_Content = nullptr;
    QListWidget* Lst_HistoryThumb = nullptr;
    QWidget* Layout4 = nullptr;
    TUxComboBox* Cmb_SwitchProject = nullptr;
    QLabel* Lab_Name = nullptr;
    QLabel* Lab_Info = nullptr;
    QListWidget* Lst_HistoryRecord = nullptr;
    QLabel* Lab_BackupProperites = nullptr;
    QPushButton* Btn_Help = nullptr;

public slots:
    // OK asks for the typed confirmation first (and, without a project, the path).
    void done(int r) override;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    bool IsProjectManager() const;
    // Whether the manager still lists the entry: a backup written while the dialog is open
    // prunes the oldest, and those whose files are gone, and deletes their entries.
    bool IsListed(const TBackupEntry* AEntry) const;
    void FillDialog();
    void ShowEntries(const QList<TBackupEntry*>& AList);
    void SelectVersion(int ARow);
    // Decodes the thumbnails of the version shown that the list shows now and has not yet.
    void ShowVisibleThumbs();
    // Lets the version shown go: its thumbnails, shown and read.
    void ReleaseVersion();
    void OkClick();

    TBackupManager* FHistoryManager = nullptr;
    TBackupEntry* FCurrentHistoryEntry = nullptr;
    QList<TBackupEntry*> FShownEntries;
    bool FShown = false;
};

class TFrmCleanBackup : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmCleanBackup(QWidget* AOwner = nullptr);
    ~TFrmCleanBackup() override;

    TProjectManager* ProjectManager = nullptr;

    TUxCheckBox* Chk_SelectAll = nullptr;
    QListWidget* Lst_Projects = nullptr;
    QLabel* Lab_Alert = nullptr;
    QWidget* Layout_Prompt = nullptr;
    QLabel* Lab_Prompt = nullptr;
    // A cleaning is under way (the list matches the folder once it has ended).
    bool IsCleaning() const { return FCleaning; }

public slots:
    void done(int r) override;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void FillList();
    void ShowPrompt(const QString& AText);
    void OkClick();
    // Deletes the next file of the cleaning; queued after each file.
    void CleanStep();
    void EndCleaning();

    std::unique_ptr<TBackupManager> FManager;
    QList<QList<TBackupEntry*>> FGroups; // one per row of Lst_Projects
    bool FLoadStarted = false;
    bool FCleaning = false;
    int FCleanRow = -1;      // the row being cleaned
    QStringList FCleanFiles; // what is left of its files
};
