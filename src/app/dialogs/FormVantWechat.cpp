/*
 * Builds a dialog that shows a configured address as a QR code beside the account ID and a slogan.
 * The address is read once, in the constructor, while the ID is read whenever InitStringResource
 * runs.
 */
#include "app/dialogs/FormVantWechat.h"

#include <QLabel>
#include <QPushButton>

#include "foundation/settings/AppOption.h"
#include "render/webpreview/UxQRCode.h"

// Trimming makes a setting of nothing but spaces come back empty, so a caller can simply test for
// an empty ID.
QString OfficialAccountID()
{
    return GetAppOption().GetOfficialAccountID().trimmed();
}

QString OfficialAccountURL()
{
    return GetAppOption().GetOfficialAccountURL().trimmed();
}

TFrm_VantWechat::TFrm_VantWechat(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_VantWechat"));
    // Panel 628 x 376: the code on the left, the account and the slogan beside it.
    FImg_QRCode = new TUxQRCode(this);
    FImg_QRCode->setObjectName(QStringLiteral("Img_QRCode"));
    FImg_QRCode->setGeometry(70, 80, 200, 200);
    FImg_QRCode->SetText(OfficialAccountURL());
    FLbl_Account = new QLabel(this);
    FLbl_Account->setObjectName(QStringLiteral("Lbl_Account"));
    FLbl_Account->setStyleSheet(QStringLiteral("color: #1A1A1A; font-size: 16px; background: transparent;"));
    // Without this, QLabel guesses the format and could read an ID containing tags as rich text.
    FLbl_Account->setTextFormat(Qt::PlainText);
    FLbl_Account->setGeometry(310, 140, 300, 26);
    FLbl_Slogan = new QLabel(this);
    FLbl_Slogan->setObjectName(QStringLiteral("Lbl_Slogan"));
    FLbl_Slogan->setStyleSheet(QStringLiteral("color: #8C8C8C; font-size: 13px; background: transparent;"));
    FLbl_Slogan->setGeometry(310, 176, 300, 22);

    // The window's own size, its shadow margins included.
    FIsAdjustSize = false;
    resize(700, 450);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

// The two labels are used without a null test and must have been created before this runs.
void TFrm_VantWechat::InitStringResource()
{
    TFrm_Dialog::InitStringResource();
    if (ButtonOK())
        ButtonOK()->setText(QStringLiteral("确定"));
    SetTitle(QStringLiteral("微信号"));
    FLbl_Account->setText(QStringLiteral("微信号: ") + OfficialAccountID());
    FLbl_Slogan->setText(QStringLiteral("关注Vantplex   享受原型设计乐趣"));
}
