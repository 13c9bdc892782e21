#pragma once
// The options dialog: the page settings (snapping, grid, colours, the edited group's
// background, the device frame), the system settings (updates, start page, paste, link
// flags, backups) and, where cloud sync exists, its prompts. Every control writes its
// option as soon as it changes (the settings file is saved at once); where the open page
// is affected the change is applied to the page worker (or its container) too, so it shows
// behind the dialog. "恢复默认设置" puts the default set back, except the installation's
// settings (service addresses, proxy), and loads every control again.

#include <QUrl>
#include <functional>

#include "foundation/forms/DialogForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TNumberEdit;
class TProjectManager;
class TUxComboColorBox;
class TVantPageWorkContainer;
class TVantPageWorker;

enum TSettingType { StPage, StSystem, StSync, StProxy };

class TFrmAppSetting : public TFrm_Dialog {
    Q_OBJECT
public:
    // "选项", 900 x 620, opened on the system category.
    explicit TFrmAppSetting(QWidget* AOwner = nullptr);
    ~TFrmAppSetting() override;

    // Shows the category's page and selects its entry; a category without an entry (cloud
    // sync where there is none) changes nothing.
    void SwitchAppSetting(TSettingType AType);
    TSettingType CurrentSetting() const { return FCurrentSetting; }

    // The open page's worker (nullptr without a project); its background colour and frame
    // state are shown.
    TVantPageWorker* PageWorker() const { return FPageWorker; }
    void SetPageWorker(TVantPageWorker* AValue);
    // The open project's manager: its backup manager takes the interval, the clean-up
    // dialog its backups.
    TProjectManager* ProjectManager() const { return FProjectManager; }
    void SetProjectManager(TProjectManager* AValue) { FProjectManager = AValue; }
    // The work area holding the worker: it takes the guide-line colour.
    TVantPageWorkContainer* PageWorkerContainer() const { return FPageWorkerContainer; }
    void SetPageWorkerContainer(TVantPageWorkContainer* AValue) { FPageWorkerContainer = AValue; }

    // The category entries as listed ("  页面", "  系统" and, where cloud sync exists,
    // "  云同步").
    QStringList CategoryTexts() const;
    // Every control set from its option again.
    void LoadControls();
    // "恢复默认设置": asks, and on Yes resets the options and reloads the controls.
    void RestoreDefaults();

    // Opens the backup folder in the desktop's file manager (tests put in their own).
    static std::function<void(const QUrl&)>& OpenFolderHook();

    // ---- the category list and pages ----
    QListWidget* Lst_SettingType = nullptr;
    QStackedWidget* Pages = nullptr;
    QWidget* Pnl_Page = nullptr;
    QWidget* Pnl_System = nullptr;
    QWidget* Pnl_Sync = nullptr;
    QPushButton* Btn_Close = nullptr;
    QLabel* Lab_RestoreDefaults = nullptr;

    // ---- page ----
    QCheckBox* Chk_Page_SnapAlign = nullptr;
    TUxComboColorBox* Ccb_Page_SnapLineColor = nullptr;
    QCheckBox* Chk_Page_SnapToGrid = nullptr;
    QCheckBox* Chk_Page_ShowGrid = nullptr;
    TUxComboColorBox* Ccb_Page_GridLineColor = nullptr;
    QComboBox* Cmb_Page_GridSize = nullptr;
    QCheckBox* Chk_Page_IsShowShellFrame = nullptr;
    TUxComboColorBox* Ccb_Page_BackgroundColor = nullptr;
    QRadioButton* Rb_Page_Transparent = nullptr;
    QRadioButton* Rb_Page_Translucent = nullptr;
    QRadioButton* Rb_Page_Opacity = nullptr;
    QCheckBox* Chk_Page_SelectComIntersect = nullptr;
    TUxComboColorBox* GuideLineColorBox1 = nullptr;
    QCheckBox* Chk_WorkShellFrameDefault = nullptr;
    TUxComboColorBox* Cmb_WorkShellFrameFillColor = nullptr;
    TUxComboColorBox* Cmb_WorkShellFrameStrokeColor = nullptr;

    // ---- system ----
    QCheckBox* Chk_System_AutoUpdate = nullptr;
    QCheckBox* Chk_ShowStartupForm = nullptr;
    QCheckBox* Chk_DeleteMorePageAlert = nullptr;
    QCheckBox* Chk_Paste = nullptr;
    QCheckBox* Chk_ShowLinks = nullptr;
    QCheckBox* chk_System_AutoBackup = nullptr;
    TNumberEdit* NumberEdit_BackupInternal = nullptr;
    QCheckBox* Chk_SystemBackupAlertClean = nullptr;
    QComboBox* Cmb_SystemBackupDirectorySize = nullptr;
    QPushButton* Btn_SystemOpenBackupFile = nullptr;
    QPushButton* Btn_SystemBackupClean = nullptr;

    // ---- cloud sync ----
    QCheckBox* Chk_Prompty_with_Open = nullptr;
    QCheckBox* Chk_Prompt_with_Close = nullptr;
    QCheckBox* Chk_Prompt_With_Push = nullptr;

signals:
    // The link-flag option changed while no page worker is set (with one, the worker
    // reports it itself).
    void OnComLinkFlagVisibleChanged(QObject* ASender);

protected:
    void InitStringResource() override;

private:
    void BuildPagePage();
    void BuildSystemPage();
    void BuildSyncPage();
    void Connect();
    // Runs a change: nothing while the controls are being loaded; otherwise the option is
    // stored and the file saved.
    void Store(const std::function<void()>& AStore);
    // Every option that shows on the open page applied to the worker and the container.
    void ApplyPageOptions();
    // The grid size list's choice or typed text.
    void GridSizeChanged();
    // The backup interval's committed text.
    void BackupIntervalChanged();
    void ShowLinksChanged(bool AValue);
    // The shell colours and drawing: applied, and the page snapshots made again.
    void ShellFrameChanged();
    void UpdateEnabling();

    TSettingType FCurrentSetting = StSystem;
    TVantPageWorker* FPageWorker = nullptr;
    TProjectManager* FProjectManager = nullptr;
    TVantPageWorkContainer* FPageWorkerContainer = nullptr;
    QButtonGroup* FFreezeGroup = nullptr;
    bool FLoading = false;
};
