#pragma once
// The image export dialog "导出图片": the folder, the scope (the pages chosen in the page
// tree or the whole project), the look of the images (device frame, border, transparent
// background, comment components, 2x), PNG or JPG with its quality, the page numbers, the
// save mode and whether to open the folder afterwards; the choices are remembered in the
// settings (project section, object "export") and a preview shows the open page with them.
#include "render/dialogs/ExportDialogBase.h"
#include "render/export/ExportPicture.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TProjectManager;
class TVantPageWorker;

class TExportSettingDlg : public TExportDialogBase {
    Q_OBJECT
public:
    static constexpr int FormWidth = 850;
    static constexpr int FormHeight = 430;

    explicit TExportSettingDlg(QWidget* AOwner = nullptr);

    // The page worker whose open page the preview shows; its project decides which rows
    // are shown.
    void SetPageWorker(TVantPageWorker* AValue);
    // Refreshes the scope and the page count from the project's page tree.
    void SetProjectManager(TProjectManager* AValue);
    // The choices as the job's setting.
    TExportPictureSetting Setting() const;
    // Writes every control back to its key and saves the settings file.
    void SaveToHistory();
    int PageCount() const { return FPageCount; }
    TExportScope Scope() const;

    QRadioButton* SelectedButton() const { return FRbSelected; }
    QRadioButton* AllProjectButton() const { return FRbAllProject; }
    QCheckBox* ChildPageBox() const { return FChkChildPage; }
    QCheckBox* TransparentBox() const { return FChkTransparent; }
    QCheckBox* FacadeBox() const { return FChkShowFacade; }
    QCheckBox* BorderBox() const { return FChkAddBorder; }
    QCheckBox* SortBox() const { return FChkAutoSort; }
    QCheckBox* OutComsBox() const { return FChkIncludeOverComs; }
    QCheckBox* CommentBox() const { return FChkIncludeCommentCom; }
    QCheckBox* ScaleBox() const { return FChkScale; }
    QRadioButton* PngButton() const { return FRbPng; }
    QRadioButton* JpgButton() const { return FRbJpg; }
    QSpinBox* QualityBox() const { return FSpnQuality; }
    QCheckBox* OpenFolderBox() const { return FChkCompleteOpenFile; }
    QCheckBox* OverrideBox() const { return FChkOverrideSave; }

protected:
    void InitStringResource() override;
    void ChooseFolder() override;
    bool OkClick() override;
    void RenderPreview() override;

private:
    void BuildControls();
    void LoadFromHistory();
    TVantPlatform Platform() const;
    // The rules between the boxes for the current choices.
    void ApplyRules();
    void ScopeChanged(TExportScope AScope);
    void UpdatePageCount();

    TVantPageWorker* FPageWorker = nullptr;
    TProjectManager* FProjectManager = nullptr;
    int FPageCount = 0;
    bool FUpdating = false;
    // The stored values the rules give back when a box is enabled again.
    bool FStoredTransparent = false;
    bool FStoredAddBorder = false;

    QRadioButton* FRbSelected = nullptr;
    QRadioButton* FRbAllProject = nullptr;
    QCheckBox* FChkChildPage = nullptr;
    QCheckBox* FChkTransparent = nullptr;
    QCheckBox* FChkShowFacade = nullptr;
    QCheckBox* FChkAddBorder = nullptr;
    QCheckBox* FChkAutoSort = nullptr;
    QCheckBox* FChkIncludeOverComs = nullptr;
    QCheckBox* FChkIncludeCommentCom = nullptr;
    QCheckBox* FChkScale = nullptr;
    QRadioButton* FRbPng = nullptr;
    QRadioButton* FRbJpg = nullptr;
    QSpinBox* FSpnQuality = nullptr;
    QLabel* FLabQuality = nullptr;
    QLabel* FLabScale = nullptr;
    QCheckBox* FChkCompleteOpenFile = nullptr;
    QCheckBox* FChkOverrideSave = nullptr;
};
