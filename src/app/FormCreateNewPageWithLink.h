#pragma once
// Asked before a page is made from a link bar: the new page's title and whether it is a
// clone of the open page. The new page is linked from the bar's component.

#include "foundation/forms/DialogForm.h"

class QLabel;
class QLineEdit;
class TUxCheckBox;

class TFrm_CreateNewPageWithLink : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_CreateNewPageWithLink(QWidget* AOwner = nullptr);

    QLineEdit* Edt_PageTitle() const { return FEdt_PageTitle; }
    TUxCheckBox* Chk_Clone() const { return FChk_Clone; }
    QLabel* Lbl_Info() const { return FLbl_Info; }
    // Shows or hides the clone choice; hiding it also unticks it.
    void SetShowClone(bool AValue);

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void UpdateOkEnabled();

    QLabel* FLbl_Title = nullptr;
    QLineEdit* FEdt_PageTitle = nullptr;
    QLabel* FLbl_Info = nullptr;
    TUxCheckBox* FChk_Clone = nullptr;
};
