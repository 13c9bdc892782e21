#pragma once
// TFrm_ConfirmDlg: the message box of TAlert: a wrapping message under the title bar and
// a row of buttons. Created 500 x 200 (the normal prompt size), centred on the screen.

#include "foundation/forms/DialogForm.h"

class TFrm_ConfirmDlg : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_ConfirmDlg(QWidget* owner = nullptr);

    // The button row with AType (not centred), Enter and Escape; the message and the title.
    void ConfigDlg(TDialogButtonTypes AType, const QString& AText, const QString& ATitle);

    QLabel* LabMessage() const { return FLabMessage; }

private:
    QLabel* FLabMessage = nullptr;
};
