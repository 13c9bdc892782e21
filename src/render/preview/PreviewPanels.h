#pragma once
// The two frames over the preview: the side panel with the project's page tree, the
// navigation buttons and the preview settings, and the top toolbar whose buttons close the
// preview and bring the side panel back. Every setting is written to the application
// options at once; the preview controller follows through the events.

#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class QLabel;
class QVariantAnimation;
class TProjectManager;
class TUXSpeedButton;
class TUxCheckBox;
class TUxComboBox;
class TUxComboColorBox;
class TVantPage;
class TVantSimpleProjectTree;

// Navigation codes of the side panel's buttons and the preview's keys.
enum TPreviewSkipCode { PsHome = 0, PsBack = 1, PsForward = 2, PsReplay = 3 };

class TFrame_PreviewControllerPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 260;
    static constexpr int SlideMs = 200;
    // A stored background of this grey is replaced by the standard one.
    static constexpr TAlphaColor OldBackgroundColor = 0xFF707070u;
    static constexpr TAlphaColor DefaultBackgroundColor = 0xFFC4C4C4u;

    // Every control takes its option.
    explicit TFrame_PreviewControllerPanel(QWidget* AOwner = nullptr);

    void SetProjectName(const QString& AValue);
    void SetPageName(const QString& AValue);
    // The system and drawing-mode boxes exist only for phone and tablet projects.
    void SetVantPlatform(TVantPlatform AValue);
    TVantPlatform VantPlatform() const { return FVantPlatform; }
    // Makes the page tree of the project and loads it, every row collapsed.
    void SetProjectManager(TProjectManager* AValue);
    // Remembers the page, shows its title and opens it in the tree.
    void SelectPage(TVantPage* APage);
    TVantPage* SelectedPage() const { return FSelectedPage; }

    // Slides the panel in (to X = 0) or out (to minus its width); when the slide ends the
    // panel is shown exactly when its X is 0 and OnPositionChange is raised.
    void SetControllerPanelVisible(bool AValue);
    bool IsSliding() const;

    // ---- what the controller reads ----
    bool IsShowLinkHotArea() const;
    bool IsShowLinkHotAreaWihthHover() const;
    bool IsShowRemarkWithHover() const;
    bool IsShowCommentComs() const;
    TPreviewZoomMode ZoomMode() const;
    TShellOS ShellOS() const;
    TShellDrawMode ShellDrawMode() const;

    // Raises OnSkipPage with a navigation code, as its button does.
    void SkipPage(TPreviewSkipCode ACode);

    // ---- parts ----
    TUxComboBox* Cmb_DeviceSize = nullptr;
    TUxCheckBox* Chk_ShowLinks = nullptr;
    TUxCheckBox* Chk_ShowLinksWhenHovered = nullptr;
    TUxCheckBox* Chk_ShowRemark = nullptr;
    TUxComboBox* Cmb_OS = nullptr;
    TUxComboBox* Cmb_ShellDrawMode = nullptr;
    TUxComboColorBox* UxComboColorBox1 = nullptr;
    QList<QWidget*> ColorSwatches;
    TUxCheckBox* Chk_ShowCommentComs = nullptr;
    TUXSpeedButton* Btn_GoHome = nullptr;
    TUXSpeedButton* Btn_PlayBack = nullptr;
    TUXSpeedButton* Btn_GoBack = nullptr;
    TUXSpeedButton* Btn_GoForward = nullptr;
    TUXSpeedButton* btn_HideList = nullptr;
    QLabel* Lab_ProjectName = nullptr;
    QLabel* Lab_PageName = nullptr;
    QWidget* Lay_Project = nullptr;
    TVantSimpleProjectTree* ProjectTree() const { return FTree; }

    // ---- events ----
    std::function<void(QObject* Sender)> OnRunConfigChange;
    std::function<void(QObject* Sender, int ACode)> OnSkipPage;
    std::function<void(QObject* Sender)> OnProjectTreeLoaded;
    std::function<void(QObject* Sender, float AX, float AY)> OnPositionChange;
    std::function<void(QObject* Sender, TVantPage* APage)> OnOpenPageChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void RunConfigChanged();
    void ShowLinksChanged();
    void SetBackgroundColorOption(TAlphaColor AValue);
    void SlideFinished();
    QWidget* BuildSettings();

    TVantPlatform FVantPlatform = MtMobile;
    TProjectManager* FProjectManager = nullptr;
    TVantSimpleProjectTree* FTree = nullptr;
    TVantPage* FSelectedPage = nullptr;
    QVariantAnimation* FSlide = nullptr;
    QWidget* FOSRow = nullptr;
    QWidget* FDrawModeRow = nullptr;
    bool FLoading = false;
};

// The row over the preview's top edge (40 high, 6 from the top). It takes no press itself:
// only its two buttons do.
class TFrm_PreviewTopToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarHeight = 40;
    static constexpr int TopMargin = 6;

    explicit TFrm_PreviewTopToolbar(QWidget* AOwner = nullptr);

    TUXSpeedButton* Btn_close = nullptr;
    TUXSpeedButton* Btn_ShowLeftPanel = nullptr;

    std::function<void(QObject* Sender)> OnExitPreview;
    std::function<void(QObject* Sender)> OnShowControllerPanel;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
};
