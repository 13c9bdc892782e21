/*
 * Builds the proxy dialog in code and moves settings between its controls, the stored options and
 * the running program. LoadSettings fills the controls from the options, and ReadProxyParams turns
 * them back into a TProxyParams for both the connection test and OK. FTesting is the shared state:
 * it is set when a test starts and cleared in TestDone, and while it is set UpdateEnabled greys
 * the inputs and done refuses OK.
 */
#include "services/account/FormProxy.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/ControlEx.h"
#include "controls/dialogs/Alert.h"
#include "controls/edits/NumberEdits.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/BaseOption.h"
#include "services/ServiceConfig.h"

namespace {

QLabel* MakeProxyLabel(QWidget* AParent, const char* AName, int AY)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    label->setGeometry(36, AY, 70, 30);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

QLineEdit* MakeProxyEdit(QWidget* AParent, const char* AName, int AY)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setGeometry(110, AY, 270, 30);
    return edit;
}

} // namespace

TFrmNetworkProxy::TFrmNetworkProxy(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("FrmNetworkProxy"));
    Txt_ProxyType = MakeProxyLabel(this, "Txt_ProxyType", 64);
    Txt_IpAddress = MakeProxyLabel(this, "Txt_IpAddress", 104);
    Txt_Port = MakeProxyLabel(this, "Txt_Port", 144);
    Txt_UserName = MakeProxyLabel(this, "Txt_UserName", 184);
    Txt_Password = MakeProxyLabel(this, "Txt_Password", 224);
    Cmb_ProxyType = new TUxComboBox(this);
    Cmb_ProxyType->setObjectName(QStringLiteral("Cmb_ProxyType"));
    Cmb_ProxyType->setGeometry(110, 64, 270, 30);
    Edt_IpAddress = MakeProxyEdit(this, "Edt_IpAddress", 104);
    NbEdt_Prot = new TNumberEdit(this);
    NbEdt_Prot->setObjectName(QStringLiteral("NbEdt_Prot"));
    // The limits are the valid TCP port range; ReadProxyParams checks them again on the text.
    NbEdt_Prot->SetMinValue(1);
    NbEdt_Prot->SetMaxValue(65535);
    NbEdt_Prot->setGeometry(110, 144, 120, 30);
    Edt_UserName = MakeProxyEdit(this, "Edt_UserName", 184);
    Edt_Password = MakeProxyEdit(this, "Edt_Password", 224);
    Edt_Password->setEchoMode(QLineEdit::Password);
    Btn_Test = new QPushButton(this);
    Btn_Test->setObjectName(QStringLiteral("Btn_Test"));
    Btn_Test->setProperty("StyleLookup", QStringLiteral("buttonstyle"));
    // Inside a dialog a push button is auto-default, so without this Enter in a field could start
    // a test.
    Btn_Test->setAutoDefault(false);
    Btn_Test->setGeometry(110, 268, 100, 30);

    connect(Btn_Test, &QPushButton::clicked, this, [this] { Btn_TestClick(); });

    resize(420, 318);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StEscape});
    // LoadSettings checks the saved type against the entries of Cmb_ProxyType, so the list has to
    // be filled before this runs.
    LoadSettings();
    // Connected after loading, so setting the saved index does not trigger UpdateEnabled half way;
    // LoadSettings calls it once at its end.
    connect(Cmb_ProxyType, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
}

TFrmNetworkProxy::~TFrmNetworkProxy()
{
    FIsDestory = true;
}

void TFrmNetworkProxy::InitStringResource()
{
    SetTitle(QStringLiteral("网络代理"));
    Txt_ProxyType->setText(QStringLiteral("类型"));
    Txt_IpAddress->setText(QStringLiteral("地址"));
    Txt_Port->setText(QStringLiteral("端口"));
    Txt_UserName->setText(QStringLiteral("用户名"));
    Txt_Password->setText(QStringLiteral("密码"));
    Btn_Test->setText(QStringLiteral("连接测试"));
    // Clearing first keeps a repeated call from doubling the entries, but it also drops the
    // selection. The order is fixed: ReadProxyParams reads index 1 as HTTP and 2 as SOCKS5.
    Cmb_ProxyType->clear();
    Cmb_ProxyType->addItems({QStringLiteral("不使用代理"), QStringLiteral("HTTP代理"), QStringLiteral("SOCKS5代理")});
}

void TFrmNetworkProxy::LoadSettings()
{
    // The leading :: picks the global function that reads the options; the member of the same name
    // reads the controls.
    const TProxyParams params = ::ReadProxyParams(GetAppOption().Proxy());
    const int type = int(params.ProxyType);
    // The enum value serves directly as the list index, so the two orders must agree. A stored
    // value outside the list falls back to entry 0, no proxy.
    Cmb_ProxyType->setCurrentIndex(type >= 0 && type < Cmb_ProxyType->count() ? type : 0);
    Edt_IpAddress->setText(params.IpAddress);
    // No port stored yet: the field stays empty.
    NbEdt_Prot->setText(params.Port > 0 ? QString::number(params.Port) : QString());
    Edt_UserName->setText(params.UserName);
    Edt_Password->setText(params.Password);
    UpdateEnabled();
}

TProxyParams TFrmNetworkProxy::ReadProxyParams() const
{
    TProxyParams params;
    const int index = Cmb_ProxyType->currentIndex();
    // Index 0 and -1 (nothing selected) both give PtNone.
    params.ProxyType = index == 1 ? PtHttpProxy : index == 2 ? PtSocksProxy : PtNone;
    params.IpAddress = Edt_IpAddress->text().trimmed();
    bool ok = false;
    const int port = NbEdt_Prot->text().trimmed().toInt(&ok);
    // 0 stands for no usable port: "8080" gives 8080, while an empty field, "abc" or "70000" gives
    // 0, which LoadSettings shows as an empty field.
    params.Port = ok && port >= 1 && port <= 65535 ? port : 0;
    params.UserName = Edt_UserName->text().trimmed();
    params.Password = Edt_Password->text().trimmed();
    return params;
}

void TFrmNetworkProxy::UpdateEnabled()
{
    const bool on = !FTesting && Cmb_ProxyType->currentIndex() > 0;
    for (QWidget* field : {static_cast<QWidget*>(Edt_IpAddress), static_cast<QWidget*>(NbEdt_Prot),
                           static_cast<QWidget*>(Edt_UserName), static_cast<QWidget*>(Edt_Password)})
        field->setEnabled(on);
    Cmb_ProxyType->setEnabled(!FTesting);
    Btn_Test->setEnabled(on && TServiceConfig::IsConfigured());
}

void TFrmNetworkProxy::Btn_TestClick()
{
    if (FTesting || !TServiceConfig::IsConfigured())
        return;
    FProxyParams = ReadProxyParams();
    // Set before UpdateEnabled, which reads it to disable the fields.
    FTesting = true;
    UpdateEnabled();
    auto* test = new TTestProxy();
    test->ProxyParams = FProxyParams;
    test->URL = TServiceConfig::WebServiceURL() + QLatin1Char('/');
    test->SetObserver(this);
    test->SuccessProc = [this](const QString& AReply) { TestDone(AReply); };
    test->Start();
}

void TFrmNetworkProxy::TestDone(const QString& AReply)
{
    if (FIsDestory)
        return;
    FTesting = false;
    UpdateEnabled();
    // Only emptiness decides: a reply with any text counts as a connection, whatever it says.
    TAlert::Ok(AReply.isEmpty() ? QStringLiteral("无法连接到代理服务器") : QStringLiteral("成功连接到代理服务器"));
}

void TFrmNetworkProxy::DoOkClick()
{
    // Read afresh, since the fields may have changed after the last test. No successful test is
    // required before storing.
    FProxyParams = ReadProxyParams();
    TAppOption& options = GetAppOption();
    WriteProxyParams(options.Proxy(), FProxyParams);
    options.Save();
    SetGlobalProxyParams(FProxyParams);
}

void TFrmNetworkProxy::done(int r)
{
    // OK during a test is ignored and the dialog stays open; other results pass through and store
    // nothing.
    if (r == mrOk) {
        if (FTesting)
            return;
        DoOkClick();
    }
    TFrm_Dialog::done(r);
}
