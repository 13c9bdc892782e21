/*
 * Fills the dialog in two steps: the constructor builds the lasting message label, and ConfigDlg
 * then supplies the buttons, text and title.
 */
#include "controls/dialogs/FormConfirmDlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"

TFrm_ConfirmDlg::TFrm_ConfirmDlg(QWidget* owner) : TFrm_Dialog(owner)
{
    setWindowTitle(QStringLiteral("确认"));
    QVBoxLayout* content = AddClientContent(this, QMargins(50, 20, 50, 0));
    FLabMessage = AddMessageLabel(content);
    // The stretch takes up spare height below the message.
    content->addStretch(1);
    resize(GetDesktopNormalPromptDlgSize());
}

void TFrm_ConfirmDlg::ConfigDlg(TDialogButtonTypes AType, const QString& AText, const QString& ATitle)
{
    DoCreateInitia(AType, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    FLabMessage->setText(AText);
    SetTitle(ATitle);
}
