#pragma once
// The program's main window. It holds at most one open project: the project manager, the
// page tree in the right panel, the page worker in the work area and the status line. It
// is built step by step by AppInit, opens, creates, saves and closes projects (with their
// prompts), carries the action table, and routes the input: the window-wide input hub
// first, then the shortcuts and the focused control, then the window's own keys (letter
// keys over the work area create components).
//
// Subsystems that do not exist yet (menus, libraries, inspector, cloud sync, update check,
// snapshot cache) have no step here.

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/FrameStartup.h"
#include "app/ModalMemo.h"
#include "app/instance/UncleanExit.h"
#include "app/libraries/VantLibraryMenus.h"
#include "controls/dragdrop/VantForm.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/AssetTypes.h"
#include "foundation/core/VantTypes.h"
#include "services/cloud/CloudTypes.h"

class IProjectDisplay;
class QFrame;
class QHBoxLayout;
class QListWidget;
class TUxTabButtonBar;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class TNumberEdit;
class TUXSplitter;
class TUXSplitterHost;
class QVBoxLayout;
class QWindow;
class TAcrossAction;
class TMainManager;
class TProjectManager;
class TQuickComboEdit;
class TUXSpeedButton;
class TUndoManager;
class TUXListBox;
class TVantComModel;
class TVantComMasterModel;
class TVantLibraryMenuHelper;
class QListWidgetItem;
class TVantPageItem;
class TVantDrawerGroup;
class TVantDrawerItem;
class TVantCacheAdapter;
class TVantPage;
class TVantGroup;
class TVantImage;
class IAutoFill;
class TVantPageWorker;
class QComboBox;
class TVantPageWorkContainer;
class TVantPageWorkScrollArea;
class TVantAssetLib;
class TVantAssetLibGroup;
class TVantComAssetLibGroup;
class TVantImageAssetLibGroup;
class TVantTemplateAssetLibGroup;
class TVantIconAssetLibGroup;
class TUpdateManager;
class TClockTimer;
class TSyncManager;
class TSyncButton;
class TVantReviewMessageIcon;
class TVantPropPanelContainer;
class TVantComponent;
class QChildEvent;
class TVantPreviewController;
class TVantLinkDragButtonBar;
class TVantLinkDragManager;
class TScrollClipManager;
class TLocalWebServerPresenter;
class TIconZoomer;
class TVantIconTagPanel;
class TQuickSearchAdapter;
class TVantAsset;
class TVantIconAsset;
class TVantLibraryMenuHelper;
class QListWidget;

// One row of the action table: the action's name, caption, shortcut and handler. A row
// without a handler makes a disabled action.
class TFrm_Main;
class TFrame_InteractivePanel;
class TInteractiveTargetComSelector;
class TInteractiveEntry;
class TVantComponent;
struct TMainActionRow {
    const char* Name;
    const char* Caption;
    const char* ShortCut;
    void (TFrm_Main::*Execute)();
};

class TFrm_Main : public TVantForm {
    Q_OBJECT
public:
    explicit TFrm_Main(QWidget* AParent = nullptr);
    ~TFrm_Main() override;

    // The project path of the command line, opened at the first showing (empty: none).
    void SetCommandLinePath(const QString& APath) { FCommandLinePath = APath; }
    // Whether AppInit failed; the window is then unusable and start-up ends.
    bool InitFailed() const { return FInitFailed; }
    // The message shown when AppInit failed.
    const QString& InitError() const { return FInitError; }
    // Whether the first showing's work is done.
    bool FormShowDone() const { return FFormShowDone; }

    // ---- project flows ----
    // The new-project dialog (the platform chosen last preselected), then DoCreateNewProject.
    void CreateNewProject();
    void DoCreateNewProject(const TVantProjectParams& AParams, bool AIsSaveProject);
    // The file dialog, then DoOpenProjectFromFile.
    void OpenProjectFromFile();
    // Opens the file when it exists; otherwise, with AIsAlert, says that it is missing.
    void OpenProjectFromFile(const QString& AFileName, bool AIsAlert);
    void DoOpenProjectFromFile(const QString& AFileName);
    // Closes the open project (asking to save with AAskSave); true when no project is open
    // afterwards.
    bool CloseProjectQuery(bool AAskSave);
    // The save-as dialog and save; true when the project was saved.
    bool SaveProjectAs();
    // Asks the file name of SaveProjectAs; tests replace it. Empty: cancelled.
    std::function<QString(const QString& ASuggested)> OnAskSaveFileName;
    // Asks the file of OpenProjectFromFile(); tests replace it. Empty: cancelled.
    std::function<QString()> OnAskOpenFileName;
    // Ask the file a project fragment is written to (with the filter and the proposed
    // name) and the fragment file to merge; tests replace them. Empty: cancelled.
    std::function<QString(const QString& AFilter, const QString& AName)> OnAskFragmentSaveFileName;
    std::function<QString(const QString& AFilter)> OnAskFragmentOpenFileName;

    // The page-properties panel's apply: to the open page after a question, or, when a
    // value is to reach every page of a project of more than one page, to all pages once
    // "apply" is typed (then the project's defaults follow the flags). AIsApply tells
    // whether anything was applied.
    void ApplyPageProperties(TPageProperties* AOption, const TApplyRec& AApplyRec, bool& AIsApply);

    // ---- state ----
    TProjectManager* ProjectManager() const { return FProjectManager.get(); }
    TVantPageWorker* PageWorker() const { return FPageWorker; }
    TVantPageWorkContainer* PageWorkContainer() const { return FPageWorkContainer; }
    TVantPageWorkScrollArea* ScrollArea() const { return FScrollArea; }
    // The interaction panel under the work area and the bar above it.
    TFrame_InteractivePanel* InteractivePanel() const { return FInteractivePanel; }
    TUXSplitter* InteractiveSplitter() const;
    // Completes the choice of interaction targets for the open page.
    TInteractiveTargetComSelector* InteractiveTargetComSelector() const { return FInteractiveTargetComSelector.get(); }
    // ---- links (FormMainLinks.cpp) ----
    // The drag of link handles onto pages and components, bound to the one selected
    // component.
    TVantLinkDragManager* LinkDragManager() const { return FLinkDragManager.get(); }
    // ---- the scroll-area editor of phone and pad pages (FormMainScrollClip.cpp) ----
    TScrollClipManager* ScrollClipManager() const { return FScrollClipMananger.get(); }
    // The manager takes the worker of a phone or pad project.
    void BindScrollClipPageWorker(TVantPageWorker* AWorker);
    void ScrollClipBeforePageLoad();
    // The marks are laid out from the page's stored clip area.
    void ScrollClipAfterPageLoad();
    // The lower mark keeps its distance from the page's bottom; the result is stored.
    void ScrollClipContentSizeChanged(float AOldContentHeight, float ANewContentHeight);
    void ScrollClipOrientationChanged();
    void ScrollClipPreviewChanged(bool APreview);
    // The current page's thumbnail, when it needs one.
    void SavePageThumb();
    // The skip rule: the page of that ID opens in the editor; a page that no longer exists
    // is reported and the component's links to it are emptied.
    void SkipToLinkTargetPage(const QString& AComID, const QString& ATargetPageID);
    // A page made from a link bar of the component AComID and linked from it.
    void CreatePageWithLink(const QString& AComID);
    // Asks the title and the clone choice of a page made from a link bar; tests replace it.
    // False: cancelled.
    std::function<bool(QString& ATitle, bool& AIsClone, bool AShowClone)> OnAskNewPageWithLink;
    QComboBox* ZoomBox() const { return Cmb_Zoom; }
    TUXSpeedButton* OrientationButton() const { return SpBtnOrientation; }
    TMainManager* MainManager() const { return FMainManager.get(); }
    TFrameStartup* StartupFrame() const { return FStartupFrame; }
    QLabel* StatusLabel() const { return Lab_PageWokeStatus; }
    TNumberEdit* CopiesEdit() const { return Edt_SearchCopiesCount; }
    // The search box of the top bar (the component catalogue's kinds).
    TQuickComboEdit* SearchBox() const { return QuickComboEdit_Search; }
    QWidget* WorkArea() const { return FWorkArea; }
    QWidget* LeftPanel() const { return Lay_LeftPanel; }
    QWidget* RightPanel() const { return Lay_RightPanel; }
    // The bars beside the side panels; a click on a bar's grip hides or shows its panel.
    TUXSplitter* LeftSplitter() const { return Splitter_Left; }
    TUXSplitter* RightSplitter() const { return Splitter_Right; }
    // A hidden side panel keeps its bar (and grip) at the window's edge; showing it gives
    // back the width it had (the left one at least 110).
    void SetLeftPanelHidden(bool AHide);
    void SetRightPanelHidden(bool AHide);
    bool IsLeftPanelShown() const { return !FLeftPanelHidden; }
    bool IsRightPanelShown() const { return !FRightPanelHidden; }
    // ---- the window's frame: library panels, right panels, layout (FormMainPanels.cpp) ----
    // The left panel shows one library kind at a time; the right panel the project or the
    // help links.
    TLibType CurrentLibType() const { return FCurrentLibType; }
    TLibType OldMyLibType() const { return FOldMyLibType; }
    int CurrentFuncPanelType() const { return FCurrentFuncPanelType; }
    // Shows the panel of the kind (ignored while a switch runs), ticks its top-bar button.
    void ShowLeftPanel(TLibType AKind);
    // 0: the project panel, 1: the help panel.
    void ShowRightPanel(int AKind);
    // Ctrl+Tab: components, icons, the last my-library kind, masters, components.
    void ActRightSwitchLibExecute();
    // The right panel shows the project.
    void ActDisplayProjectPanelExecute() { ShowRightPanel(0); }
    // The top bar and the work area without (false) or with (true) an open project.
    void SetProjectUIState(bool AOpen);
    // The layout button's state, picture and hint for the side panels shown.
    void UpdateLayoutButton();
    // A click on the layout button: both panels hide, or the remembered ones come back.
    void OnLayBtnMouseUp();
    // The side panels' visibility, as the user left it last.
    void RememberPanelLayout();
    // The interaction panel expanded (its stored height) or folded to its title bar.
    void SetInteractivePanelExpanded(bool AExpanded, bool ASave);
    bool IsInteractivePanelExpanded() const { return FIsInteractvePanelExpanded; }
    // The panel widths and the interaction panel's state into the settings.
    void SaveInterfaceState();
    // The centre part of the top bar over the middle of the work area.
    void Lay_WorkAreaResize();
    TUXSpeedButton* LibButton(TLibType AKind) const;
    TUXSpeedButton* ProjectButton() const { return Btn_Project; }
    TUXSpeedButton* HelpButton() const { return Btn_Help; }
    TUXSpeedButton* LayoutButton() const { return Btn_LayExpand; }
    QWidget* ToolbarPart(const QString& AName) const;
    QWidget* LibPanel(TLibType AKind) const;
    TUxTabButtonBar* MyLibsTabBar() const { return CustomLibTabBar; }
    QWidget* HelpPanel() const { return Pnl_Help; }
    QListWidget* HelpList() const { return ListBox_Help; }
    QWidget* HelpLoadingIndicator() const { return AniIndicator_Help_Loading; }
    // The component drawer (sections of the catalogue's classes 2 to 7) and the list of the
    // basic kinds above it.
    TVantDrawerGroup* ComDrawer() const { return FVantComDrawer; }
    TUXListBox* BasicComsList() const { return Lst_BasicComs; }
    TAcrossAction* Action(const QString& AName) const { return FActions.value(AName); }
    const QHash<QString, TAcrossAction*>& Actions() const { return FActions; }
    bool IsFullScreen() const { return FIsFullScreen; }
    // The full-window preview while it runs (nullptr otherwise).
    TVantPreviewController* PreviewController() const;
    // F5: the full-window preview of the open page, once no interaction runs. Nothing
    // without an open page, while a link is dragged or while a preview runs.
    void ActPreviewExecute();
    // The pause (milliseconds on the foundation clock) in front of a ready preview, under
    // the prompt "正在准备预览....", the window busy; 0 starts it at once without a prompt.
    int PreviewPauseMs = 1000;
    // Ctrl+F5 and the top bar's "在手机中演示": the phone preview panel of the saved project.
    // Nothing while it is open or without a project; a never-saved project is refused.
    void ActRunExecute();
    // The phone preview's presenter while its panel is open (nullptr otherwise).
    TLocalWebServerPresenter* LocalWebPresenter() const;
    // Ends the phone preview: the panel goes, the server stops and its port is given back.
    void CloseLocalWebPreview();
    // Enables and disables the actions for the state of the window.
    void ActionListUpdate();
    // The update check (made at start-up, step 10).
    TUpdateManager* UpdateManager() const { return FUpdateManager; }
    // Cloud sync of the open project: only with a service address and the Chinese interface.
    TSyncManager* SyncManager() const { return FSyncManager; }

    // The editing shortcuts (Part of the action table) on and off.
    void ActiveComActionShortCuts();
    void DeactiveSelectedComActionShortCuts();
    void DeactiveAllComActionShortCuts();

    // The action rows, in their order.
    static const QList<TMainActionRow>& ActionRows();

    // ---- the component look and the small shell dialogs (FormMainLooks.cpp) ----
    // Switches the component look (nothing when it is current): the selection is cleared
    // and the page written back, the picture cache emptied, the catalogue read for the
    // look, the drawer refilled and the page loaded again, its unsaved edits kept.
    void SwitchComponentSkin(TVantComponentSkinType ALook);
    // After a project was created or opened: the look chooser, once per profile.
    void FirstProjectSkinPrompt();
    // Ticks Act_Sketch or Act_Wireframe for the catalogue's look.
    void UpdateSkinActions();
    void ActSketchExecute();
    void ActWireframeExecute();
    void ActAboutExecute();
    void ActVantWechatExecute();

    // ---- property window ----
    // The property window at the bottom of the project panel, the bar above it and what it
    // shows (the page's properties or the layout panel).
    QWidget* PropWindow() const { return FPropWindow; }
    TUXSplitter* PropWindowSplitter() const { return Splitter_PropWindow; }
    TVantPropPanelContainer* PropPanelContainer() const { return FPropPanelContainer; }
    // The page-properties rule: outside preview, with a current page, the property window
    // shows the page's properties while the page's top level is the active group, and
    // nothing while a group is edited.
    void PagePropertiesRule();

    // ---- project panel ----
    // The open project's page tree (nullptr without a project).
    IProjectDisplay* ProjectDisplay() const;
    // The page tree's context menu, its item of that name, the title row's buttons and
    // the page-status popup.
    QMenu* ProjectMenu() const { return Pop_Projects; }
    QAction* ProjectMenuItem(const QString& AName) const;
    TUXSpeedButton* ProjectMoveUpButton() const { return UXSBtn_ProjectMoveUp; }
    TUXSpeedButton* ProjectMoveDownButton() const { return UXSBtn_ProjectMoveDown; }
    TUXSpeedButton* PageStatusButton() const { return Btn_ChangePageStatus; }
    QFrame* PageStatusPopup() const { return Popup_ChangePageStatus; }
    // The title row's search button and the page search box it shows.
    TUXSpeedButton* ProjectSearchButton() const { return UXSBtn_Search; }
    TQuickComboEdit* ProjectSearchBox() const { return QuickSearch_Project; }
    // The quick menu under the logo button.
    QMenu* MainHotMenu() const { return Pop_MainHot; }
    QMenu* RulerMenu() const { return Pop_Ruler; }
    QMenu* GuideLineMenu() const { return Pop_GuideLine; }
    // Makes the project panel of a project manager (registered with the project manager):
    // rows 28 high, the thumbnail popup on the window the panel sits in.
    static std::unique_ptr<IProjectDisplay> MakeProjectDisplay(TProjectManager* AManager, QWidget* AParent);

    // ---- window life ----
    // The first showing's work: the command-line project and the restore prompt.
    void FormShow();

    // ---- undo ----
    // The undo histories of the open project's page worker; nullptr without one.
    TUndoManager* UndoHost() const;

    // ---- components from outside the page (FormMainPaste.cpp) ----
    // The screen point where the component or page menu opened last; the page menu's paste
    // and the fragment import place there.
    QPointF FComPopupMenuMousePos;
    // Whether the clipboard holds a component sheet, files or a picture.
    static bool IsClipboardPastable();
    // Both paste actions shown only when the clipboard holds something to paste.
    void SetActPasteVisible();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    friend class TMainManager;
    friend class TMainInputFilter;

    // ---- creation: FormCreate and the AppInit steps, in their order ----
    void FormCreate();
    void AppInit();
    void InitStep1TempFolder();
    void InitStep2InputHub();
    void InitStep3Language();
    void InitStep4Flags();
    void InitStep5Fonts();
    void InitStep6Colors();
    void InitStep7Window();
    void InitStep8Texts();
    void InitStep9ActionCaptions();
    void InitStep10Network();
    void InitStep12Catalogue();
    void InitStep16LeftPanel();
    void InitStep11ComDrawer();
    // ---- the component drawer (FormMainComDrawer.cpp) ----
    // The basic list and the drawer's place under the panel's title.
    void BuildComPanel(QVBoxLayout* ALayout);
    // A new, empty drawer of six sections in the left panel, the remembered one open.
    void BuildComDrawer();
    // The drawer built anew with one item per model in the list of its class.
    void FillComDrawer(const QList<TVantComModel*>& AModels);
    // The basic list's columns and height for the left panel's width.
    void Lay_LeftPanelResize();
    // A double click on a component list adds the selected kind to the page.
    void Lst_ComsDblClick(TUXListBox* AList);
    // The column count of a component list for its width.
    void Lst_ComsResize(TUXListBox* AList);
    void ComDrawerItemOpened(TVantDrawerItem* AItem);
    void InitStep17RightPanel();
    // The project panel's title row (title, move up and down, page status) and the page
    // tree's context menu.
    void BuildProjectPanelTitle(QVBoxLayout* ALayout);
    void BuildProjectMenu();
    void BuildPageStatusPopup();
    // ---- the project as a whole (FormMainFragments.cpp) ----
    // The page search box under the title row, hidden until the search button is ticked.
    void BuildProjectSearch(QVBoxLayout* ALayout);
    void UXSBtn_SearchCheckChanged();
    // A page chosen in the search box is opened in the tree; the box keeps the focus.
    void QuickSearch_ProjectQuickSelected(const QString& AKey);
    void BuildMainHotMenu();
    void ActExportProjectFragmentExecute();
    void ActImportProjectFragmentExecute();
    void ActProjectHistoryExecute();
    // The history backups: of the project at AProjectPath (empty: of the open project, or
    // of every project without one).
    void ShowHistoryOfProject(const QString& AProjectPath);
    // Enables and shows the context menu's items for what the tree can do now.
    void Pop_ProjectsPopup();
    // Runs one action of the page tree (nothing without a project).
    void RunProjectAction(int AAction, void* APointer = nullptr);
    void Btn_ChangePageStatusClick();
    // The side panels at their stored widths (a hidden one at 0).
    void ApplyPanelWidths();
    // The bars' limits on a shown panel, none on a hidden one.
    void ApplyPanelLimits();
    void InitStep18PropWindow();
    // The property window after a change of the page worker's selection.
    void PropWindowSelectionChanged(const QList<TVantComponent*>* ASelection);
    // Whether a colour editor of the inspector has its drop-down open.
    bool IsInspectorColorBoxOpen() const;
    // The Links tab's animation for the selection's links.
    void LinkAnimationChosen(TVantLinkAnimateType AType);
    // The inspector follows a new (or no) page worker.
    void InspectorPageWorkerBound();
    // The property window's bar limits: 20 to the project panel's height less 100.
    void UpdatePropWindowLimits();
    void InitStep20WorkArea();
    void InitStep21Hints();
    void InitStep25LinkDrag();
    void InitStep26ScrollClip();
    void AppFinalize();

    // ---- building the window (layout) ----
    void BuildTopBar(QVBoxLayout* ALayout);
    void BuildStatusLine(QVBoxLayout* ALayout);
    // The zoom box lists the worker's zoom steps and shows its step (empty without a worker).
    void UpdateZoomBox();
    void CreateActions();
    TUXSpeedButton* AddBarButton(QWidget* ABar, const QString& AObjectName, const QString& AActionName,
                                 const QString& APicture);

    // ---- the application status ----
    void AppStatusChange();

    // ---- project flows ----
    void CreateProjectManager();
    void BindProjectTree();
    void FreeProjectManager();
    void CreatePageWorker(const TVantProjectParams& AParams);
    void FreePageWorker();
    void AfterProjectShown();
    bool NormalClose(bool AIsSaved);
    void UpdateCaption();
    void SetWorkAreaVisible(bool AVisible);
    // A target chosen in the interaction panel (or by the link handle): completed through
    // the target selector.
    void InteractiveTargetSelect(QObject* ASender, TVantComponent* ASourceCom, TInteractiveEntry* AEntry,
                                 const QString& ANewTargetID, const QString& AParamName, const QVariant& AValue);
    // The link drag manager follows the selection, the page worker and the components.
    void LinkDragSelectionChanged(const QList<TVantComponent*>* ASelection);
    void BindLinkDragPageWorker(TVantPageWorker* AWorker);
    // ---- rulers and guide lines (FormMainRulers.cpp) ----
    void InitRulersAndGuideLines();
    void BindGuideLinePageWorker(TVantPageWorker* AWorker);
    // The open page's guide lines into its document, and back into the work area.
    void SaveGuideLines();
    void LoadGuideLines();
    void GuideLineValueChanged();
    // A guide line deleted or locked: the page is modified and its document updated.
    void GuideLinesEdited();
    void UpdateRulerCaptions();
    void ActShowRulerExecute();
    // ---- cropping and slicing images (FormMainCrop.cpp) ----
    void ActCropImageExecute();
    void ActBreakImageExecute();
    // Keys while an image is cropped or sliced; true when the stroke is taken.
    bool RouteCropInput(QEvent* AEvent);
    void ActShowGuideLinesExecute();
    void ActRulerModePixelExecute();
    void ActRulerModePercentExecute();
    void ActDeleteGuidelineExecute();
    void ActDeleteAllGuidelinesExecute();
    void ActLockGuideLineExecute();
    void BindComLinkEvents(TVantComponent* ACom);
    void BindPageComLinkEvents();
    void HideLinkTargetIndicators();
    void ShowLinkTargetPageThumb(TVantLinkDragButtonBar* ABar, bool AShow);
    void ShowStartupFrame();
    void HideStartupFrame();
    void CenterStartupFrame();
    void StoreLayout();
    QString SaveFileNameDialog(const QString& ASuggested);

    // ---- action handlers ----
    void ActProjectNewExecute();
    void ActProjectOpenExecute();
    void ActProjectCloseExecute();
    void ActProjectSaveExecute();
    void ActProjectSaveAsExecute();
    void ActCleanRecentExecute();
    void ActProjectNewPageExecute();
    void ActProjectNewModuleExecute();
    void ActExitExecute();
    void ActUndoExecute();
    void ActRedoExecute();
    void ActFullScreenExecute();
    void ActZoomInExecute();
    void ActZoomOutExecute();
    // The grid shown or not, snapping to it or not (both stored in the settings).
    void ActDisplayGridExecute();
    void ActAlignGridExecute();
    // Turns an empty phone or tablet page between portrait and landscape.
    void ActChangeScreenOrintExecute();
    // The editing of the selection: copy, cut (copy, then delete), paste at the default
    // place, clone 6 units further, delete, select all and none; each on the active group.
    void ActCopyComExecute();
    void ActCutComExecute();
    void ActPasteComExecute();
    void ActPasteComFromMousePointExecute();
    void ActExportControlFragmentExecute();
    void ActImportControlFragmentExecute();
    // The page takes the drops of the library lists.
    void InitPageDrops();
    // FComPopupMenuMousePos in the active group's coordinates.
    QPointF PopupPointInActiveGroup() const;
    void ActCloneComExecute();
    void ActDeleteComExecute();
    void ActSelAllComExecute();
    void ActUnSelAllComExecute();
    // The stacking order, the alignment and spacing, and the sizes of the selection (the
    // layout panel's buttons and edits reach the same handlers).
    void ActBringToFrontExecute();
    void ActSendToBackExecute();
    void ActMoveUpLayerExecute();
    void ActMoveDownLayerExecute();
    void ActComLeftAlignExecute();
    void ActComHoriCenterAlignExecute();
    void ActComRightAlignExecute();
    void ActComTopAlignExecute();
    void ActComVertCenterAlignExecute();
    void ActComBottomAlignExecute();
    void ActComSpaceHoriExecute();
    void ActComSpaceVertExecute();
    // ---- keyboard nudging, text steps and the text editors (FormMainInspector.cpp) ----
    // Moves the selection one unit (snap-grid actions: one grid step).
    void ActMoveComLeftExecute();
    void ActMoveComRightExecute();
    void ActMoveComUpExecute();
    void ActMoveComDownExecute();
    void ActMoveComSnapGridLeftExecute();
    void ActMoveComSnapGridRightExecute();
    void ActMoveComSnapGridUpExecute();
    void ActMoveComSnapGridDownExecute();
    // One unit narrower, wider, lower, higher.
    void ActSizeComByOnePixelLeftExecute();
    void ActSizeComByOnePixelRightExecute();
    void ActSizeComByOnePixelUpExecute();
    void ActSizeComByOnePixelDownExecute();
    // The text size of the selected text components one step up or down.
    void ActSetComPropIncreaseExecute();
    void ActSetComPropDecreaseExecute();
    void ActTextComBoldExecute();
    void ActTextComItalicExecute();
    void ActTextComUnderlineExecute();
    // The in-place text editor on the one selected text component.
    void ActDisplayTextinputerExecute();
    // The remark of the one selected component, in the modal memo "请输入备注".
    void ActRemarkExecute();
    // The page worker's action on the selection, outside preview with a page open.
    TVantPageWorker* EditingWorker() const;
    void ChangeComsZOrder(int AMode);
    void ChangeComsAlignment(int AMode);
    void ChangeComsSize(int AMode, float AValue);
    // The group the editing actions work on: the active group of the open page outside
    // preview (nullptr otherwise).
    TVantGroup* EditedGroup() const;
    // One zoom step of the page worker, made by an action (the zoom box only follows it).
    void ZoomByAction(void (TVantPageWorker::*AStep)());

    // ---- export and print (FormMainExport.cpp) ----
    // Each runs only with a page open, outside preview, while the application is idle.
    void ActExportImagesExecute();
    void ActExportHtmlExecute();
    void ActExportAppExecute();
    void ActPrintCurrentPageExecute();
    void ActPrintAllPagesExecute();
    bool CanRunExportCommand() const;

    // ---- the web service: update check and sharing (FormMainServices.cpp) ----
    // Both run only with a web-service address; sharing needs an open page.
    void ActCheckForUpdateExecute();
    void ActShareExecute();
    void ActProjectRemoteExecute();
    TUpdateManager* FUpdateManager = nullptr;
    // The cloud projects list: download, delete, publish.
    void ActSyncProjectListExecute();
    void InitSyncManager();
    TSyncManager* FSyncManager = nullptr;

    // ---- the signed-in user and cloud sync (FormMainAccount.cpp, FormMainSync.cpp) ----
public:
    // The top bar's avatar, sync, sync-menu and publish buttons and the sync badge.
    TVantReviewMessageIcon* AvatarButton() const { return Btn_UserAvatar; }
    TUXSpeedButton* SyncProjectButton() const { return Btn_SyncProject; }
    TUXSpeedButton* SyncMenuButton() const { return Btn_SyncMenu; }
    TUXSpeedButton* PublishButton() const { return Btn_Publish; }
    TSyncButton* SyncBadge() const { return FSyncBadge; }
    // What a choice of the sync menu does ("查看我的云项目", "如何使用", "发布").
    void OnSyncMenuClick(const QString& AText);
    // The interface language the next window starts with (tests; Chinese by default).
    static void SetStartLanguage(TLanguage ALanguage);
    // How many instances run (the instance coordinator's count; tests replace it).
    std::function<int()> OnProcessCount;

private:
    void InitStep22Avatar();
    void InitStep28Sync();
    void CreateAvatarButton();
    void BuildSyncButtons(QHBoxLayout* ABar);
    void BindUserManagerEvents();
    void UnbindUserManagerEvents();
    void OnLoginStateChange(bool ASignedIn);
    void OnAvatarChange();
    void ShowSignedInUser();
    void ShowSignedOutUser();
    void AvatarClick();
    void OnBeforeLogout(bool& ACanLogout);
    void ActLoginExecute();
    int ProcessCount() const;
    // After the first showing: another instance's sign-in reaches this one, and a user must
    // be signed in. False when the window closes for want of one.
    bool RequireSignIn();
    // The online buttons and Act_Login follow the address and the sign-in state.
    void UpdateAccountUI();
    void DoSyncProject(TSyncType AType);
    void SyncStateChanged(TSyncState AState);
    void BtnSyncProjectClick();
    void BtnSyncMenuClick();
    void BtnPublishClick();
    bool IsSignedIn() const;
    // The action a close road hands to the close flow: it goes on (after the current event)
    // only when that road's close was held for a close-time sync, and then once.
    void ResumeAfterCloseSync(std::function<void()> AAction);
    // Set while a close waits for its close-time sync.
    bool FCloseSyncWaiting = false;
    // The project's edit count when the close last went on (after the save question):
    // the close that resumes after its sync asks again only when it moved.
    quint64 FCloseAnswerEditCount = 0;
    TVantReviewMessageIcon* Btn_UserAvatar = nullptr;
    QWidget* Lay_Toolbar_SysButton = nullptr;
    QWidget* Lay_NewProjectShortcut = nullptr;
    TUXSpeedButton* Btn_SyncProject = nullptr;
    TUXSpeedButton* Btn_SyncMenu = nullptr;
    TUXSpeedButton* Btn_Publish = nullptr;
    TSyncButton* FSyncBadge = nullptr;
    // The user manager whose events this window handles.
    QPointer<QObject> FBoundUserManager;

    // ---- the full-window preview (FormMainPreview.cpp) ----
    void StartPreview();
    // The window's layout into the preview (side panels hidden, editing shortcuts off,
    // status asPreview) and back.
    void SetPreviewLayout(bool APreview);
    void OnPreviewControllerEndAfter();
    // Before the preview shows: the window's state kept, full screen, the preview layout.
    void OnPreviewControllerStartBefore();
    // The window's state when the preview began.
    struct TPreviewStatusData {
        bool FullScreen = false;
        bool ShowGuide = false;
        bool ShowRule = false;
    } FPreviewStatusData;
    bool FGuidesBeforePreview = false;

    // ---- masters, the status line's page buttons, page and project events (FormMainMasters.cpp) ----
public:
    // The project's masters in the masters panel, one item per master (its entry, a
    // TVantComMasterModel, is the item's data: MasterEntryOf, ListItemData).
    TUXListBox* MasterList() const { return Lst_Master; }
    TVantComMasterModel* MasterEntryOf(const QListWidgetItem* AItem) const;
    // The list built anew from the project's master module, in the module's order; empty
    // without a project.
    void RefreshMasterList();
    bool HasMasterEntry(const QString& AMasterID) const;
    // Replaces the picture and text of the item of that master, or adds an item.
    void PutMasterEntry(std::unique_ptr<TVantComMasterModel> AEntry);
    // Puts an entry for every master instance among AComs whose master the list lacks
    // (pictured by the page worker).
    void PutMissingMasterEntries(const QList<TVantComponent*>& AComs);
    // An instance of the master at APos (active-group coordinates), selected and recorded
    // as one add step; nullptr when the master or the page is missing.
    TVantComponent* AddMasterAt(const QString& AMasterID, const QPointF& APos);
    // The master list's order: by name or by date (the master module keeps it).
    void SetMasterSortType(TAssetSortType AType);
    // The status line's buttons: the components' link flags, the edited group's background.
    TUXSpeedButton* ComLinksFlagButton() const { return Btn_ShowComLinksFlag; }
    TUXSpeedButton* EditGroupBackgroundButton() const { return Btn_ShowEditGroupBackground; }
    QLabel* GroupChainLabel() const { return Lab_GroupChain; }
    QMenu* MasterMenu() const { return Pop_Master; }
    // The sort button's menus (by name, by date).
    TUXSpeedButton* MasterSortButton() const { return BtnMasterSort; }

public slots:
    // The stored link-flag setting changed (the page worker, the options dialog): the
    // button follows it.
    void OnComLinkFlagVisibleChanged();

private:
    void BuildMasterPanel();
    void BuildStatusPageButtons(QHBoxLayout* ARow);
    void Btn_ShowComLinksFlagCheckChanged();
    void Btn_ShowEditGroupBackgroundCheckChanged();
    void ActMasterExecute();
    void ActUnMasterExecute();
    void ActMasterRemoveExecute();
    void ActMasterRenameExecute();
    void Lst_MasterDblClick();
    void Lst_MasterResize();
    void BtnMasterSortClick();
    void Pop_MasterPopup();
    // The status line's group chain, the background button and the deletion rule's
    // binding on the group now edited.
    void GroupChainChanged();
    // Other components' interactions with ACom (and with the components inside it) go.
    void DeleteComInteractions(TVantComponent* ACom);
    void BindMasterEvents(TProjectManager* AManager);
    // The components read master instances (and pictures) from the open project's document.
    void FollowProjectModel();
    // The page's master instances counted into the master module; and dropped.
    void CreatePageItemEvent(TVantPageItem* AItem);
    void RemovePageItemEvent(TVantPageItem* AItem);
    // Whether Act_Master may turn the selection into a master now.
    bool CanSetMaster() const;
    TUXListBox* Lst_Master = nullptr;
    QMenu* Pop_Master = nullptr;
    TUXSpeedButton* BtnMasterSort = nullptr;
    TUXSpeedButton* Btn_ShowComLinksFlag = nullptr;
    TUXSpeedButton* Btn_ShowEditGroupBackground = nullptr;
    std::vector<std::unique_ptr<TVantComMasterModel>> FMasterEntries;

    // ---- the search box ----
    // Points the search box at the component catalogue.
    void SetupQuickSearch();
    // A result chosen in the search box: its kind is created (the copies the copies edit
    // holds, at the view's top left, one undo step).
    void QuickComboEdit_SearchQuickSelected(const QString& AKey);

    // ---- input ----
    // Sees every event of the application first (installed on the application): hands
    // the key, mouse and wheel events of this window to the input hub; true when the hub
    // took the event.
    bool RouteInput(QObject* AWatched, QEvent* AEvent);
    // The events of this window's own QWindow (before any widget has them).
    bool RouteWindowInput(QWindow* AWindow, QEvent* AEvent);
    void InstallInputRouting();
    // The letter keys and the other keys the window handles itself; true when used.
    bool DoWindowKey(QKeyEvent* AEvent);
    // Whether a widget lies inside this window.
    bool IsOwnWidget(QObject* AObject) const;
    void FocusChanged(QWidget* AOld, QWidget* ANew);

    // ---- keys, mouse and the window (FormMainInput.cpp) ----
public:
    // The modal memo open over the window (nullptr when none): the window learns of it
    // when it comes and goes (Notification); Escape and the letter keys defer to it.
    TModalMemo* ModelMemo() const { return FModelMemo; }
    // Whether the action list waits: another modal window (a dialog that came up over this
    // one) is active; the rules are not run meanwhile.
    bool IsActionListSuspended() const;
    // Ctrl+1: the page back at 100 %.
    void ActRestoreWorkerExecute();
    // The top bar's search box takes the focus.
    void ActSetSearchEditFocusExecute();

protected:
    void childEvent(QChildEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    // A child object of the window came (AInserted) or went.
    void Notification(QObject* AComponent, bool AInserted);
    // Keys that belong to the open memo; true when the stroke is used.
    bool DoMemoKey(QKeyEvent* AEvent);
    // A press at APoint (window coordinates) before the widgets have it: the text editor
    // over the page closes unless the press lies on it.
    void WindowMouseDownBefore(const QPointF& APoint, bool ADouble);
    // After the widgets had the press, the move or the release.
    void WindowMouseDownAfter(const QPointF& AGlobal);
    void WindowMouseMoveAfter(const QPointF& APoint, const QPointF& AGlobal);
    void WindowMouseUpAfter(const QPointF& APoint);
    // Minimising keeps the state it left; coming back from it restores a maximised window.
    void WindowStateChanged(Qt::WindowStates AOldState);
    // The selection frame's focus: on entering the editing shortcuts come on; on leaving the
    // selection's go off unless the mouse is over the page tree.
    void BindSelFrameFocus(TVantPageWorker* AWorker);
    void SelFrameExit();
    // The copies edit: a click selects its text, Enter creates the search box's first match.
    void InitCopiesEdit();
    // The pop-up windows open now (menus and drop-down lists).
    static int PopupFormCount();
    QPointer<TModalMemo> FModelMemo;
    // The window's state before it was minimised last.
    Qt::WindowStates FOldWindowState;
    // The window's state before it went full screen.
    Qt::WindowStates FStateBeforeFullScreen;
    // The system cursor was hidden under the custom cursor's picture.
    bool FSystemCursorHidden = false;
    // A release is being delivered to the widgets before the window's own steps.
    bool FDeliveringRelease = false;

    // ---- the window's frame (FormMainPanels.cpp) ----
    void BuildToolbarParts(QHBoxLayout* ABar);
    void BuildLibPanels();
    void BuildHelpPanel();
    // The interaction panel's bar folds and unfolds it on a double click; the state of the
    // last run comes back.
    void InitInteractivePanelFolding();
    // The tool-bar buttons of the libraries and of the right panels.
    void SptButton_OnLibCheckChange(TUXSpeedButton* ASender);
    void SpdButton_OnFuncCheckChange(TUXSpeedButton* ASender);
    // The help links from the web service, when the list is empty.
    void LoadHelpLinks();
    TLibType FCurrentLibType = TLibType::LtCom;
    TLibType FOldMyLibType = TLibType::LtCustomCom;
    int FCurrentFuncPanelType = 0;
    // The side panels the layout button brings back.
    struct TPanelLayoutRecord {
        bool LeftVisible = true;
        bool RightVisible = true;
    } FPanelLayRec;
    bool FHelpLinksLoading = false;
    QWidget* Lay_LeftPanel = nullptr;
    QWidget* Lay_RightPanel = nullptr;
    QWidget* Pnl_Icons = nullptr;
    QWidget* Pnl_MyLibs = nullptr;
    QWidget* Pnl_Master = nullptr;
    TUxTabButtonBar* CustomLibTabBar = nullptr;
    QWidget* Rectangle_MyLibs_CustomLib = nullptr;
    QWidget* Rectangle_MyLibs_Template = nullptr;
    QWidget* Rectangle_MyLibs_Images = nullptr;
    QWidget* Pnl_Help = nullptr;
    QListWidget* ListBox_Help = nullptr;
    QWidget* AniIndicator_Help_Loading = nullptr;
    QWidget* Lay_Toolbar_Left = nullptr;
    QWidget* Lay_Toolbar_Search = nullptr;
    QWidget* Lay_Toolbar_center = nullptr;
    QWidget* Lay_Toolbar_Right = nullptr;
    TUXSpeedButton* Btn_Coms = nullptr;
    TUXSpeedButton* Btn_Icons = nullptr;
    TUXSpeedButton* Btn_MyLibs = nullptr;
    TUXSpeedButton* Btn_Master = nullptr;
    TUXSpeedButton* Btn_Share = nullptr;
    TUXSpeedButton* Btn_Project = nullptr;
    TUXSpeedButton* Btn_Help = nullptr;
    TUXSpeedButton* Btn_LayExpand = nullptr;

    // ---- fields ----
    QString FCommandLinePath;
    // The mark of an unclean exit of the last run, read at creation, answered at the first showing.
    TUncleanExitMarker FUncleanExit;
    QString FInitError;
    bool FInitFailed = false;
    bool FFormShowDone = false;
    bool FShown = false;
    bool FIsFullScreen = false;
    bool FZoomByAction = false;
    bool FFirstShowTerthingNotify = false;
    bool FCanStartApp = false;
    bool FCurrentPageNodeEnsureInViewAllowed = false;
    bool FIsNeedResizeScrollChange = false;
    bool FIsInteractvePanelExpanded = false;
    bool FIsRuningSwitchLeftPanel = true;
    QSizeF FWorkerFixViewAreaSize;
    int FLeftPanelWidth = 110;
    int FRightPanelWidth = 280;
    bool FLeftPanelHidden = false;
    bool FRightPanelHidden = false;
    QPointF FLastMouseGlobal;
    std::unique_ptr<QObject> FInputFilter;
    bool FHasMousePos = false;
    // The key stroke under way reached the hub at its shortcut check.
    bool FKeyFedAtOverride = false;
    // A handler of the hub consumed the key stroke under way: its press goes nowhere.
    bool FEatKeyPress = false;
    // A press is being delivered to the widgets before the hub has it.
    bool FDeliveringPress = false;

    std::unique_ptr<TMainManager> FMainManager;
    std::unique_ptr<TProjectManager> FProjectManager;
    TVantPageWorker* FPageWorker = nullptr;
    // The snapshot cache's adapter over the open project; made and freed with the worker.
    std::unique_ptr<TVantCacheAdapter> FCacheAdapter;
    QHash<QString, TAcrossAction*> FActions;
    QPointer<TVantPreviewController> FPreviewController;
    QPointer<TLocalWebServerPresenter> FLocalWebPresenter;
    // What the preview layout hid, to show again afterwards.
    QList<QPointer<QWidget>> FPreviewHidden;
    // The rulers were shown when the preview began (they come back after it).
    bool FRulersBeforePreview = false;
    // The interaction panel's height before the preview; -1 outside one.
    int FOldInteractivePanelHeight = -1;
    // A demo player's cover over the whole window until its project is open.
    QPointer<QWidget> FPreviewCtrl;

    // ---- controls ----
    QWidget* Lay_Top = nullptr;
    TUXSpeedButton* Btn_Vantplex = nullptr;
    TUXSpeedButton* Btn_FullScreen = nullptr;
    TUXSpeedButton* Btn_ProjectClose = nullptr;
    TUXSpeedButton* Btn_Run = nullptr;
    TUXSpeedButton* Btn_Tethering = nullptr;
    TNumberEdit* Edt_SearchCopiesCount = nullptr;
    TQuickComboEdit* QuickComboEdit_Search = nullptr;
    TUXSplitterHost* FSplitter = nullptr;
    TUXSplitter* Splitter_Left = nullptr;
    TUXSplitter* Splitter_Right = nullptr;
    QWidget* Pnl_Coms = nullptr;
    TUXListBox* Lst_BasicComs = nullptr;
    QWidget* CalloutRectangle_Coms = nullptr;
    TVantDrawerGroup* FVantComDrawer = nullptr;
    QWidget* Pnl_Project = nullptr;
    QWidget* Lay_Tree = nullptr;
    // The page tree over the property window, the bar between them.
    TUXSplitterHost* FProjectSplitter = nullptr;
    TUXSplitter* Splitter_PropWindow = nullptr;
    QWidget* FPropWindow = nullptr;
    TVantPropPanelContainer* FPropPanelContainer = nullptr;
    QMenu* Pop_Projects = nullptr;
    TUXSpeedButton* UXSBtn_ProjectMoveUp = nullptr;
    TUXSpeedButton* UXSBtn_ProjectMoveDown = nullptr;
    TUXSpeedButton* Btn_ChangePageStatus = nullptr;
    TUXSpeedButton* UXSBtn_Search = nullptr;
    TQuickComboEdit* QuickSearch_Project = nullptr;
    QMenu* Pop_MainHot = nullptr;
    QMenu* Pop_Ruler = nullptr;
    QMenu* Pop_GuideLine = nullptr;
    QFrame* Popup_ChangePageStatus = nullptr;
    QWidget* FWorkArea = nullptr;
    QWidget* FWorkAreaHolder = nullptr;
    TVantPageWorkContainer* FPageWorkContainer = nullptr;
    TVantPageWorkScrollArea* FScrollArea = nullptr;
    TUXSplitterHost* FWorkSplitter = nullptr;
    TFrame_InteractivePanel* FInteractivePanel = nullptr;
    std::unique_ptr<TInteractiveTargetComSelector> FInteractiveTargetComSelector;
    // Links set by dragging a link handle (FormMainLinks.cpp).
    std::unique_ptr<TVantLinkDragManager> FLinkDragManager;
    // The scroll-area editor of phone and pad pages (FormMainScrollClip.cpp).
    std::unique_ptr<TScrollClipManager> FScrollClipMananger;

    // ---- the options dialog, the shortcut list and help (FormMainSettings.cpp) ----
public:
    // The options dialog on its page category, given the open page's worker, the project
    // manager and the work area; shown modally.
    void ActDisplaySettingExecute();
    // Ctrl+F1: the list of keyboard and mouse shortcuts, shown modally.
    void ActShortCutsExecute();
    // F1: the help panel on the right.
    void ActHelpExecute();
    // The top bar's options button (hint "选项").
    TUXSpeedButton* SettingButton() const { return Btn_Setting; }

private:
    TUXSpeedButton* Btn_Setting = nullptr;

    // ---- the user's asset libraries (FormMainLibraries.cpp) ----
public:
    TVantComAssetLibGroup* ComAssetLibGroup() const { return FComAssetLibGroup.get(); }
    TVantTemplateAssetLibGroup* TemplateAssetLibGroup() const { return FTemplateAssetLibGroup.get(); }
    TVantImageAssetLibGroup* ImageAssetLibGroup() const { return FImageAssetLibGroup.get(); }
    // The platform filters of the library groups for a project of that platform.
    void FilterLibrariesByPlatform(TVantPlatform APlatform);

private:
    // The groups with their last libraries and sort orders, registered for the changes
    // other running instances make.
    void InitStep13Libraries();
    // The current libraries' titles and the sort orders into the settings.
    void StoreLibraryState();
    void FinalizeLibraries();
    // The group's current library, or a new one the user names; nullptr when none.
    TVantAssetLib* CurrentOrNewLib(TVantAssetLibGroup* AGroup);
    void ActAddComToLibExecute();
    void ActAddImageToLibExecute();
    void ActAddPageToTemplateLibExecute();
    // ---- the library panels (FormMainLibraryPanels.cpp) ----
public:
    // Refills the list of a library kind from its group (the masters' list is the masters
    // panel's, the components' the drawer's); a library that fails to load leaves the list
    // empty and says "收藏库加载失败！".
    void RefreshLibraryPanel(TLibType ALibType, bool AFillItems);
    // The icon, custom-component, template and image lists.
    void RefreshLibraryPanels();
    // The tag boxes and the list of the icons after the icon group was read again.
    void RefreshIconPanels();
    // The icon list from the icon group's current tag.
    void BuildIconAssetLibrary();
    // Gives the icon to the selected components that carry one, as one undo step.
    void ApplyIconToSelection(TVantIconAsset* AIcon);
    // The selected asset of my libraries' list shown (nullptr for other kinds or none).
    TVantAsset* GetSelectedAsset() const;
    // Writes the library as an archive (not the history library, only my libraries).
    void ExportAssetLib(TVantAssetLibGroup* AGroup, TVantAssetLib* ALib);
    // A library archive chosen by the user into the kind's group, made current.
    void ImportAssetLib(TLibType AKind);
    // The page worker asks for a library kind: the icons come up.
    void OnLibraryChange(TLibType ALibType);
    // The columns of a library list that wide.
    static int LibListColumnCount(TLibType AKind, int AWidth);
    TUXListBox* LibList(TLibType AKind) const;
    TVantAssetLibGroup* LibGroup(TLibType AKind) const;
    TUXSpeedButton* LibChoiceButton(TLibType AKind) const;
    TUXSpeedButton* LibMenuButton(TLibType AKind) const;
    TVantLibraryMenuHelper* LibMenuHelper() const { return FLibMenuHelper; }
    TQuickSearchAdapter* QuickSearchAdapter() const { return FQuickSearchAdapter.get(); }
    TIconZoomer* IconZoomer() const { return FIconZoomer; }
    TVantIconTagPanel* IconTagPanel() const { return FIconTagPanel; }
    QMenu* CustomLibPopup() const { return Pop_CustomLib; }
    // The panels' menu choices and library choices.
    void LibControlMenuClick(TLibType AKind, TControlMenuType AType);
    void LibSelectMenuClick(TLibType AKind, int AIndex);
    void LibMenuButtonClick(TLibType AKind);
    void LibChoiceButtonClick(TLibType AKind);
    // Ask the archive an export writes (proposed name: the library's title) and the one
    // an import reads; tests replace them. Empty: cancelled.
    std::function<QString(const QString& ATitle)> OnAskLibExportFileName;
    std::function<QString()> OnAskLibImportFileName;
    // The masters' sort choice (the masters panel sorts its list).
    std::function<void(TAssetSortType ASortType)> OnMasterSortChange;
    // The rename and delete of the library-list menu, enabled for its selection.
    void Pop_CustomLibPopup();
    void ActLibraryRenameExecute();
    void ActLibraryDeleteExecute();

private:
    void InitLibraryPanels();
    void FinalizeLibraryPanels();
    void LibListResize(TLibType AKind);
    bool LibListViewportEvent(TLibType AKind, QEvent* AEvent);
    void CancelOtherListBoxSelection(QListWidget* AList);
    void CalcDragThumbOffsetAndSize(TUXListBox* AList, const QPoint& AViewportPos);
    void IconListEnter();
    void IconListMouseMove(const QPoint& AViewportPos);
    // A search result of my libraries or the icons put on the page.
    void CreateLibraryAssetBySearch(TLibType AKind, const QString& AKey);
    void CreateIconBySearch(const QString& AKey);
    // The tag boxes over the icon list (a tag chosen refills it).
    void InitIconTagPanel();
    TVantLibraryMenuHelper* FLibMenuHelper = nullptr;
    std::unique_ptr<TQuickSearchAdapter> FQuickSearchAdapter;
    TIconZoomer* FIconZoomer = nullptr;
    TVantIconTagPanel* FIconTagPanel = nullptr;
    QMenu* Pop_CustomLib = nullptr;
    // The screen square around the last press on the icon list (a release inside is a click).
    QRectF FListBoxMouseDownPosRange;
    bool FListBoxMouseDownValid = false;
    TUXSpeedButton* Btn_SelectCustomLib = nullptr;
    TUXSpeedButton* Btn_TemplateLibGroup = nullptr;
    TUXSpeedButton* Btn_ImageLibGroup = nullptr;
    TUXSpeedButton* Btn_CustomLibMenu = nullptr;
    TUXSpeedButton* Btn_TemplateMenu = nullptr;
    TUXSpeedButton* Btn_ImageLibMenu = nullptr;

    std::unique_ptr<TVantComAssetLibGroup> FComAssetLibGroup;
    std::unique_ptr<TVantTemplateAssetLibGroup> FTemplateAssetLibGroup;
    std::unique_ptr<TVantImageAssetLibGroup> FImageAssetLibGroup;

    // ---- the icon libraries (FormMainIcons.cpp) ----
public:
    // The icon group, installed for the components from start-up to the end.
    TVantIconAssetLibGroup* IconLibGroup() const { return FIconAssetLibGroup.get(); }
    // The icon libraries of another look; call before the page is read again.
    void ApplyIconLook(TVantComponentSkinType ALook);

private:
    // Reads the icon libraries of the catalogue's look and installs the group; the last
    // icon library becomes current. A missing icon root raises TVantException.
    void InitIconLibraries();
    void StoreIconLibraryState();
    void FinalizeIconLibraries();
    std::unique_ptr<TVantIconAssetLibGroup> FIconAssetLibGroup;
    QLabel* Lab_PageWokeStatus = nullptr;
    QLabel* Lab_GroupChain = nullptr;
    QComboBox* Cmb_Zoom = nullptr;
    // Beside the zoom box: turns the page (phone and tablet projects only).
    TUXSpeedButton* SpBtnOrientation = nullptr;
    QPointer<TFrameStartup> FStartupFrame;

    // ---- the main menus (FormMainMenus.cpp) ----
public:
    // The main menu beside the logo ("文件", two "编辑", "查看", "工具", "帮助") and its button.
    QMenu* MainMenu() const { return Pop_Main; }
    TUXSpeedButton* MenusButton() const { return Btn_Menus; }
    TUXSpeedButton* LogoButton() const { return Btn_Vantplex; }
    // The item of Pop_Main or Pop_MainHot of that object name (a submenu's own item too).
    QAction* MainMenuItem(const QString& AName) const;
    // The two recent-project menus, rebuilt from the recent-project list: the files but the
    // one open now, numbered from 1, a separator and "清理所有".
    void UpdateRecentMenus();
    // The shown, hidden and enabled state of the main menus' submenus for the window's state.
    void UpdateMainMenusState();
    // The items an interface in another language than Chinese goes without.
    void HideItemsForLanguage();
    // The rating survey (setting "surveyURL"): opened once, then the item goes.
    void MenuItem19Click();
    void ActSupportExecute();
    void ActBlogExecute();
    void ActHomePageExecute();
    // The page tree's template submenus: new page from a recent template, add the selected
    // pages to a template library.
    bool IsEnableNewPageFormTemplate();
    void UpdateAddTemplate();
    void UpdateNewFormTemplate();

private:
    // Both buttons open their menus through the one-shot timer (tag 1 the quick menu, 2 the
    // main menu), so that the click has finished first.
    void Btn_VantplexClick();
    void Btn_MenusClick();
    void Timer_VantplexTimer();
    void FillRecentMenu(QMenu* AMenu, const QStringList& AFiles);
    void AddAssetToMenu(QMenu* AMenu, TVantAsset* AAsset, bool AFromHistory);
    void AddDelimiterMenu(QMenu* AMenu);
    void NewPageFromTemplate(bool AFromHistory, const QString& AID);
    void AddPagesToTemplateLib(const QString& ALibTitle);
    QMenu* Pop_Main = nullptr;
    TUXSpeedButton* Btn_Menus = nullptr;
    TClockTimer* Timer_Vantplex = nullptr;
    int FVantplexTimerTag = 0;
    QMenu* MenuItem_OpenRecent = nullptr;
    QMenu* MenuItem_OpenRecent_Hot = nullptr;
    QMenu* Mem_NewPageFormTemplate = nullptr;
    QMenu* mem_AddTemplate = nullptr;
    // Observer 101 of the recent-project list (a child object, deregistered as it goes).
    QObject* FRecentObserver = nullptr;

    // ---- the component and page menus (FormMainPopups.cpp) ----
public:
    // The menu of the selected components and the menu of the page (the page worker, its
    // content, the active group and the scroll area around the page).
    QMenu* ComPopupMenu() const { return Pop_coms; }
    QMenu* PagePopupMenu() const { return Pop_WorkPageContent; }
    // A menu's item of that name (its actions' names, or the names of the items of its own).
    QAction* PopupMenuItem(QMenu* AMenu, const QString& AName) const;
    // A right click at a point of the scroll area's viewport: the component menu over a
    // selected component of the active group, the page menu elsewhere; opened at AGlobal.
    // Nothing without an open page, in preview, or while another popup is open.
    void PopupMenuAt(const QPoint& AViewportPos, const QPoint& AGlobal);
    // The locked component under the point where the page menu opened last (nullptr when none).
    TVantComponent* LockComInCurrentPos() const { return FLockComInCurrentPos; }
    // Shows or hides the page menu's unlock item (and the separator above it).
    void SetActUnlockVisible(bool AVisible);
    // Act_Master enabled when the active group is the page's top level and every selected
    // component may become a master.
    void UpdateMasterActionEnabled();
    void OnPop_comsPopupProc();
    void Pop_WorkPageContentPopup();

private:
    void InitComPopupMenus();
    bool ScrollAreaViewportEvent(QEvent* AEvent);
    void MenuItem_AutoFillAgainClick();
    void MenuItem_AutoFillDialogClick();
    void MenuItem_AutoFIllClearClick();
    // Runs an auto-fill step on the one selected component that fills itself; its new text
    // is recorded for undo and the page marked modified.
    void RunAutoFill(const std::function<void(IAutoFill&)>& AStep);
    QMenu* Pop_coms = nullptr;
    QMenu* Pop_WorkPageContent = nullptr;
    QMenu* Mu_Sp_ImageComFit = nullptr;
    QMenu* MenuItem_AutoFill = nullptr;
    QAction* MenuItem_AutoFillDialog = nullptr;
    QAction* Mu_Sp_AddtoLib = nullptr;
    QAction* MenuItem_sp_unlock = nullptr;
    QAction* Mu_Sp_Master = nullptr;
    QPointer<TVantComponent> FLockComInCurrentPos;
    std::unique_ptr<QObject> FViewportMenuFilter;
    // A menu is opened by a right click, at the point kept in FComPopupMenuMousePos.
    bool FPopupPosGiven = false;

    // ---- the commands on the selection: groups, locks, popup panels, images (FormMainComActions.cpp) ----
public:
    // The one selected component of the active group (nullptr for none or several).
    TVantComponent* GetSingleSelectedCom() const;
    // Act_Group: "合并为组" for several selected components, "解散组" for one group; hidden
    // (and disabled) otherwise and over a master instance.
    void Act_GroupUpdate();
    // Act_EditGroup: "编辑组" on one selected group, "取消编辑" inside an edited group.
    void Act_EditGroupUpdate();

private:
    // The enabling rules of the selection's commands, the image commands and the masters.
    void ComActionListUpdate(bool APageOpen, bool APreview);
    void ActGroupExecute();
    void ActEditGroupExecute();
    void ActLockComExecute();
    void ActUnLockComExecute();
    void ActLockComSizeSwitchExecute();
    void ActTranslatetoPopupPanelExecute();
    void ActImageComFitToWidthExecute();
    void ActImageComFitToHeightExecute();
    void ActImageComFitToActualSizeExecute();
    void ActImageComInsertPictureExecute();
    // The one selected image, when there is one and the page is edited.
    TVantImage* SingleSelectedImage() const;
};

// A picture of the window's own ("Resource/images/<name>"); a null image when missing.
QImage LoadShellPicture(const QString& AName);
// Shows the orientation button on phone and tablet projects, with the hint of the turn it
// makes; hides it otherwise.
void ChangeOriButtonStatus(TVantPageWorker* AWorker, QWidget* AControl);

// The text of a message that says a file is missing: the quoted file name without folder,
// a blank and "文件不存在".
QString MissingFileMessage(const QString& AFileName);
