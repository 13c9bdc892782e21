#pragma once
// The official-account dialog: the account's QR code (drawn from the account's address),
// its ID and the slogan.

#include "foundation/forms/DialogForm.h"

class QLabel;
class TUxQRCode;

// The official account: its ID and the address its QR code holds, the settings
// "officialAccountID" and "officialAccountURL" of section "app" (empty by default; without
// an ID the account's command is hidden).
QString OfficialAccountID();
QString OfficialAccountURL();

class TFrm_VantWechat : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrm_VantWechat(QWidget* AOwner = nullptr);

    TUxQRCode* Img_QRCode() const { return FImg_QRCode; }
    QLabel* Lbl_Account() const { return FLbl_Account; }
    QLabel* Lbl_Slogan() const { return FLbl_Slogan; }

protected:
    void InitStringResource() override;

private:
    TUxQRCode* FImg_QRCode = nullptr;
    QLabel* FLbl_Account = nullptr;
    QLabel* FLbl_Slogan = nullptr;
};
