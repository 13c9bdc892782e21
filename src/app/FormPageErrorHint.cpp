#include "app/FormPageErrorHint.h"

#include "controls/dialogs/Alert.h"
#include "foundation/settings/AppOption.h"

const char* const TFrmPageErrorHint::KMessage =
    "抱歉，检测到页面数据发生异常。\r\n为确保你的数据完整请及时联系我们，以便恢复你的数据。";

TFrmPageErrorHint::TFrmPageErrorHint(QWidget* AOwner) : TFrmAlert(AOwner)
{
    resize(500, 200);
    // The contact line is the support page of the maker's web site; without a site address
    // there is nothing to point at and the line stays hidden.
    const QString site = GetAppOption().GetWebSiteURL();
    const QString support = site.isEmpty() ? QString() : site + QStringLiteral("/support");
    ConfigDlg({BtOk}, QString::fromUtf8(KMessage), support, support, QStringLiteral("提示"));
}

void TFrmPageErrorHint::ShowHint()
{
    TAlertRequest request;
    request.Operation = TAlertOperation::OkWithLink;
    request.Buttons = {BtOk};
    request.Title = Title();
    request.Text = QString::fromUtf8(KMessage);
    request.LinkText = LinkURL();
    request.LinkUrl = LinkURL();
    TAlert::Run(this, request);
}
