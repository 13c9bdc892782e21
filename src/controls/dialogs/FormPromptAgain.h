#pragma once
// TFrm_PromptAgain: a notice with an optional help link, the check box "下次不再提示" and a
// row of buttons (TAlert's PromptAgain). Caption "提示", content 520 x 220, fixed size.
//
// The check box always starts unticked whatever IsPromptAgain holds; each change of it
// sets IsPromptAgain to the opposite of its new state (ticked: do not prompt again), so
// an untouched box leaves IsPromptAgain as the caller set it. The help label and icon show
// only with a help text; a click on the label opens HelpUrl through OpenExternalLink.

#include "foundation/forms/DialogForm.h"

class TUxlabel;
class TUxCheckBox;

class TFrm_PromptAgain : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_PromptAgain(QWidget* owner = nullptr);

    // The button row with AType (not centred), Enter and Escape.
    void ConfigDlg(TDialogButtonTypes AType);

    bool IsPromptAgain = false;

    QString HelpText() const { return FHelpText; }
    void SetHelpText(const QString& value);
    QString HelpUrl() const { return FHelpUrl; }
    void SetHelpUrl(const QString& value) { FHelpUrl = value; }
    void SetMessage(const QString& text);

    QLabel* LabMessage() const { return FLabMessage; }
    QLabel* HelpIcon() const { return FHelpIcon; }
    TUxlabel* LabHelp() const { return FLabHelp; }
    TUxCheckBox* CheckBox() const { return FCheckBox; }

private:
    QString FHelpText;
    QString FHelpUrl;
    QLabel* FLabMessage = nullptr;
    QLabel* FHelpIcon = nullptr;
    TUxlabel* FLabHelp = nullptr;
    TUxCheckBox* FCheckBox = nullptr;
};
