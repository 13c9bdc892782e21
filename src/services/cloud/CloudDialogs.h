#pragma once
// Three windows of cloud sync (the cloud project list has its own unit):
// - TFrmSyncAlarmInfo: compares the local file with its cloud copy and carries out the
//   upload or download the user picks. Its looks: question (by state and type), busy
//   (locked, progress shown), completed (one "完成" button) or error (only "取消").
// - TFrmSavePromptWithSync: asks to save the project before a manual sync.
// - TFrm_ReleaseAlert: the view code and view address of a published project.
// They hold no sync logic: the sync manager creates them, sets their handlers and reacts
// to their results. Texts with line breaks use "\n".

#include <QDateTime>
#include <QString>
#include <functional>

#include "foundation/forms/DialogForm.h"
#include "services/cloud/CloudTypes.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TUxCheckBox;
class TUxlabel;

class TFrmSyncAlarmInfo : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmSyncAlarmInfo(QWidget* AOwner = nullptr);
    ~TFrmSyncAlarmInfo() override;

    TSyncState SyncState() const { return FSyncState; }
    TSyncType SyncType() const { return FSyncType; }
    // Store the value, then UpdateSize, UpdateButtons, UpdateTitle.
    void SetSyncState(TSyncState AValue);
    void SetSyncType(TSyncType AValue);

    // Page counts and times of both sides; fills the message and the side texts.
    void InitMsg(int SyncPageCount, int LocalPageCount, const QDateTime& CurrentTime, const QDateTime& SyncTime);
    // Shows the detail area: the dialog grows by 100.
    void Lab_CheckDetailClick();
    void DoUpload();
    void DoDownload();
    // 0 to 100.
    void ChangeProgressValue(double Value);
    // The transfer ended: one "完成" button that closes with OK.
    void IsComplete();
    // The transfer failed: only "取消", ErrMsg as the message.
    void IsFault(const QString& ErrMsg);

    std::function<void()> OnUploadProc;
    std::function<void()> OnDownloadProc;

    // The content height as designed (title bar included, shadow excluded).
    int FormHeight() const { return ContentSize().height(); }
    // The date-time text of InitMsg: "yyyy-MM-dd" and the locale's short time format.
    static QString FormatSyncTime(const QDateTime& ATime);

    QLabel* Txt_SyncMsg = nullptr;
    QWidget* Layout2 = nullptr;
    TUxlabel* Lab_CheckDetail = nullptr;
    QWidget* Lay_StateIcon = nullptr;
    QLabel* Img_Download = nullptr;
    QLabel* Img_Upload = nullptr;
    QWidget* Lay_Icon = nullptr;
    QLabel* Icon = nullptr;
    QWidget* Lay_Detail = nullptr;
    QLabel* Txt_CloudInfo = nullptr;
    QLabel* Txt_LocalInfo = nullptr;
    QWidget* Rectangle1 = nullptr;
    QWidget* Lay_Progress = nullptr;
    QProgressBar* Pb_UploadOrDownload = nullptr;
    QWidget* Lay_BtnCenter = nullptr;
    QPushButton* Btn_Download = nullptr;
    QPushButton* Btn_Upload = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    // The button the user pressed (nullptr before).
    QPushButton* ClickBtn() const { return FClickBtn; }

protected:
    void InitStringResource() override;
    void LayoutForm() override;

private:
    void UpdateSize();
    void UpdateButtons();
    void UpdateTitle();
    void LockButtons();
    void ButtonClicked(QPushButton* AButton);
    void SetRowWidth(int AWidth, bool ARightAligned = false);
    QString SideText(const QString& ASide, const QDateTime& ATime, int APageCount) const;
    void LayoutContent();

    QPushButton* FClickBtn = nullptr;
    TSyncState FSyncState = SyNone;
    TSyncType FSyncType = StOpened;
    int FLocalPageCount = 0;
    int FSyncPageCount = 0;
    int FMsgHeight = 160;
    int FRowWidth = 0;
    bool FRowRight = false;
    bool FCompleted = false;
};

class TFrmSavePromptWithSync : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmSavePromptWithSync(QWidget* AOwner = nullptr);

    // Sets the setting "IsPromptSyncWithUpload" to the opposite of the check box.
    void Chk_CfgChange();
    // Shows the prompt modally over the main form; the modal result (also LastResult).
    static int Show();
    static int LastResult;

    QLabel* Txt_Msg = nullptr;
    TUxCheckBox* Chk_Cfg = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Yes = nullptr;

protected:
    void InitStringResource() override;
    void keyPressEvent(QKeyEvent* event) override;
};

class TFrm_ReleaseAlert : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_ReleaseAlert(QWidget* AOwner = nullptr);

    void SetKey(const QString& AValue);
    void SetURL(const QString& AValue);
    // Puts the key (or with AURL the address) on the clipboard and shows "复制成功".
    void Btn_CopyKeyClick(bool AURL);
    // Opens the address in the browser (http and https only; otherwise "地址无效") and
    // closes with OK.
    void Btn_ViewClick();
    // Shows the dialog modally over the main form with the key and the address.
    static void Show(const QString& Key, const QString& URL);

    QLabel* Txt_Msg = nullptr;
    QLabel* Lbl_Info = nullptr;
    QLineEdit* Edt_Key = nullptr;
    QPushButton* Btn_CopyKey = nullptr;
    QLabel* Lbl_URL = nullptr;
    QLineEdit* Edt_URL = nullptr;
    QPushButton* Btn_CopyURL = nullptr;
    QPushButton* Btn_View = nullptr;

protected:
    void InitStringResource() override;
};
