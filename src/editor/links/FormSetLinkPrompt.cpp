/*
 * Builds the notice about a link drag without a target and keeps its help row in step with the
 * kind of drag. The constructor creates the widgets first, then SetLinkDragType fills the help row
 * from the static lookups HelpText and HelpAddress. The click handler asks HelpAddress again, and
 * the check box writes straight to the application settings.
 */
#include "editor/links/FormSetLinkPrompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlEx.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/settings/AppOption.h"

TFrmSetLinkPrompt::TFrmSetLinkPrompt(const QString& AInfoText, QWidget* AOwner)
    : TFrm_Dialog(AOwner), FIntoText(AInfoText)
{
    setObjectName(QStringLiteral("FrmSetLinkPrompt"));
    QVBoxLayout* content = AddClientContent(this, QMargins(30, 22, 20, 4));
    QWidget* area = content->parentWidget();
    FLbl_Info = new QLabel(area);
    FLbl_Info->setObjectName(QStringLiteral("Lbl_Info"));
    FLbl_Info->setProperty("StyleLookup", QStringLiteral("messagestyle"));
    // Plain text keeps Qt from guessing at rich text, so a message with angle brackets shows as
    // written.
    FLbl_Info->setTextFormat(Qt::PlainText);
    FLbl_Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content->addWidget(FLbl_Info, 0, Qt::AlignTop);
    content->addSpacing(18);

    auto* helpRow = new QHBoxLayout();
    helpRow->setContentsMargins(0, 0, 0, 0);
    helpRow->setSpacing(9);
    FImage1 = new QLabel(area);
    FImage1->setObjectName(QStringLiteral("Image1"));
    FImage1->setFixedSize(16, 16);
    // Without the picture the label stays empty but keeps its 16 by 16 place in the row.
    if (const QImage* icon = TResourceManager::GetPicRes(QStringLiteral("help")))
        FImage1->setPixmap(QPixmap::fromImage(*icon));
    FLbl_LinkClick = new TUxlabel(area);
    FLbl_LinkClick->setObjectName(QStringLiteral("Lbl_LinkClick"));
    FLbl_LinkClick->SetIsLink(true);
    FLbl_LinkClick->SetIsUnderLineAlways(true);
    FLbl_LinkClick->SetFontNormalColor(0xFFD73300u);
    FLbl_LinkClick->SetLinkColor(0xFFD73300u);
    helpRow->addWidget(FImage1, 0, Qt::AlignVCenter);
    helpRow->addWidget(FLbl_LinkClick, 0, Qt::AlignVCenter);
    helpRow->addStretch(1);
    content->addLayout(helpRow);
    content->addStretch(1);

    FChk_DonotShowAgain = new TUxCheckBox(QString(), area);
    FChk_DonotShowAgain->setObjectName(QStringLiteral("Chk_DonotShowAgain"));
    FChk_DonotShowAgain->setFixedWidth(153);
    content->addWidget(FChk_DonotShowAgain, 0, Qt::AlignLeft);
    // The box means "do not show", the setting means "show", hence the negation: checked stores
    // false, and clearing the box again stores true.
    FChk_DonotShowAgain->OnChange = [this](QObject*) {
        GetAppOption().SetIsDisplayBadLinkFrm(!FChk_DonotShowAgain->IsChecked());
    };
    // The kind is read at the click, not captured here, so a later SetLinkDragType also changes
    // the page that opens.
    connect(FLbl_LinkClick, &TUxlabel::clicked, this, [this] {
        const QString address = HelpAddress(FLinkDragType);
        if (!address.isEmpty())
            OpenExternalLink(address);
    });

    resize(432, 209);
    DoCreateInitia({BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // Needs FLbl_LinkClick and FImage1, so it comes after both are built.
    SetLinkDragType(soPageLink);
}

void TFrmSetLinkPrompt::InitStringResource()
{
    // Uses the info label and the check box without a null test, so it must not run before the
    // constructor has made them; only the OK button may be absent.
    TFrm_Dialog::InitStringResource();
    if (ButtonOK())
        ButtonOK()->setText(QStringLiteral("确定"));
    SetTitle(QStringLiteral("提示"));
    FLbl_Info->setText(FIntoText);
    FChk_DonotShowAgain->setText(QStringLiteral("不再提示"));
}

QString TFrmSetLinkPrompt::HelpText(TVantLinkDragType AType)
{
    // soPageLink leaves the switch and shares the final return with values outside the enum.
    // HelpAddress has the same cases; a new kind needs an entry in both.
    switch (AType) {
    case soIncludePage:
        return QStringLiteral("查看如何使用内容面板");
    case soInteraction:
        return QStringLiteral("查看如何设置组件交互");
    case soComBrush:
        return QStringLiteral("查看如何使用组件刷子");
    case soPageLink:
        break;
    }
    return QStringLiteral("查看如何设置链接");
}

QString TFrmSetLinkPrompt::HelpAddress(TVantLinkDragType AType)
{
    TAppOption& options = GetAppOption();
    switch (AType) {
    case soIncludePage:
        return options.GetIncludePageHelpURL();
    case soInteraction:
        return options.GetInteractionHelpURL();
    case soComBrush:
        return options.GetComBrushHelpURL();
    case soPageLink:
        break;
    }
    return options.GetLinkHelpURL();
}

void TFrmSetLinkPrompt::SetLinkDragType(TVantLinkDragType AValue)
{
    FLinkDragType = AValue;
    FLbl_LinkClick->SetText(HelpText(AValue));
    const bool shown = !HelpAddress(AValue).isEmpty();
    FLbl_LinkClick->setVisible(shown);
    FImage1->setVisible(shown);
}
