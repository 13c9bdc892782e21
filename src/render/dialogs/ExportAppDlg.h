#pragma once
// The demo application dialog "导出演示播放包": the folder, whether to open it
// afterwards, and the packages to make (Windows, Mac, Linux), each shown only
// when this build has what its packer needs; a hidden box counts as unchecked
// and its stored key is left alone. The choices are remembered (project
// section, object "exportApp").
#include "render/dialogs/ExportDialogBase.h"
#include "render/export/ExportApp.h"

class QCheckBox;
class TProjectManager;

class TFrmExportApp : public TExportDialogBase {
    Q_OBJECT
public:
    static constexpr int FormWidth = 520;
    static constexpr int FormHeight = 300;

    explicit TFrmExportApp(QWidget* AOwner = nullptr);

    void SetProjectManager(TProjectManager* AValue) { FProjectManager = AValue; }
    TProjectManager* ProjectManager() const { return FProjectManager; }
    // Which packages this build can make; the boxes of the others are hidden.
    void SetAvailablePackages(bool AWindows, bool AMac, bool ALinux);
    // The choices; writes the shown controls back to their keys and saves the
    // settings.
    TExportAppOptions GetExportAppOptions();

    QCheckBox* OpenFolderBox() const { return FChkCompleteOpenFile; }
    QCheckBox* WindowsBox() const { return FChkExportWinExe; }
    QCheckBox* MacBox() const { return FChkExportMacApp; }
    QCheckBox* LinuxBox() const { return FChkExportLinuxApp; }

protected:
    void InitStringResource() override;
    void ChooseFolder() override;
    bool OkClick() override { return true; }
    void RenderPreview() override {}
    void UpdateOkEnabled() override;

private:
    // A box counts while it is shown and checked.
    static bool Counts(const QCheckBox* ABox);

    TProjectManager* FProjectManager = nullptr;
    QCheckBox* FChkCompleteOpenFile = nullptr;
    QCheckBox* FChkExportWinExe = nullptr;
    QCheckBox* FChkExportMacApp = nullptr;
    QCheckBox* FChkExportLinuxApp = nullptr;
};
