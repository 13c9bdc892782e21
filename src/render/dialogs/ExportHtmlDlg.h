#pragma once
// The HTML demo dialog "导出演示": the folder, opening it afterwards, packing a ZIP archive
// (asking before an existing "<project name>.zip" is replaced), the desktop window frame and
// transparent background, the Windows viewer for phone and tablet projects (shown only when
// this build has it), 1x or 2x for desktop and web projects, and the player's start-up
// options: the preview settings of now, the left panel, the loading text and logo (both
// kept per project). The choices are remembered (project section, object "exportHtml").
#include <QSizeF>

#include "foundation/core/VantTypes.h"
#include "render/dialogs/ExportDialogBase.h"
#include "render/export/ExportHtml.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TProjectManager;
class TVantPageWorker;

class TFrm_ExportHtmlDlg : public TExportDialogBase {
    Q_OBJECT
public:
    static constexpr int FormWidth = 850;
    static constexpr int FormHeight = 530;
    // The largest logo picture read, on each side.
    static constexpr int MaxLogoSide = 4096;

    explicit TFrm_ExportHtmlDlg(QWidget* AOwner = nullptr);
    ~TFrm_ExportHtmlDlg() override;

    void SetPageWork(TVantPageWorker* AValue);
    void SetPageTotalCount(int AValue);
    // Shows and hides the rows of the platform.
    void SetVantPlatform(TVantPlatform AValue);
    // The project name: the archive is "<name>.zip".
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    void SetLinkAreaOffset(const QSizeF& AValue) { FLinkAreaOffset = AValue; }
    // Loads the project's logo and loading text (projects with a file only).
    void SetProjectManager(TProjectManager* AValue);
    TExportHtmlSetting GetExportHtmlSettingData() const;

    // The viewer program's box exists in this build (its file is in the data folder).
    static bool HasViewerProgram();

    QCheckBox* OpenFolderBox() const { return FChkOpenFolder; }
    QCheckBox* ZipBox() const { return FChkZip; }
    QCheckBox* TransparentBox() const { return FChkTransparent; }
    QCheckBox* ShowBorderBox() const { return FChkShowBorder; }
    QCheckBox* RuningExeBox() const { return FChkRuningExe; }
    QRadioButton* OneButton() const { return FRbOne; }
    QRadioButton* TwoButton() const { return FRbTwo; }
    QCheckBox* CommentBox() const { return FChkIncludeCommentCom; }
    QCheckBox* OutComsBox() const { return FChkIncludeOverComs; }
    QCheckBox* ApplyPlayFromRunBox() const { return FChkApplyPlayFromRun; }
    QLineEdit* InfoEdit() const { return FEdtInfo; }
    QToolButton* LogoButton() const { return FIconControl; }
    QCheckBox* ShowLeftPanelBox() const { return FChkShowLeftPnl; }
    QLabel* PageCountLabel() const { return FLabCount; }
    const QString& LogoPath() const { return FLogoPath; }
    // Whether the overwrite question was answered with Yes.
    bool OverwriteAnswered() const { return FOverwriteAnswered; }
    // A click on the logo picture: the picture picker, then the chosen file.
    void ChooseLogo();

protected:
    void InitStringResource() override;
    void ChooseFolder() override;
    bool OkClick() override;
    void RenderPreview() override;

private:
    void BuildControls();
    void LoadFromHistory();
    void SaveToHistory();
    // The archive path in AFolder exists (ZIP packing only).
    bool ArchiveExists(const QString& AFolder) const;
    // Asks the overwrite question; true for Yes.
    bool AskOverwrite() const;
    // Reads a logo picture within MaxLogoSide; a null image for anything else.
    static QImage ReadLogo(const QString& AFile);
    void ShowLogo(const QImage& AImage);
    bool HasProjectFile() const;
    void ApplyRules();

    TVantPageWorker* FPageWorker = nullptr;
    TProjectManager* FProjectManager = nullptr;
    TVantPlatform FPlatform = MtDesktop;
    QString FFileName;
    QSizeF FLinkAreaOffset;
    QString FLogoPath;
    bool FOverwriteAnswered = false;
    bool FUpdating = false;

    QCheckBox* FChkOpenFolder = nullptr;
    QCheckBox* FChkZip = nullptr;
    QCheckBox* FChkTransparent = nullptr;
    QCheckBox* FChkShowBorder = nullptr;
    QCheckBox* FChkRuningExe = nullptr;
    QToolButton* FBtnViewerHelp = nullptr;
    QLabel* FLabScale = nullptr;
    QRadioButton* FRbOne = nullptr;
    QRadioButton* FRbTwo = nullptr;
    QCheckBox* FChkIncludeCommentCom = nullptr;
    QCheckBox* FChkIncludeOverComs = nullptr;
    QCheckBox* FChkApplyPlayFromRun = nullptr;
    QLineEdit* FEdtInfo = nullptr;
    QToolButton* FIconControl = nullptr;
    QCheckBox* FChkShowLeftPnl = nullptr;
    QLabel* FLabCount = nullptr;
};
