#pragma once
// TFrmNetworkProxy: how the program reaches the web service: directly, through an HTTP
// proxy or through a SOCKS5 proxy, with address, port and optional credentials. "连接测试"
// tries the settings against the web service; OK stores them in the settings file and
// makes them the proxy of every later request.

#include "foundation/forms/DialogForm.h"
#include "foundation/http/HttpTypes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TNumberEdit;
class TUxComboBox;

class TFrmNetworkProxy : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmNetworkProxy(QWidget* AOwner = nullptr);
    ~TFrmNetworkProxy() override;

    // The controls as proxy settings: addresses and credentials trimmed.
    TProxyParams ReadProxyParams() const;
    // Starts a test of the settings shown; the fields stay disabled until its result.
    void Btn_TestClick();
    bool IsTesting() const { return FTesting; }

    TUxComboBox* Cmb_ProxyType = nullptr;
    QLineEdit* Edt_IpAddress = nullptr;
    TNumberEdit* NbEdt_Prot = nullptr;
    QLineEdit* Edt_UserName = nullptr;
    QLineEdit* Edt_Password = nullptr;
    QPushButton* Btn_Test = nullptr;
    QLabel* Txt_ProxyType = nullptr;
    QLabel* Txt_IpAddress = nullptr;
    QLabel* Txt_Port = nullptr;
    QLabel* Txt_UserName = nullptr;
    QLabel* Txt_Password = nullptr;

public slots:
    // OK stores and applies the settings first.
    void done(int r) override;

protected:
    void InitStringResource() override;

private:
    void LoadSettings();
    void DoOkClick();
    // Fields and test button follow the type (and whether a test runs).
    void UpdateEnabled();
    void TestDone(const QString& AReply);

    TProxyParams FProxyParams;
    bool FIsDestory = false;
    bool FTesting = false;
};
