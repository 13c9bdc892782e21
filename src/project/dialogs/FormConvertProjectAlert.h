#pragma once
// TFormConvertProjectAlert: asks before a project of an older version is converted
// (caption "项目转换"). It closes with mrYes or mrNo (Escape and the close button give
// mrCancel).
//
// Until the user has once confirmed a conversion (setting "isTransVXTo21Notify" of "app"),
// the dialog shows a picture of what the conversion means and asks the user to read the
// notes first: "是" stays disabled until the link to the help page has been clicked, and
// then reads "是，我已经知道注意事项". Without a help address (setting
// "projectConvertHelpURL") there is no link, and the picture alone carries the notes:
// "是" is enabled at once. Once a conversion was confirmed, neither picture nor link is
// shown and the button reads "是，我已经知道注意事项" from the start.

#include "foundation/forms/DialogForm.h"

class QLabel;
class QPushButton;
class TUxlabel;

class TFormConvertProjectAlert : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFormConvertProjectAlert(QWidget* owner = nullptr);

    QWidget* Layout_Background = nullptr;
    QLabel* Txt_Alert = nullptr;
    QWidget* Layout1 = nullptr;
    TUxlabel* Lab_Explain = nullptr;
    QWidget* Layout2 = nullptr;
    QLabel* Img_explain = nullptr;
    QWidget* Layout_Bottom = nullptr;
    QPushButton* Btn_NO = nullptr;
    QPushButton* Btn_Yes = nullptr;

    // Whether the notes were still to be read when the dialog was made.
    bool IsNotesPending() const { return FNotesPending; }

public slots:
    void done(int r) override;

protected:
    void InitStringResource() override;

private:
    void FormCreate();
    void Lab_ExplainClick();
    // A closed dialog with the answer Yes stops asking for the notes.
    void FormClose(int result);
    void SetYesText(const QString& text);

    bool FNotesPending = true;
    QString FHelpUrl;
};
