#pragma once
// The text area's auto-fill dialog: a mode choice (paragraphs or lists) and a place for
// other options, with OK and Cancel. Its choices are not read yet: OK fills one
// paragraph whichever mode is chosen.

#include "foundation/forms/DialogForm.h"

class QGroupBox;
class QLabel;
class QRadioButton;

class TFrm_TextAreaAutoFillDlg : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_TextAreaAutoFillDlg(QWidget* AOwner = nullptr);

    QGroupBox* GroupMode() const { return FGroupMode; }
    QRadioButton* RadioParagraphs() const { return FRadioParagraphs; }
    QRadioButton* RadioLists() const { return FRadioLists; }

private:
    QGroupBox* FGroupMode = nullptr;
    QRadioButton* FRadioParagraphs = nullptr;
    QRadioButton* FRadioLists = nullptr;
    QLabel* FLabOptions = nullptr;
};
