/*
 * Builds an about box from centred labels that show the product name, a tagline and the version.
 * The constructor creates the labels without text and adds link lines for a web site and a support
 * address when the settings hold them. InitStringResource then fills the three fixed labels
 * without a null test, so they must exist before it runs.
 */
#include "app/dialogs/FormAbout.h"

#include <QLabel>
#include <QPushButton>

#include "controls/Uxlabel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/AppOption.h"
#include "services/ServiceConfig.h"
#include "services/update/UpdateManager.h"

namespace {

QLabel* AboutLabel(QWidget* AParent, const char* AName, const QString& AStyle, int ATop, int AHeight)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setStyleSheet(AStyle);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setGeometry(0, ATop, 428, AHeight);
    return label;
}

TUxlabel* LinkLabel(QWidget* AParent, const char* AName, const QString& AText, const QString& AUrl, int ATop)
{
    auto* label = new TUxlabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->SetFontNormalColor(0xFF41C7D6u);
    label->SetIsLink(true);
    label->SetText(AText);
    label->move((428 - label->width()) / 2, ATop);
    // The address is captured by value because AUrl is a reference that ends with this call, while
    // a click comes later. The label is also the connection's context, so the connection goes when
    // the label does.
    QObject::connect(label, &TUxlabel::clicked, label, [AUrl] { OpenExternalLink(AUrl); });
    return label;
}

} // namespace

TFrm_About::TFrm_About(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_About"));
    FLbl_Name = AboutLabel(
        this, "Lbl_Name",
        QStringLiteral("color: #1A1A1A; font-size: 26px; font-weight: bold; background: transparent;"), 66, 38);
    FLbl_Tagline = AboutLabel(this, "Lbl_Tagline",
                              QStringLiteral("color: #4A4A4A; font-size: 14px; background: transparent;"), 108, 22);
    FLbl_Version = AboutLabel(this, "Lbl_Version",
                              QStringLiteral("color: %1; font-size: 12px; background: transparent;")
                                  .arg(GetColorHexText(KVersionColor, 6, true)),
                              134, 20);
    // The site and the support address appear only when they are set.
    int top = 170;
    const QString site = TServiceConfig::WebSiteURL();
    if (!site.isEmpty()) {
        FLbl_WebSite = LinkLabel(this, "Lbl_WebSite", site, site, top);
        // With both set, the site stands at 170 and the e-mail at 170 + 26 = 196. Without a site
        // the e-mail moves up to 170, and FLbl_WebSite stays null.
        top += 26;
    }
    const QString email = GetAppOption().GetSupportEmail().trimmed();
    if (!email.isEmpty())
        FLbl_Email = LinkLabel(this, "Lbl_Email", email, QStringLiteral("mailto:") + email, top);

    // The window's own size, its shadow margins included.
    FIsAdjustSize = false;
    resize(500, 360);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
}

void TFrm_About::InitStringResource()
{
    // The base class goes first, so that the title and button text set below are the ones that
    // remain.
    TFrm_Dialog::InitStringResource();
    if (ButtonOK())
        ButtonOK()->setText(QStringLiteral("确定"));
    SetTitle(QStringLiteral("关于"));
    FLbl_Name->setText(QStringLiteral("Vantplex"));
    FLbl_Tagline->setText(QStringLiteral("简洁高效的原型设计工具"));
    FLbl_Version->setText(QStringLiteral("版本 %1 ").arg(TUpdateManager::CurrentVersion()));
}
