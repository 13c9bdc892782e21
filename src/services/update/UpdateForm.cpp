#include "services/update/UpdateForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/dialogs/Alert.h"
#include "controls/edits/VantMemo.h"
#include "foundation/core/SysUtils.h"
#include "foundation/http/HttpServices.h"
#include "services/update/UpdateManager.h"

TUpdateForm::TUpdateForm(QWidget* AOwner, TUpdateManager* AManager) : TFrm_Dialog(AOwner), FManager(AManager)
{
    setObjectName(QStringLiteral("UpdateForm"));
    Lay_Information = new QWidget(this);
    Lay_Information->setObjectName(QStringLiteral("Lay_Information"));
    Lay_Information->setGeometry(0, 40, 660, 460);
    Lab_Message = new QLabel(Lay_Information);
    Lab_Message->setObjectName(QStringLiteral("Lab_Message"));
    Lab_Message->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    Lab_Message->setGeometry(30, 10, 600, 30);
    Lab_Message->setWordWrap(true);
    Mem_Log = new TVantMemo(Lay_Information);
    Mem_Log->setObjectName(QStringLiteral("Mem_Log"));
    Mem_Log->setReadOnly(true);
    Mem_Log->setGeometry(30, 48, 600, 330);
    Chk_NotAlert = new QCheckBox(Lay_Information);
    Chk_NotAlert->setObjectName(QStringLiteral("Chk_NotAlert"));
    Chk_NotAlert->setGeometry(30, 400, 220, 30);
    Btn_WebDownload = new QPushButton(Lay_Information);
    Btn_WebDownload->setObjectName(QStringLiteral("Btn_WebDownload"));
    Btn_WebDownload->setProperty("StyleLookup", QStringLiteral("buttonstyle"));
    Btn_WebDownload->setAutoDefault(false);
    Btn_WebDownload->setGeometry(380, 400, 110, 32);
    Btn_Update = new QPushButton(Lay_Information);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->setProperty("StyleLookup", QStringLiteral("ButtonRedstyle"));
    Btn_Update->setAutoDefault(false);
    Btn_Update->setGeometry(510, 400, 120, 32);

    const TUpdateEntity* entity = FManager->UpdateEntity();
    Lab_Message->setText(entity->Message);
    Mem_Log->setPlainText(ChangeLogLines(*entity).join(QLatin1Char('\n')));
    Chk_NotAlert->setChecked(false);

    connect(Chk_NotAlert, &QCheckBox::toggled, this, [this](bool AChecked) { FManager->SetNotAlertVersion(AChecked); });
    connect(Btn_WebDownload, &QPushButton::clicked, this, [this] { OpenPage(); });
    connect(Btn_Update, &QPushButton::clicked, this, [this] {
        if (!THttpService::IsNetworkConnected()) {
            TAlert::Ok(QStringLiteral("请连接网络后再试。"), QStringLiteral("提示"));
            return;
        }
        OpenPage();
    });

    resize(660, 500);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
}

void TUpdateForm::InitStringResource()
{
    SetTitle(QStringLiteral("更新"));
    Chk_NotAlert->setText(QStringLiteral("不再提醒当前版本"));
    Btn_Update->setText(QStringLiteral("立即更新"));
    Btn_WebDownload->setText(QStringLiteral("到官网下载"));
}

QStringList TUpdateForm::ChangeLogLines(const TUpdateEntity& AEntity)
{
    QStringList lines;
    for (const auto& version : AEntity.VersionList) {
        lines << QStringLiteral("Vantplex ") + version->Version + QStringLiteral(" 更新");
        lines << QStringLiteral("日期：") +
                (version->UpdateTime.isValid() ? version->UpdateTime.toString(QStringLiteral("yyyy-MM-dd"))
                                               : QString());
        lines << version->UpdateRecord;
        lines << QString() << QString();
    }
    return lines;
}

void TUpdateForm::OpenPage()
{
    // The download page in the browser; nothing is downloaded or run here.
    OpenExternalLink(FManager->UpdateEntity()->DownloadWebURL);
    done(mrOk);
}

void TUpdateForm::done(int r)
{
    // Closing without the tick forgets the version not to be told about again.
    FManager->SetNotAlertVersion(Chk_NotAlert->isChecked());
    TFrm_Dialog::done(r);
}
