#pragma once
// The about box: the product, its tagline and version, and the maker's web site and
// support e-mail address when they are set.

#include "foundation/forms/DialogForm.h"

class QLabel;
class TUxlabel;

class TFrm_About : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr TAlphaColor KVersionColor = 0xFF8C8C8Cu;

    explicit TFrm_About(QWidget* AOwner = nullptr);

    QLabel* Lbl_Version() const { return FLbl_Version; }
    // nullptr when the setting is empty.
    TUxlabel* Lbl_WebSite() const { return FLbl_WebSite; }
    TUxlabel* Lbl_Email() const { return FLbl_Email; }

protected:
    void InitStringResource() override;

private:
    QLabel* FLbl_Name = nullptr;
    QLabel* FLbl_Tagline = nullptr;
    QLabel* FLbl_Version = nullptr;
    TUxlabel* FLbl_WebSite = nullptr;
    TUxlabel* FLbl_Email = nullptr;
};
