// The main window's action table, its update rules and handlers, and its input routing:
// the window-wide input hub first (an application event filter), then the shortcuts and
// the focused control, then the window's own keys.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "app/window/FormMain.h"
#include "app/dialogs/FormVantWechat.h"
#include "assets/crop/CropUtil.h"
#include "app/MainManager.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/containers/VantMaster.h"
#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "controls/RootUIManger.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/dialogs/Alert.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "editor/VantPageWorkScrollArea.h"
#include "controls/dragdrop/UXListBox.h"
#include "editor/VantPageWorker.h"
#include "editor/assist/AssistToolbar.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/undo/UndoManager.h"
#include "editor/VantSelectFrame.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/manager/ProjectManager.h"
#include "app/ModalMemo.h"
#include "editor/inspector/VantTextInputer.h"
#include "services/ServiceConfig.h"
#include "services/cloud/SyncManager.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/VantRootGroup.h"

namespace {

// Selection shortcuts: off while a text is typed and whenever the page editor does not
// have the focus.
const char* const KSelectionShortCuts[] = {"Act_DeleteCom",
                                           "Act_MoveComLeft",
                                           "Act_MoveComRight",
                                           "Act_MoveComUp",
                                           "Act_MoveComDown",
                                           "Act_CopyCom",
                                           "Act_CutCom",
                                           "Act_CloneCom",
                                           "Act_Group",
                                           "Act_EditGroup",
                                           "Act_MoveComSnapGridLeft",
                                           "Act_MoveComSnapGridRight",
                                           "Act_MoveComSnapGridUp",
                                           "Act_MoveComSnapGridDown",
                                           "Act_SizeComByOnePixelLeft",
                                           "Act_SizeComByOnePixelRight",
                                           "Act_SizeComByOnePixelUp",
                                           "Act_SizeComByOnePixelDown",
                                           "Act_SetComSizeLarge",
                                           "Act_SetComSizeSmall",
                                           "Act_BringToFront",
                                           "Act_SendToBack",
                                           "Act_MoveUpLayer",
                                           "Act_MoveDownLayer",
                                           "Act_UnSelAllCom",
                                           "Act_LockCom",
                                           "Act_ComLeftAlign",
                                           "Act_ComTopAlign",
                                           "Act_ComRightAlign",
                                           "Act_ComBottomAlign",
                                           "Act_ComHoriCenterAlign",
                                           "Act_ComVertCenterAlign",
                                           "Act_ComSpaceHori",
                                           "Act_ComSpaceVert"};
// Page shortcuts.
const char* const KPageShortCuts[] = {"Act_PasteCom",    "Act_SelAllCom",     "Act_ZoomIn",
                                      "Act_ZoomOut",     "Act_DisplayGrid",   "Act_AlignGrid",
                                      "Act_TextComBold", "Act_TextComItalic", "Act_TextComUnderline"};

// The letter keys that create a component over the work area.
struct TLetterKind {
    // Stored in lower case, because KindOfLetter lowers the typed character before it compares. A
    // row entered with an upper-case letter would never match.
    QChar Key;
    // The Latin-1 class name of the component. It goes to IsCreatableKind first and then, through
    // DoWindowKey, to CreateComponentCopies, so it has to be spelled as the factory spells it.
    const char* Kind;
};
// The letters are distinct and the order of the rows has no effect. A repeated letter would make
// the later row unreachable, since KindOfLetter stops at the first match.
const TLetterKind KLetterKinds[] = {{u'b', "Button"}, {u'a', "Label"}, {u't', "TextArea"},  {u's', "Shape"},
                                    {u'c', "Icon"},   {u'e', "Image"}, {u'r', "TextInput"}, {u'x', "Line"}};

// The kind a typed letter creates; empty for other characters and for a kind whose class
// the factory does not have yet (the letter then does nothing).
QString KindOfLetter(const QString& AText)
{
    // Takes the text of a key event, not its key code, so the letter follows the user's keyboard
    // layout. Text of any length but one UTF-16 unit, such as the empty text of an arrow key,
    // names no kind.
    if (AText.size() != 1)
        return QString();
    // Shift and Caps Lock make no difference: "B" becomes 'b' and gives "Button", just as "b"
    // does.
    const QChar key = AText.at(0).toLower();
    for (const TLetterKind& row : KLetterKinds) {
        if (row.Key != key)
            continue;
        const QString kind = QString::fromLatin1(row.Kind);
        // The matching row settles the answer even when its kind cannot be created yet. The search
        // does not go on to later rows, and the caller sees the same empty string as for a letter
        // that is not in the table.
        return IsCreatableKind(kind) ? kind : QString();
    }
    return QString();
}

// Controls in which keys are typed: the editing shortcuts are off while they have the focus.
bool IsTypingControl(const QWidget* AWidget)
{
    // qobject_cast passes a null pointer through as null, so the case of no focused widget needs
    // no check by the caller and counts as not typing. Tree views belong here because Qt's item
    // views use typed letters to search their items. Subclasses of the four classes match too.
    return qobject_cast<const QLineEdit*>(AWidget) || qobject_cast<const QTextEdit*>(AWidget) ||
        qobject_cast<const QPlainTextEdit*>(AWidget) || qobject_cast<const QTreeView*>(AWidget);
}

// The editing actions on the selection: they act on the open page outside preview.
bool IsSelectionEditAction(QLatin1String AName)
{
    // Whole names are compared. These actions get the page-open, no-preview rule in
    // ActionListUpdate without a look at the selection, so they stay enabled when nothing is
    // selected and their handlers must cope with that.
    static const char* const names[] = {"Act_CopyCom", "Act_CutCom", "Act_CloneCom", "Act_DeleteCom",
                                        "Act_UnSelAllCom"};
    for (const char* name : names)
        if (AName == QLatin1String(name))
            return true;
    return false;
}

// The nudging, sizing, text and remark actions: they act on the selection of the open
// page outside preview.
bool IsSelectionStepAction(QLatin1String AName)
{
    // Matched by prefix, so a new action whose name begins this way gets the rule without being
    // listed. "Act_MoveCom" covers both Act_MoveComUp and Act_MoveComSnapGridLeft, but not
    // Act_MoveUpLayer, which IsZOrderAction answers for.
    static const char* const prefixes[] = {"Act_MoveCom", "Act_SizeComByOnePixel", "Act_SetComSize", "Act_TextCom"};
    for (const char* prefix : prefixes)
        if (QString(AName).startsWith(QLatin1String(prefix)))
            return true;
    // These two share no prefix with the families above and are compared whole.
    return AName == QLatin1String("Act_Remark") || AName == QLatin1String("Act_DisplayTextinputer");
}

// The export and print commands: they act on the open project outside preview.
bool IsExportCommandAction(QLatin1String AName)
{
    // Whole names and not the prefix "Act_Export": Act_ExportControlFragment and
    // Act_ExportProjectFragment have stricter rules of their own in ActionListUpdate.
    static const char* const names[] = {"Act_ExportImages", "Act_ExportHtml", "Act_ExportApp", "Act_PrintCurrentPage",
                                        "Act_PrintAllPages"};
    for (const char* name : names)
        if (AName == QLatin1String(name))
            return true;
    return false;
}

// The stacking-order actions: they act on the selection of the open page.
bool IsZOrderAction(QLatin1String AName)
{
    static const char* const names[] = {"Act_BringToFront", "Act_SendToBack", "Act_MoveUpLayer", "Act_MoveDownLayer"};
    for (const char* name : names)
        if (AName == QLatin1String(name))
            return true;
    return false;
}

// The alignment and spacing actions: enabled while more than one component is selected.
bool IsAlignmentAction(QLatin1String AName)
{
    // Kept apart from the other selection actions because aligning or spacing needs something to
    // measure against. ActionListUpdate adds the count of selected components to the usual page
    // rule, so one selected component leaves these disabled and two enable them.
    static const char* const names[] = {"Act_ComLeftAlign", "Act_ComHoriCenterAlign", "Act_ComRightAlign",
                                        "Act_ComTopAlign",  "Act_ComVertCenterAlign", "Act_ComBottomAlign",
                                        "Act_ComSpaceHori", "Act_ComSpaceVert"};
    for (const char* name : names)
        if (AName == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// The main window's filter on the application (a separate object: the form's own filter
// comes and goes with its in-window drags).
class TMainInputFilter : public QObject {
public:
    // The filter borrows the form. The form in turn owns the filter through FInputFilter, so the
    // pointer needs no guard of its own.
    explicit TMainInputFilter(TFrm_Main* AForm) : FForm(AForm) {}
    // A true result ends the event here: neither the filters on the receiver nor the receiver
    // itself see it. Whatever RouteInput answers true for must therefore have been dealt with
    // completely.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override { return FForm->RouteInput(AWatched, AEvent); }

private:
    TFrm_Main* FForm;
};

// Call this once. A second call would replace the filter, and the destroyed one drops out of the
// application by itself, but focusChanged would then be connected twice and FocusChanged would run
// twice for each change of focus.
void TFrm_Main::InstallInputRouting()
{
    FInputFilter = std::make_unique<TMainInputFilter>(this);
    // A filter on the application sees the events of the objects in the main thread before any
    // filter on the objects themselves. That is what puts the hub ahead of shortcuts and focused
    // controls, and also why RouteInput has to sort out the events of other windows.
    qApp->installEventFilter(FInputFilter.get());
    connect(qApp, &QApplication::focusChanged, this, &TFrm_Main::FocusChanged);
}

// Gives a copy, so the caller never holds the resource manager's own picture. QImage shares its
// pixels until one side changes them, which keeps the copy cheap. An unknown name gives a null
// image.
QImage LoadShellPicture(const QString& AName)
{
    const QImage* picture = TResourceManager::GetPicRes(AName);
    return picture ? *picture : QImage();
}

// Sets the visibility and hint of the orientation button from the worker's present state. It keeps
// no state, so it has to be called again after the orientation or the project changes, as
// ActChangeScreenOrintExecute does.
void ChangeOriButtonStatus(TVantPageWorker* AWorker, QWidget* AControl)
{
    if (!AControl)
        return;
    if (!AWorker || !AWorker->ProjectParams().IsMobilePlatform()) {
        AControl->setVisible(false);
        return;
    }
    AControl->setVisible(true);
    // Without a page the orientation is not asked for and landscape is assumed. The hint names the
    // orientation a click leads to, not the present one: a landscape page offers the change to
    // portrait.
    const bool landscape = !AWorker->CurrentPage() || AWorker->ScreenOrientation() == MoLandscape;
    GetHintManager()->SetHint(AControl, landscape ? QStringLiteral("切换为竖屏") : QStringLiteral("切换为横屏"));
}

// =======================================================================================
// the table

const QList<TMainActionRow>& TFrm_Main::ActionRows()
{
    using F = TFrm_Main;
    // Built on the first call and shared from then on. The name ties the parts together:
    // CreateActions files the action under it in FActions, and ActionListUpdate and the shortcut
    // lists find the action by it. Renaming a row means renaming it in those places too, or it
    // falls back to the plain rule "enabled while the application is normal". An empty shortcut
    // gives an empty key sequence, and a null handler keeps the action disabled.
    static const QList<TMainActionRow> rows = {
        // file and project
        {"Act_ProjectNew", "新建项目", "Ctrl+Shift+N", &F::ActProjectNewExecute},
        {"Act_ProjectOpen", "打开项目", "Ctrl+O", &F::ActProjectOpenExecute},
        {"Act_ProjectClose", "关闭项目", "Ctrl+W", &F::ActProjectCloseExecute},
        {"Act_ProjectSave", "保存", "Ctrl+S", &F::ActProjectSaveExecute},
        {"Act_ProjectSaveAs", "另存为...", "Ctrl+Shift+S", &F::ActProjectSaveAsExecute},
        {"Act_ProjectHistory", "历史备份...", "", &F::ActProjectHistoryExecute},
        {"Act_ProjectRemote", "下载在线版本项目...", "", &F::ActProjectRemoteExecute},
        {"Act_SyncProjectList", "查看我的云项目", "", &F::ActSyncProjectListExecute},
        {"Act_CleanRecent", "清理所有", "", &F::ActCleanRecentExecute},
        {"Act_Exit", "退出", "", &F::ActExitExecute},
        {"Act_ProjectNewPage", "新建页面", "Ctrl+Return", &F::ActProjectNewPageExecute},
        {"Act_ProjectNewModule", "新建分组", "Ctrl+Shift+Return", &F::ActProjectNewModuleExecute},
        {"Act_PageProperties", "页面属性...", "", nullptr},
        // export, print, share, preview
        {"Act_ExportImages", "导出图片", "Ctrl+E", &F::ActExportImagesExecute},
        {"Act_ExportHtml", "导出演示...", "", &F::ActExportHtmlExecute},
        {"Act_ExportApp", "导出演示播放包...", "", &F::ActExportAppExecute},
        {"Act_PrintAllPages", "Print All Pages...", "Ctrl+Shift+P", &F::ActPrintAllPagesExecute},
        {"Act_PrintCurrentPage", "打印...", "Ctrl+P", &F::ActPrintCurrentPageExecute},
        {"Act_Share", "分享...", "", &F::ActShareExecute},
        {"Act_Preview", "演示", "F5", &F::ActPreviewExecute},
        {"Act_Run", "在手机中演示", "Ctrl+F5", &F::ActRunExecute},
        {"Act_Review", "邀请审阅...", "", nullptr},
        // edit
        {"Act_Undo", "撤销", "Ctrl+Z", &F::ActUndoExecute},
        {"Act_Redo", "重做", "Ctrl+Y", &F::ActRedoExecute},
        {"Act_CopyCom", "复制", "Ctrl+C", &F::ActCopyComExecute},
        {"Act_CutCom", "剪切", "Ctrl+X", &F::ActCutComExecute},
        {"Act_PasteCom", "粘贴", "Ctrl+V", &F::ActPasteComExecute},
        {"Act_PasteComFromMousePoint", "粘贴", "", &F::ActPasteComFromMousePointExecute},
        {"Act_CloneCom", "克隆", "Ctrl+D", &F::ActCloneComExecute},
        {"Act_DeleteCom", "删除", "Del", &F::ActDeleteComExecute},
        {"Act_SelAllCom", "全选", "Ctrl+A", &F::ActSelAllComExecute},
        {"Act_UnSelAllCom", "", "Ctrl+Shift+A", &F::ActUnSelAllComExecute},
        {"Act_Group", "合并为组", "Ctrl+G", &F::ActGroupExecute},
        {"Act_EditGroup", "编辑组", "Ctrl+Shift+G", &F::ActEditGroupExecute},
        {"Act_LockCom", "锁定", "Ctrl+K", &F::ActLockComExecute},
        {"Act_UnLockCom", "解锁", "", &F::ActUnLockComExecute},
        {"Act_LockComSizeSwitch", "锁定尺寸", "", &F::ActLockComSizeSwitchExecute},
        {"Act_Remark", "备注", "Ctrl+M", &F::ActRemarkExecute},
        {"Act_DisplayTextinputer", "Show Text Inputer", "", &F::ActDisplayTextinputerExecute},
        {"Act_TranslatetoPopupPanel", "转换为弹出面板", "", &F::ActTranslatetoPopupPanelExecute},
        {"Act_Master", "设置为母版", "", &F::ActMasterExecute},
        {"Act_UnMaster", "从母版脱离", "", &F::ActUnMasterExecute},
        {"Act_Master_Remove", "删除", "", &F::ActMasterRemoveExecute},
        {"Act_Master_Rename", "重命名", "", &F::ActMasterRenameExecute},
        // arrange
        {"Act_BringToFront", "置顶", "Ctrl+Shift+Up", &F::ActBringToFrontExecute},
        {"Act_SendToBack", "置底", "Ctrl+Shift+Down", &F::ActSendToBackExecute},
        {"Act_MoveUpLayer", "上移一层", "Ctrl+Up", &F::ActMoveUpLayerExecute},
        {"Act_MoveDownLayer", "下移一层", "Ctrl+Down", &F::ActMoveDownLayerExecute},
        {"Act_MoveComUp", "", "Up", &F::ActMoveComUpExecute},
        {"Act_MoveComDown", "", "Down", &F::ActMoveComDownExecute},
        {"Act_MoveComLeft", "", "Left", &F::ActMoveComLeftExecute},
        {"Act_MoveComRight", "", "Right", &F::ActMoveComRightExecute},
        {"Act_MoveComSnapGridUp", "", "Shift+Up", &F::ActMoveComSnapGridUpExecute},
        {"Act_MoveComSnapGridDown", "", "Shift+Down", &F::ActMoveComSnapGridDownExecute},
        {"Act_MoveComSnapGridLeft", "", "Shift+Left", &F::ActMoveComSnapGridLeftExecute},
        {"Act_MoveComSnapGridRight", "", "Shift+Right", &F::ActMoveComSnapGridRightExecute},
        {"Act_SizeComByOnePixelUp", "", "Alt+Up", &F::ActSizeComByOnePixelUpExecute},
        {"Act_SizeComByOnePixelDown", "", "Alt+Down", &F::ActSizeComByOnePixelDownExecute},
        {"Act_SizeComByOnePixelLeft", "", "Alt+Left", &F::ActSizeComByOnePixelLeftExecute},
        {"Act_SizeComByOnePixelRight", "", "Alt+Right", &F::ActSizeComByOnePixelRightExecute},
        {"Act_SetComSizeLarge", "", "Ctrl+]", &F::ActSetComPropIncreaseExecute},
        {"Act_SetComSizeSmall", "", "Ctrl+[", &F::ActSetComPropDecreaseExecute},
        {"Act_ComLeftAlign", "", "Ctrl+Alt+L", &F::ActComLeftAlignExecute},
        {"Act_ComHoriCenterAlign", "", "Ctrl+Alt+C", &F::ActComHoriCenterAlignExecute},
        {"Act_ComRightAlign", "", "Ctrl+Alt+R", &F::ActComRightAlignExecute},
        {"Act_ComTopAlign", "", "Ctrl+Alt+T", &F::ActComTopAlignExecute},
        {"Act_ComVertCenterAlign", "", "Ctrl+Alt+M", &F::ActComVertCenterAlignExecute},
        {"Act_ComBottomAlign", "", "Ctrl+Alt+B", &F::ActComBottomAlignExecute},
        {"Act_ComSpaceHori", "", "Ctrl+Shift+H", &F::ActComSpaceHoriExecute},
        {"Act_ComSpaceVert", "", "Ctrl+Shift+U", &F::ActComSpaceVertExecute},
        // text, images and libraries
        {"Act_TextComBold", "", "Ctrl+B", &F::ActTextComBoldExecute},
        {"Act_TextComItalic", "", "Ctrl+I", &F::ActTextComItalicExecute},
        {"Act_TextComUnderline", "", "Ctrl+U", &F::ActTextComUnderlineExecute},
        {"Act_ImageComFitToWidth", "宽度", "", &F::ActImageComFitToWidthExecute},
        {"Act_ImageComFitToHeight", "高度", "", &F::ActImageComFitToHeightExecute},
        {"Act_ImageComFitToActualSize", "原尺寸", "", &F::ActImageComFitToActualSizeExecute},
        {"Act_ImageComInsertPicture", "插入图片...", "", &F::ActImageComInsertPictureExecute},
        {"Act_CropImage", "裁切图片", "", &F::ActCropImageExecute},
        {"Act_BreakImage", "分割图片", "", &F::ActBreakImageExecute},
        {"Act_AddImageToLib", "收藏此图片", "", &F::ActAddImageToLibExecute},
        {"Act_AddComToLib", "收藏此组件", "", &F::ActAddComToLibExecute},
        {"Act_AddPageToTemplateLib", "把本页面收藏到模板", "", &F::ActAddPageToTemplateLibExecute},
        {"Act_Library_Rename", "重命名", "", &F::ActLibraryRenameExecute},
        {"Act_Library_Delete", "删除", "", &F::ActLibraryDeleteExecute},
        {"Act_RightSwitchLib", "", "Ctrl+Tab", &F::ActRightSwitchLibExecute},
        {"Act_ExportControlFragment", "导出为组件碎片...", "", &F::ActExportControlFragmentExecute},
        {"Act_ExportProjectFragment", "导出为项目碎片...", "", &F::ActExportProjectFragmentExecute},
        {"Act_ImportControlFragment", "从组件碎片添加...", "", &F::ActImportControlFragmentExecute},
        {"Act_ImportProjectFragment", "从项目碎片添加...", "", &F::ActImportProjectFragmentExecute},
        // view
        {"Act_ZoomIn", "放大", "Ctrl+=", &F::ActZoomInExecute},
        {"Act_ZoomOut", "缩小", "Ctrl+-", &F::ActZoomOutExecute},
        {"Act_RestoreWorker", "", "Ctrl+1", &F::ActRestoreWorkerExecute},
        {"Act_ShowRuler", "显示标尺", "Ctrl+R", &F::ActShowRulerExecute},
        {"Act_ShowGuideLines", "显示参考线", "Ctrl+H", &F::ActShowGuideLinesExecute},
        {"Act_RulerModePixel", "像素", "", &F::ActRulerModePixelExecute},
        {"Act_RulerModePercent", "百分比", "", &F::ActRulerModePercentExecute},
        {"Act_DeleteGuideline", "删除参考线", "", &F::ActDeleteGuidelineExecute},
        {"Act_DeleteAllGuidelines", "删除所有参考线", "", &F::ActDeleteAllGuidelinesExecute},
        {"Act_LockGuideLine", "锁定参考线", "", &F::ActLockGuideLineExecute},
        {"Act_DisplayGrid", "", "Ctrl+,", &F::ActDisplayGridExecute},
        {"Act_AlignGrid", "", "Ctrl+Shift+,", &F::ActAlignGridExecute},
        {"Act_FullScreen", "", "F11", &F::ActFullScreenExecute},
        {"Act_ChangeScreenOrint", "", "", &F::ActChangeScreenOrintExecute},
        {"Act_Sketch", "素描", "", &F::ActSketchExecute},
        {"Act_Wireframe", "线框", "", &F::ActWireframeExecute},
        {"Act_Display_ProjectPanel", "Project", "", &F::ActDisplayProjectPanelExecute},
        {"Act_ShowPropWindow", "", "", nullptr},
        {"Act_SetSearchEditFocus", "", "", &F::ActSetSearchEditFocusExecute},
        // help, account, settings
        {"Act_shortCuts", "快捷键...", "Ctrl+F1", &F::ActShortCutsExecute},
        {"Act_Support", "支持", "", &F::ActSupportExecute},
        {"Act_Blog", "Vantplex 博客", "", &F::ActBlogExecute},
        {"Act_HomePage", "主页", "", &F::ActHomePageExecute},
        {"Act_About", "关于...", "", &F::ActAboutExecute},
        {"Act_CheckForUpdate", "检查更新", "", &F::ActCheckForUpdateExecute},
        {"Act_Login", "登录...", "", &F::ActLoginExecute},
        {"Act_VantWechat", "Vantplex微信公众号", "", &F::ActVantWechatExecute},
        {"Act_Display_Setting", "选项...", "", &F::ActDisplaySettingExecute},
        // F1 shows the help panel, as the top bar's help button does.
        {"Act_Help", "帮助", "F1", &F::ActHelpExecute},
    };
    return rows;
}

// Makes one action per row, with the window as its parent and so its owner. It has to run before
// the update rules and the shortcut switches, which look actions up in FActions and pass over
// names they do not find. Run it once: a second run would replace the entries in the map while the
// first set of actions stayed on the window.
void TFrm_Main::CreateActions()
{
    for (const TMainActionRow& row : ActionRows()) {
        auto* action = new TAcrossAction(this);
        action->setObjectName(QLatin1String(row.Name));
        // The shortcut works with the focus on any child of this window, but not while another
        // window is active. ActiveComActionShortCuts and its counterparts narrow this further by
        // focus.
        action->setShortcutContext(Qt::WindowShortcut);
        action->SetWinShortCut(QKeySequence(QString::fromLatin1(row.ShortCut)));
        if (row.Execute) {
            // The member pointer is copied into the closure, which makes it independent of the
            // loop variable. With the window as context object, Qt drops the connection when the
            // window goes.
            const auto execute = row.Execute;
            connect(action, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
        } else {
            // Gives the right state before the first ActionListUpdate. That method keeps it so, as
            // its starting value for a row without a handler is false.
            action->setEnabled(false);
        }
        // Being a child of the window is not enough: Qt watches the shortcut of an action only on
        // widgets the action was added to.
        addAction(action);
        FActions.insert(QLatin1String(row.Name), action);
    }
}

void TFrm_Main::ActionListUpdate()
{
    // Another modal window is active: the actions keep their state until it closes (its
    // going runs the rules again).
    if (IsActionListSuspended())
        return;
    // Any state but asNormal disables the whole table, because the starting value for each row
    // includes this flag.
    const bool normal = GetAppStatusManager()->AppStatus() == asNormal;
    // A true pageOpen also means that FPageWorker is not null. The rules below dereference the
    // worker after testing pageOpen and nothing else.
    const bool pageOpen = FPageWorker && FPageWorker->CurrentPage();
    const bool preview = FPageWorker && FPageWorker->IsPreview();
    const TUndoManager* undo = UndoHost();
    const TVantGroup* activeGroup = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    for (const TMainActionRow& row : ActionRows()) {
        TAcrossAction* action = FActions.value(QLatin1String(row.Name));
        if (!action)
            continue;
        // The starting value. The chain below only narrows it, as each rule reads "enabled &&
        // ...", so no rule can enable an action that lacks a handler or one in a busy application.
        // Only the first matching branch applies, and a name without a branch, such as Act_Exit,
        // keeps this value.
        bool enabled = row.Execute != nullptr && normal;
        const QLatin1String name(row.Name);
        if (name == QLatin1String("Act_ProjectNew"))
            enabled = enabled && !preview;
        else if (name == QLatin1String("Act_ProjectSave"))
            enabled = enabled && pageOpen && FProjectManager && FProjectManager->CanSave();
        else if (name == QLatin1String("Act_ProjectSaveAs"))
            enabled = enabled && pageOpen;
        else if (name == QLatin1String("Act_ProjectClose"))
            action->setVisible(pageOpen);
        else if (name == QLatin1String("Act_PasteCom")) {
            // Only the page and the preview count here. What the clipboard holds is not checked,
            // so the action can be enabled with nothing to paste.
            enabled = enabled && pageOpen && !preview;
            action->setVisible(pageOpen);
        } else if (name == QLatin1String("Act_PasteComFromMousePoint") ||
                   name == QLatin1String("Act_ImportControlFragment"))
            enabled = enabled && pageOpen && !preview;
        else if (name == QLatin1String("Act_ExportControlFragment"))
            enabled = enabled && pageOpen && !preview && activeGroup && !activeGroup->SelItems().isEmpty();
        else if (name == QLatin1String("Act_SelAllCom"))
            enabled = enabled && pageOpen && !preview && activeGroup && activeGroup->GetComCount() > 0;
        else if (IsSelectionEditAction(name) || IsZOrderAction(name) || IsSelectionStepAction(name))
            enabled = enabled && pageOpen && !preview;
        else if (IsAlignmentAction(name))
            enabled = enabled && pageOpen && !preview && activeGroup && activeGroup->SelItems().size() > 1;
        else if (name == QLatin1String("Act_Undo"))
            enabled = enabled && pageOpen && !preview && undo && undo->CanUndo() && !IsInspectorColorBoxOpen();
        else if (name == QLatin1String("Act_Redo"))
            enabled = enabled && pageOpen && !preview && undo && undo->CanRedo() && !IsInspectorColorBoxOpen();
        else if (name == QLatin1String("Act_ExportProjectFragment") ||
                 name == QLatin1String("Act_ImportProjectFragment"))
            enabled = enabled && pageOpen && !preview && ProjectDisplay() &&
                ProjectDisplay()->GetProjectStatus() == TProjectStatus::psNormal;
        else if (name == QLatin1String("Act_AddPageToTemplateLib"))
            enabled = enabled && pageOpen && !preview && activeGroup && activeGroup->GetComCount() > 0 &&
                static_cast<const TVantGroup*>(FPageWorker->RootGroup()) == activeGroup;
        else if (name == QLatin1String("Act_AddComToLib") || name == QLatin1String("Act_AddImageToLib")) {
            // A single image goes to the image library, any other selection to the components.
            const QList<TVantComponent*> selection =
                pageOpen && activeGroup ? activeGroup->SelItems() : QList<TVantComponent*>();
            // Not null only when the selection is exactly one image. Two selected images leave it
            // null, and they are then treated as a selection of components.
            const auto* image = selection.size() == 1 ? dynamic_cast<TVantImage*>(selection.first()) : nullptr;
            const bool forImages = name == QLatin1String("Act_AddImageToLib");
            // Keeps the two library entries from showing together. One image selected:
            // Act_AddImageToLib is shown and Act_AddComToLib hidden. One button, or an image with
            // a button: the other way round. Nothing selected: both are hidden.
            const bool shown = forImages ? image != nullptr : !selection.isEmpty() && !image;
            // Visibility is set before the enabled state narrows, so an image without a picture
            // still shows its entry, greyed. For Act_AddImageToLib a true "shown" guarantees a
            // non-null image, and the HasPicture call below depends on being tested after it.
            action->setVisible(shown);
            // An image without a picture has nothing to keep.
            enabled = enabled && shown && !preview && (!forImages || image->HasPicture());
        } else if (name == QLatin1String("Act_Preview"))
            enabled = enabled && pageOpen && !preview;
        else if (name == QLatin1String("Act_Run"))
            enabled = enabled && pageOpen && !preview;
        else if (IsExportCommandAction(name))
            enabled = enabled && pageOpen && !preview;
        else if (name == QLatin1String("Act_ProjectHistory"))
            enabled = enabled && !preview;
        else if (name == QLatin1String("Act_CheckForUpdate"))
            enabled = enabled && TServiceConfig::IsConfigured();
        else if (name == QLatin1String("Act_Share"))
            enabled = enabled && pageOpen && !preview && TServiceConfig::IsConfigured();
        else if (name == QLatin1String("Act_ProjectRemote"))
            action->setVisible(TServiceConfig::IsConfigured());
        else if (name == QLatin1String("Act_SyncProjectList"))
            enabled = enabled && FSyncManager && !preview;
        else if (name == QLatin1String("Act_Login"))
            action->setVisible(TServiceConfig::IsConfigured() && !IsSignedIn());
        else if (name == QLatin1String("Act_RightSwitchLib"))
            enabled = enabled && FProjectManager && !preview;
        else if (name == QLatin1String("Act_DisplayGrid") || name == QLatin1String("Act_AlignGrid"))
            enabled = enabled && pageOpen && !preview;
        else if (name == QLatin1String("Act_ShowRuler") || name == QLatin1String("Act_ShowGuideLines"))
            enabled = enabled && pageOpen;
        else if (name == QLatin1String("Act_ChangeScreenOrint"))
            enabled = enabled && pageOpen && !preview && FPageWorker->ProjectParams().IsMobilePlatform();
        else if (name == QLatin1String("Act_ProjectNewPage"))
            enabled = enabled && ProjectDisplay() && ProjectDisplay()->CanExecuteAction(paNewPage);
        else if (name == QLatin1String("Act_ProjectNewModule"))
            enabled = enabled && ProjectDisplay() && ProjectDisplay()->CanExecuteAction(paNewModule);
        else if (name == QLatin1String("Act_Master"))
            enabled = enabled && CanSetMaster();
        else if (name == QLatin1String("Act_UnMaster"))
            enabled = enabled && pageOpen && !preview && activeGroup && activeGroup->SelItems().size() == 1 &&
                qobject_cast<TVantMaster*>(activeGroup->SelItems().first()) != nullptr;
        else if (name == QLatin1String("Act_Master_Remove") || name == QLatin1String("Act_Master_Rename"))
            enabled = enabled && FProjectManager && Lst_Master && Lst_Master->currentItem() &&
                Lst_Master->currentItem()->isSelected();
        else if (name == QLatin1String("Act_Sketch") || name == QLatin1String("Act_Wireframe"))
            enabled = enabled && !preview;
        else if (name == QLatin1String("Act_VantWechat"))
            action->setVisible(!OfficialAccountID().isEmpty());
        // The one place where the loop applies the enabled state. Branches that only set
        // visibility, such as Act_ProjectClose, arrive here with the starting value.
        action->setEnabled(enabled);
    }
    // The project panel's title row follows what the page tree can do.
    IProjectDisplay* display = normal ? ProjectDisplay() : nullptr;
    // The display is null while the application is busy or has no project display, and a null
    // display disables these buttons. The null checks on the buttons allow the rules to run when
    // one of them does not exist.
    if (UXSBtn_ProjectMoveUp)
        UXSBtn_ProjectMoveUp->setEnabled(display && display->CanExecuteAction(paMovePrivious));
    if (UXSBtn_ProjectMoveDown)
        UXSBtn_ProjectMoveDown->setEnabled(display && display->CanExecuteAction(paMoveNext));
    if (Btn_ChangePageStatus)
        Btn_ChangePageStatus->setEnabled(display && display->CanExecuteAction(paChangePageStatus));
    if (Btn_ProjectClose)
        Btn_ProjectClose->setVisible(pageOpen);
    // The phone preview is offered on phone and tablet projects.
    if (Btn_Tethering)
        Btn_Tethering->setVisible(pageOpen && FPageWorker->ProjectParams().IsMobilePlatform());
    Lay_WorkAreaResize();
    if (UXSBtn_Search)
        UXSBtn_Search->setEnabled(display != nullptr);
    ComActionListUpdate(pageOpen, preview);
    // The main menus follow the window's state.
    UpdateMainMenusState();
}

// =======================================================================================
// the editing shortcuts

void TFrm_Main::ActiveComActionShortCuts()
{
    // Off while a preview runs or the application is busy, whatever has the focus.
    if (!FPageWorker || !FPageWorker->CurrentPage() || FPageWorker->IsPreview() ||
        GetAppStatusManager()->AppStatus() != asNormal)
        return;
    // A menu opened from another pop-up has the keys.
    if (PopupFormCount() > 1)
        return;
    // While a text is typed over the page, or in the remark memo, the keys are the
    // editor's.
    if (FPageWorker->IsTextInputerVisible() || TModalMemo::Current()) {
        // The returns further up leave the shortcuts as they were, while this branch really turns
        // them off. Act_RestoreWorker is in neither shortcut list, so it is switched by hand here
        // and at the end of the method. Calling DeactiveAllComActionShortCuts on its own leaves
        // Ctrl+1 as it stands.
        DeactiveAllComActionShortCuts();
        if (TAcrossAction* action = FActions.value(QStringLiteral("Act_RestoreWorker")))
            action->SetIsUseShortCut(false);
        return;
    }
    // This says only that the keys belong to the page again. Whether an action may run is still
    // decided by its enabled state from ActionListUpdate, so nothing here asks for the selection.
    for (const char* name : KSelectionShortCuts)
        if (TAcrossAction* action = FActions.value(QLatin1String(name)))
            action->SetIsUseShortCut(true);
    for (const char* name : KPageShortCuts)
        if (TAcrossAction* action = FActions.value(QLatin1String(name)))
            action->SetIsUseShortCut(true);
    if (TAcrossAction* action = FActions.value(QStringLiteral("Act_RestoreWorker")))
        action->SetIsUseShortCut(true);
}

// Gives keys such as Del, the arrows and Ctrl+C back to the focused control. The actions stay
// enabled for menus and buttons, as only the use of the shortcut is switched. Repeated calls do no
// harm.
void TFrm_Main::DeactiveSelectedComActionShortCuts()
{
    for (const char* name : KSelectionShortCuts)
        if (TAcrossAction* action = FActions.value(QLatin1String(name)))
            action->SetIsUseShortCut(false);
}

// Takes the page keys away as well, so that Ctrl+V, Ctrl+A or Ctrl+B typed in an edit reach the
// edit. ActiveComActionShortCuts is the way back.
void TFrm_Main::DeactiveAllComActionShortCuts()
{
    DeactiveSelectedComActionShortCuts();
    for (const char* name : KPageShortCuts)
        if (TAcrossAction* action = FActions.value(QLatin1String(name)))
            action->SetIsUseShortCut(false);
}

// =======================================================================================
// handlers

void TFrm_Main::ActDisplayGridExecute()
{
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    // The new value is derived from the worker, not from the stored option, and is then written to
    // both. The page and the option agree afterwards even if they differed before.
    const bool show = !FPageWorker->IsShowGrid();
    FPageWorker->SetIsShowGrid(show);
    GetAppOption().SetIsShowGrid(show);
}

void TFrm_Main::ActAlignGridExecute()
{
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    // Works as for the grid display: the worker's present state is turned round and the result
    // goes to the worker and to the option.
    const bool snap = !FPageWorker->IsSnapToGrid();
    FPageWorker->SetIsSnapToGrid(snap);
    GetAppOption().SetIsSnapToGrid(snap);
}

void TFrm_Main::ActChangeScreenOrintExecute()
{
    // Repeats the conditions of the update rule, because the enabled state may be older than the
    // last change of page or project.
    if (!FPageWorker || !FPageWorker->CurrentPage() || !FPageWorker->ProjectParams().IsMobilePlatform())
        return;
    // Taken before the check for an empty page, since the refusal has to name the direction that
    // was asked for: a portrait page gets the message about landscape.
    const bool portrait = FPageWorker->ScreenOrientation() == MoPortrait;
    // Only an empty page turns: its components would be left outside the new page.
    if (FPageWorker->RootGroup()->GetComCount() > 0) {
        TAlert::Ok(portrait ? QStringLiteral("亲，只有空白页面才能切换为横屏")
                            : QStringLiteral("亲，只有空白页面才能切换为竖屏"),
                   QStringLiteral("提示"));
        return;
    }
    FPageWorker->SetScreenOrientation(portrait ? MoLandscape : MoPortrait);
    // Has to follow SetScreenOrientation: the hint is worked out from the worker's orientation and
    // would otherwise offer the orientation the page has just taken.
    ChangeOriButtonStatus(FPageWorker, SpBtnOrientation);
}

void TFrm_Main::ActProjectNewExecute()
{
    CreateNewProject();
}

void TFrm_Main::ActProjectOpenExecute()
{
    OpenProjectFromFile();
}

// May run twice for one close. The first run arms the sync manager's close flow with a callback
// and calls CloseProjectQuery; when a close-time sync has run, the callback leads back here
// through ResumeAfterCloseSync. A sync type of StClosing then turns askSave off.
void TFrm_Main::ActProjectCloseExecute()
{
    bool askSave = true;
    if (FSyncManager && FProjectManager) {
        // After a close-time sync the close goes on (this road, a second time).
        TCloseFlowWithSyncManager& flow = FSyncManager->CloseFlowWithSyncManager();
        // Only this road goes on after the sync (not one an earlier close left set).
        flow.ClearAllCloseProc();
        // The closure receives the resumed work as a function, so ResumeAfterCloseSync decides
        // when this method is entered again. It has to be set after ClearAllCloseProc, which would
        // otherwise wipe it.
        flow.SetCloseNormalProc([this](QObject*) { ResumeAfterCloseSync([this] { ActProjectCloseExecute(); }); });
        flow.InitCloseArgs(static_cast<QObject*>(nullptr));
        askSave = FSyncManager->GetSyncType() != StClosing;
    }
    // The startup frame replaces the work area only after a query that answered true. With false
    // the project stays on screen as it was.
    if (CloseProjectQuery(askSave))
        ShowStartupFrame();
}

// Saves in one of two ways. A project for which CanSaveAs holds goes through SaveProjectAs, and
// any other is saved in place. Without an open page nothing is saved, but the rules still run at
// the end.
void TFrm_Main::ActProjectSaveExecute()
{
    TAcrossAction* action = FActions.value(QStringLiteral("Act_ProjectSave"));
    // Disabled for the length of the save, so a second Ctrl+S cannot start another one from inside
    // it. The final ActionListUpdate works the state out anew, and therefore has to be reached on
    // each path.
    action->setEnabled(false);
    if (FPageWorker && FPageWorker->CurrentPage() && FProjectManager) {
        if (FProjectManager->CanSaveAs()) {
            SaveProjectAs();
        } else {
            // The order matters: the guide lines and the components of the page are handed over
            // first, and Save runs last. With Save in front, the latest changes on the page would
            // miss this save.
            SaveGuideLines();
            FPageWorker->SavePageComsData(true);
            FProjectManager->Save();
        }
    }
    ActionListUpdate();
}

void TFrm_Main::ActProjectSaveAsExecute()
{
    SaveProjectAs();
    ActionListUpdate();
}

// Goes through the window's close event like the close button in the title bar, so the close can
// still be refused there.
void TFrm_Main::ActExitExecute()
{
    close();
}

// The manager belongs to the worker, and null means that there is no worker yet. Callers fetch it
// afresh each time and do not keep it.
TUndoManager* TFrm_Main::UndoHost() const
{
    return FPageWorker ? FPageWorker->UndoManager() : nullptr;
}

void TFrm_Main::ActUndoExecute()
{
    TUndoManager* undo = UndoHost();
    if (!undo)
        return;
    // The focus goes to the page before the undo step. An edit that still has it gets its
    // focus-out first, so a pending value is settled before the undo and not written over its
    // result.
    FScrollArea->setFocus();
    undo->Undo();
    ActionListUpdate();
}

void TFrm_Main::ActRedoExecute()
{
    TUndoManager* undo = UndoHost();
    if (!undo)
        return;
    // Moved first for the same reason as in ActUndoExecute.
    FScrollArea->setFocus();
    undo->Redo();
    ActionListUpdate();
}

// The common gate of the clipboard, delete and select handlers. It answers null without a worker,
// without a page and during a preview, and otherwise gives the active group, which may be the root
// group or a group opened for editing. A non-null answer also proves that FPageWorker exists.
TVantGroup* TFrm_Main::EditedGroup() const
{
    if (!FPageWorker || !FPageWorker->CurrentPage() || FPageWorker->IsPreview())
        return nullptr;
    return FPageWorker->ActiveGroup();
}

// Like the handlers below it, this ends with ActionListUpdate even when nothing was done. The
// rules read the selection, the component count and the undo state, which these handlers may
// change without any other signal to the action table.
void TFrm_Main::ActCopyComExecute()
{
    if (EditedGroup())
        FPageWorker->CopySelectionToClipboard();
    ActionListUpdate();
}

void TFrm_Main::ActCutComExecute()
{
    // The group is held across the copy. Copying has to come first in the condition, as the
    // short-circuit is what stops the deletion when the copy reports failure or there is no group
    // to edit.
    TVantGroup* group = EditedGroup();
    // Nothing is deleted unless it reached the clipboard.
    if (group && FPageWorker->CopySelectionToClipboard())
        group->DeleteSelComs(true);
    ActionListUpdate();
}

void TFrm_Main::ActCloneComExecute()
{
    if (EditedGroup())
        FPageWorker->Clone(QPointF(6, 6));
    ActionListUpdate();
}

void TFrm_Main::ActDeleteComExecute()
{
    if (TVantGroup* group = EditedGroup())
        group->DeleteSelComs(true);
    ActionListUpdate();
}

void TFrm_Main::ActSelAllComExecute()
{
    if (TVantGroup* group = EditedGroup())
        group->SelAll();
    ActionListUpdate();
}

void TFrm_Main::ActUnSelAllComExecute()
{
    if (TVantGroup* group = EditedGroup())
        group->SelNone();
    ActionListUpdate();
}

void TFrm_Main::ActZoomInExecute()
{
    ZoomByAction(&TVantPageWorker::ZoomIn);
}

void TFrm_Main::ActZoomOutExecute()
{
    ZoomByAction(&TVantPageWorker::ZoomOut);
}

// The common road of zooming in and out. The step is a member pointer, so both directions share
// the same null check and the same flag around the call.
void TFrm_Main::ZoomByAction(void (TVantPageWorker::*AStep)())
{
    if (!FPageWorker)
        return;
    // The zoom box follows the worker's change without zooming again.
    FZoomByAction = true;
    (FPageWorker->*AStep)();
    // Cleared right after the step. If it stayed set, the next zoom chosen in the box itself would
    // be taken for an echo of an action.
    FZoomByAction = false;
}

// Switches between full screen and normal. F11 comes here through the action, and Escape through
// DoWindowKey, once nothing else wants the key. FIsFullScreen holds the mode, and the button's
// picture and hint are changed along with it.
void TFrm_Main::ActFullScreenExecute()
{
    FIsFullScreen = !FIsFullScreen;
    if (FIsFullScreen) {
        // The full-screen bit is masked out, so the remembered state describes the window as it
        // should be after leaving.
        FStateBeforeFullScreen = windowState() & ~Qt::WindowFullScreen;
        setWindowState(windowState() | Qt::WindowFullScreen);
        Btn_FullScreen->SetBitmap(LoadShellPicture(QStringLiteral("shell_fullscreen_exit")));
        GetHintManager()->SetHint(Btn_FullScreen, QStringLiteral("退出全屏 (F11)"));
    } else {
        // Only the maximized bit comes back from the remembered state. A window that was maximized
        // returns maximized and a normal one returns normal, while a remembered minimized bit is
        // ignored and cannot hide the window.
        setWindowState((windowState() & ~Qt::WindowFullScreen) | (FStateBeforeFullScreen & Qt::WindowMaximized));
        Btn_FullScreen->SetBitmap(LoadShellPicture(QStringLiteral("shell_fullscreen")));
        GetHintManager()->SetHint(Btn_FullScreen, QStringLiteral("全屏 (F11)"));
    }
    if (FScrollArea)
        FWorkerFixViewAreaSize = QSizeF(FScrollArea->width(), FScrollArea->height());
}

// =======================================================================================
// input

bool TFrm_Main::IsOwnWidget(QObject* AObject) const
{
    // The cast gives null for objects that are not widgets, such as a QWindow. A dialog or pop-up
    // that has this form as parent is still its own window(), so it fails the comparison.
    auto* widget = qobject_cast<QWidget*>(AObject);
    return widget && widget->window() == this;
}

// Receives the events of the whole application, and the same mouse press can pass twice: first
// addressed to the native window, where the hub is served, and then to the widget under the mouse,
// where only the position is noted. The second part never stops an event. Before the native window
// exists windowHandle() is null and only the second part applies.
bool TFrm_Main::RouteInput(QObject* AWatched, QEvent* AEvent)
{
    // This window's own events reach the hub; dialogs (passwords among them) never do.
    if (QWindow* window = windowHandle(); window && AWatched == window)
        return RouteWindowInput(window, AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!IsOwnWidget(AWatched))
            break;
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Kept in global coordinates, since the receivers differ from event to event. DoWindowKey
        // uses it later to find where on the page a key was pressed.
        FLastMouseGlobal = mouse->globalPosition();
        // Stays false until the first mouse event over the window, and for that time DoWindowKey
        // asks the system cursor instead.
        FHasMousePos = true;
        break;
    }
    case QEvent::Resize:
        if (AWatched == FWorkAreaHolder) {
            // The filter runs ahead of the holder's own resize handler, but Qt sets the geometry
            // before it sends the event, so both steps already read the new size.
            CenterStartupFrame();
            Lay_WorkAreaResize();
        }
        break;
    default:
        break;
    }
    return false;
}

namespace {

// Hands a key stroke to the hub; true when a handler consumed it (zeroed the key). A
// stroke that comes without a key code (a character the keyboard map does not hold) is
// consumed by zeroing its character.
bool FeedKeyToHub(QKeyEvent* AEvent, bool ADown)
{
    // The hub receives changeable copies and reports back through them. The originals are kept
    // because a zero afterwards means something only when it was not zero before.
    const int originalKey = AEvent->key();
    // Only the first character of the text takes part. Keys without text, such as the arrows, give
    // a null character.
    const QChar originalChar = AEvent->text().isEmpty() ? QChar() : AEvent->text().at(0);
    int key = originalKey;
    QChar keyChar = originalChar;
    if (ADown)
        GetRootUIManger()->RegKeyDown(key, keyChar, AEvent->modifiers());
    else
        GetRootUIManger()->RegKeyUp(key, keyChar, AEvent->modifiers());
    // With a real key code the key alone decides. For Escape, a handler that zeroes the key has
    // consumed the stroke, whatever it did with the character.
    if (originalKey != 0)
        return key == 0;
    // With a key code of zero the key cannot tell anything, so the character has to have been
    // there and be gone. For a stroke with key 0 and text "é", true comes back only if the
    // character was cleared. A stroke with neither key nor character is never reported as
    // consumed.
    return !originalChar.isNull() && key == 0 && keyChar.isNull();
}

} // namespace

// Handles the events addressed to the native window, before Qt hands them to a widget. False lets
// Qt deliver as usual and true means the event is finished. Presses and releases are delivered
// from inside this method, so that steps can run on both sides of the delivery. Key strokes may
// come in two events, and FKeyFedAtOverride and FEatKeyPress carry what happened at the first one
// over to the second.
bool TFrm_Main::RouteWindowInput(QWindow* AWindow, QEvent* AEvent)
{
    // While an image is cropped or sliced its frame has the input: keys through here, the
    // mouse directly; the hub has none of it.
    if (IsCropOrBreak()) {
        switch (AEvent->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return RouteCropInput(AEvent);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // False sends the mouse straight to the widgets, where the crop frame is, without
            // passing the hub. Events of other kinds leave this switch and go on to the one below.
            return false;
        default:
            break;
        }
    }
    TRootUIManger* hub = GetRootUIManger();
    switch (AEvent->type()) {
    case QEvent::ShortcutOverride: {
        // Every press is checked for a shortcut first: the hub has the stroke here, once,
        // shortcut strokes included. A consumed stroke runs no shortcut and its press
        // (which follows an accepted check) goes nowhere.
        FKeyFedAtOverride = true;
        // Drops what an earlier stroke may have left. An accepted check whose press never arrived
        // would otherwise swallow the press of this new stroke.
        FEatKeyPress = false;
        if (FeedKeyToHub(static_cast<QKeyEvent*>(AEvent), true)) {
            AEvent->accept();
            FEatKeyPress = true;
            return true;
        }
        // Ctrl+Tab switches the library panel from anywhere in the window: trees and edits
        // would take it for their own focus moves.
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // The modifiers are compared for equality, so Ctrl+Shift+Tab is not caught here and goes
        // on its usual way.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            if (TAcrossAction* action = FActions.value(QStringLiteral("Act_RightSwitchLib"));
                action && action->isEnabled())
                action->trigger();
            // Accepted even when the action is disabled, so the stroke never turns into a focus
            // move. Accepting it also keeps Qt from running the action's own Ctrl+Tab shortcut,
            // which would switch the panel a second time.
            AEvent->accept();
            FEatKeyPress = true;
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        // Read and cleared together, so that one check covers one press. In a normal stroke the
        // check has fed the hub and the flag is true, and the press is not fed again. A press that
        // comes alone finds false and is fed below.
        const bool fed = FKeyFedAtOverride;
        FKeyFedAtOverride = false;
        // The flag swallows exactly one press, the one belonging to the consumed check.
        if (FEatKeyPress) {
            FEatKeyPress = false;
            return true;
        }
        // A press that skipped the shortcut check (inside a key sequence) reaches it here.
        if (!fed && FeedKeyToHub(static_cast<QKeyEvent*>(AEvent), true))
            return true;
        // The open memo has Escape before its edit takes it.
        return DoMemoKey(static_cast<QKeyEvent*>(AEvent));
    }
    case QEvent::KeyRelease:
        // Releases have no shortcut check and reach the hub directly. They are passed on even when
        // the press was swallowed, so the hub can pair the two.
        return FeedKeyToHub(static_cast<QKeyEvent*>(AEvent), false);
    case QEvent::MouseButtonPress: {
        // A press that arrives while another is still being delivered, for instance from an event
        // loop started by a widget, takes Qt's normal way and leaves the hub and the window's
        // steps alone.
        if (FDeliveringPress)
            return false;
        // The widgets have the press first, the hub last.
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Read out before the delivery, because the values are needed after it and the event
        // passes through the widgets' handlers in between.
        const QPointF point = mouse->position();
        const QPointF global = mouse->globalPosition();
        const Qt::MouseButton button = mouse->button();
        const Qt::KeyboardModifiers modifiers = mouse->modifiers();
        WindowMouseDownBefore(point, false);
        // Guards the time of the delivery, in which a handler may delete the form. The QPointer
        // becomes null in that case, and the destructor clears the flag only on a living form,
        // also when the method is left early.
        struct TDelivering {
            QPointer<TFrm_Main> Form;
            ~TDelivering()
            {
                if (Form)
                    Form->FDeliveringPress = false;
            }
        } delivering{this};
        FDeliveringPress = true;
        // Called directly and not through sendEvent, which would bring the same event back into
        // the application filter. The cast is needed because event() is public in QObject but
        // protected in QWindow.
        static_cast<QObject*>(AWindow)->event(AEvent);
        // The form is gone, so no member may be touched any more. The press itself has been
        // delivered, hence true.
        if (!delivering.Form)
            return true;
        // Cleared before the later steps and not left to the destructor, so a press that comes
        // while they run is routed in full.
        FDeliveringPress = false;
        WindowMouseDownAfter(global);
        hub->RegMouseDown(button, modifiers, float(point.x()), float(point.y()));
        // The widgets have already had the press. Answering false would make Qt deliver it a
        // second time.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        const QPointF point = mouse->position();
        // Stands before the test for a nested delivery, unlike in the press case: the hub hears of
        // each release outside cropping, including one that arrives during another delivery.
        hub->RegMouseUp(mouse->button(), mouse->modifiers(), float(point.x()), float(point.y()));
        if (FDeliveringRelease)
            return false;
        // The hub has the release first, then the widgets, then the window's own steps.
        struct TDelivering {
            QPointer<TFrm_Main> Form;
            ~TDelivering()
            {
                if (Form)
                    Form->FDeliveringRelease = false;
            }
        } delivering{this};
        FDeliveringRelease = true;
        // Delivered by hand for the same reasons as the press, and with the same check afterwards
        // for a deleted form.
        static_cast<QObject*>(AWindow)->event(AEvent);
        if (!delivering.Form)
            return true;
        FDeliveringRelease = false;
        WindowMouseUpAfter(point);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // A move is not delivered by hand. The hub and the window's own step come first, and the
        // false below lets Qt pass the move to the widgets after both.
        hub->RegMouseMove(mouse->modifiers(), float(mouse->position().x()), float(mouse->position().y()));
        WindowMouseMoveAfter(mouse->position(), mouse->globalPosition());
        return false;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(AEvent);
        bool handled = false;
        // The hub answers through the last argument, and a handled turn does not scroll the widget
        // under the mouse. Only the vertical angle is passed, in Qt's eighths of a degree: a usual
        // notch gives 120 or -120, and a purely sideways turn gives 0.
        hub->RegMouseWheel(wheel->modifiers(), wheel->angleDelta().y(), handled);
        return handled;
    }
    default:
        return false;
    }
}

// The last station of a key. Qt brings a press here only when the focused control and the parents
// between have ignored it, so an edit that takes its letters never loses them to DoWindowKey.
void TFrm_Main::keyPressEvent(QKeyEvent* AEvent)
{
    if (DoWindowKey(AEvent))
        AEvent->accept();
    else
        TVantForm::keyPressEvent(AEvent);
}

// Keyboard repeat sends releases as well while a key is held down. They are left out below, or the
// panning would stop shortly after it began.
void TFrm_Main::keyReleaseEvent(QKeyEvent* AEvent)
{
    TVantForm::keyReleaseEvent(AEvent);
    // The space bar let go ends the hand panning it started.
    if (AEvent->key() == Qt::Key_Space && !AEvent->isAutoRepeat() && FPageWorker && FPageWorker->IsDragging())
        FPageWorker->SetIsDragging(false);
}

// Answers true when the window used the key. The order of the tests is the priority: Escape first,
// then strokes with modifiers are refused, and after that come the search key, the space bar and
// the component letters. Escape works through its own ladder and takes one step per press, so in
// full screen with something selected the first press clears the selection and the window stays
// full screen.
bool TFrm_Main::DoWindowKey(QKeyEvent* AEvent)
{
    // A suspended application refuses even Escape, so full screen cannot be left by that key in
    // this state.
    if (GetAppStatusManager()->AppStatus() == asSuspend)
        return false;
    const bool pageOpen = FPageWorker && FPageWorker->CurrentPage();
    if (AEvent->key() == Qt::Key_Escape) {
        if (DoMemoKey(AEvent))
            return true;
        bool consumed = false;
        if (pageOpen) {
            // While a link is dragged onto a target the key belongs to that gesture.
            if (TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging")).toBool())
                return true;
            TVantGroup* group = FPageWorker->ActiveGroup();
            if (FPageWorker->IsPreview()) {
                // Counted as used although nothing is done here, which keeps Escape in a preview
                // from also leaving full screen.
                consumed = true;
            } else if (group && !group->SelItems().isEmpty()) {
                group->SelNone();
                FPageWorker->UpdateSelection(true);
                consumed = true;
            } else if (group && group != FPageWorker->RootGroup() && group->IsEditing()) {
                // Reached only when nothing in the group is selected, so closing an edited group
                // that has a selection takes two presses. The root group is excluded above, as
                // there is nothing outside it to return to.
                FPageWorker->EndEditGroup(group, true);
                consumed = true;
            }
        }
        if (FIsFullScreen && !consumed) {
            ActFullScreenExecute();
            consumed = true;
        }
        return consumed;
    }
    // Shift is missing from the list on purpose of the letters: a capital letter creates a
    // component just as a small one does. Strokes with the other modifiers are left to the
    // shortcuts.
    if (AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The open memo has the keys.
    if (FModelMemo && FModelMemo->isVisible())
        return false;
    const QString text = AEvent->text();
    // Compares the text and not a key code, so it works on layouts where the slash needs Shift or
    // sits on another key.
    if (text == QLatin1String("/")) {
        // The search box takes the focus (the character is not typed into it).
        if (!pageOpen || !QuickComboEdit_Search || !QuickComboEdit_Search->isVisible())
            return false;
        QuickComboEdit_Search->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (AEvent->key() == Qt::Key_Space) {
        if (!pageOpen || FPageWorker->IsPreview())
            return false;
        // On the one selected invisible interactive container, under the mouse, the space
        // bar opens the editor of its caption.
        if (TVantGroup* group = FPageWorker->ActiveGroup(); group && group->SelItems().size() == 1 &&
            IsInvisualInteractiveCom(group->SelItems().first()) && !AEvent->isAutoRepeat()) {
            TVantComponent* container = group->SelItems().first();
            // The remembered position comes from this window's own mouse events. The system cursor
            // serves only until the first of them.
            const QPoint global = FHasMousePos ? FLastMouseGlobal.toPoint() : QCursor::pos();
            // Two conversions are needed, from the screen to the viewport and from there to the
            // scene, because the container's rectangle below is in scene coordinates and shifts
            // with neither scrolling nor zoom.
            const QPointF scene = FScrollArea->mapToScene(FScrollArea->viewport()->mapFromGlobal(global));
            // With the mouse outside the container the code falls through, and the same key starts
            // the panning instead.
            if (container->sceneBoundingRect().contains(scene)) {
                FPageWorker->ShowTextInputer();
                return true;
            }
        }
        // The space bar held down pans the page with the hand.
        if (!FPageWorker->IsDragging() && !AEvent->isAutoRepeat())
            FPageWorker->SetIsDragging(true);
        // True for repeats as well: a held space bar changes nothing after the first press, but it
        // is still used up here and goes no further.
        return true;
    }
    // Keys without text end here, and so do letters without a page or during a preview.
    if (text.isEmpty() || !pageOpen || FPageWorker->IsPreview())
        return false;
    const QString kind = KindOfLetter(text);
    // A letter typed into an edit is text, never a new component, even when the edit let
    // the key pass (a refused character).
    if (kind.isEmpty() || IsTypingControl(QApplication::focusWidget()))
        return false;
    const QPoint global = FHasMousePos ? FLastMouseGlobal.toPoint() : QCursor::pos();
    QWidget* viewport = FScrollArea->viewport();
    const QPoint local = viewport->mapFromGlobal(global);
    // The rectangle starts at the viewport's corner and excludes its far edges: with a client
    // width of 800, x from 0 to 799 is inside and 800 is not. With the mouse over another panel
    // the letter is not used and goes on to the base class.
    if (!QRect(0, 0, int(FScrollArea->ClientWidth()), int(FScrollArea->ClientHeight())).contains(local))
        return false;
    // Goes from the viewport to the scene and then into the content's own coordinates, so the new
    // component lands under the mouse whatever the scroll position.
    const QPointF content = FPageWorker->Content()->AbsoluteToLocal(FScrollArea->mapToScene(local));
    FMainManager->CreateComponentCopies(kind, false, float(content.x()), float(content.y()), false, nullptr);
    ActionListUpdate();
    return true;
}

// Decides who owns the editing keys after a change of focus, and whether the selection survives
// it. A null ANew means that no widget of the application has the focus; nothing changes then, as
// the loss of activation is dealt with in changeEvent. While the application quits the method
// stays out, since the page and its panels may be going away.
void TFrm_Main::FocusChanged(QWidget* AOld, QWidget* ANew)
{
    if (!ANew || GetAppStatusManager()->AppStatus() == asQuitApp || GetPropStatePanel()->IsPopup())
        return;
    // A focus inside the assist toolbar keeps the selection; what is typed there is a name.
    if (FPageWorker && FPageWorker->AssistToolbar() &&
        (FPageWorker->AssistToolbar() == ANew || FPageWorker->AssistToolbar()->isAncestorOf(ANew))) {
        DeactiveAllComActionShortCuts();
        return;
    }
    // The focus in another window, such as a dialog, leaves the selection, the open text editor
    // and the shortcuts as they are.
    if (ANew->window() != this)
        return;
    // A press elsewhere ends the editing of a text over the page, committing it.
    if (FPageWorker && FPageWorker->IsTextInputerVisible() && !FPageWorker->TextInputer()->isAncestorOf(ANew))
        FPageWorker->HideTextInputer(1);
    // A typing control takes the keys wherever it is, even inside the work area. That is why this
    // test comes before the one for the work area.
    if (IsTypingControl(ANew)) {
        // The property window's edits, the text editor over the page and the remark memo
        // work on the selection: it stays.
        const bool editsSelection = (FPropWindow && FPropWindow->isAncestorOf(ANew)) ||
            (FPageWorker && FPageWorker->IsTextInputerVisible() && FPageWorker->TextInputer()->isAncestorOf(ANew)) ||
            (TModalMemo::Current() && TModalMemo::Current()->isAncestorOf(ANew));
        // Clears the selection only for an edit outside the work area that has nothing to do with
        // it. Clicking a value in the property window keeps the selected component, or there would
        // be nothing left to change, while an edit in another panel drops it.
        if (FPageWorker && FPageWorker->ActiveGroup() && !FWorkArea->isAncestorOf(ANew) && !editsSelection)
            FPageWorker->ActiveGroup()->SelNone();
        DeactiveAllComActionShortCuts();
    } else if (FWorkArea->isAncestorOf(ANew) || ANew == FWorkArea) {
        // Only a request: ActiveComActionShortCuts may still refuse, for example during a preview
        // or while a text is being typed over the page.
        ActiveComActionShortCuts();
    } else if (AOld && FWorkArea->isAncestorOf(AOld) && QApplication::activePopupWidget() && FPageWorker &&
               FPageWorker->SelFrame() && FPageWorker->SelFrame()->isVisible()) {
        // A menu over the page leaves the selection frame its keys; the page losing the
        // keyboard to another control while the menu is open takes them as it does without.
        SelFrameExit();
    }
}

// Deals with two unrelated changes. A change of window state is passed on with the former state,
// as the new one can be read from the window. A change of activation then moves the keys and
// reruns the rules; events of other kinds leave before that.
void TFrm_Main::changeEvent(QEvent* AEvent)
{
    TVantForm::changeEvent(AEvent);
    if (AEvent->type() == QEvent::WindowStateChange)
        WindowStateChanged(static_cast<QWindowStateChangeEvent*>(AEvent)->oldState());
    if (AEvent->type() != QEvent::ActivationChange || GetAppStatusManager()->AppStatus() == asQuitApp)
        return;
    // Qt sends the same event for gaining and losing activation, so the window itself has to be
    // asked which of the two happened.
    if (isActiveWindow()) {
        // FormActivate: the shared state other instances wrote is taken over, and the page
        // takes the keys again.
        if (TMultiInstanceManager* instances = GetMultiInstanceManager())
            instances->CheckService();
        ActiveComActionShortCuts();
        // An edit that had the focus when the window was left keeps it, so typing can go on there.
        // In other cases, with no focused widget included, the selection frame takes the keys.
        if (FPageWorker && FPageWorker->CurrentPage() && FPageWorker->SelFrame() && !IsTypingControl(focusWidget()))
            FPageWorker->SelFrame()->setFocus();
    } else {
        // FormDeactivate
        if (FPageWorker)
            FPageWorker->HideTopLayer();
        // The page gives up its keys together with the activation; the branch above takes them
        // back when the window returns.
        DeactiveAllComActionShortCuts();
    }
    ActionListUpdate();
}
