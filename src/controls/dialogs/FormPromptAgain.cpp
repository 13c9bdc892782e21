/*
 * Lays out a notice from top to bottom: message, stretch, help row and check box. The caller fills
 * it through the setters, adds the buttons with ConfigDlg and reads the user's choice from
 * IsPromptAgain, which the check box handler updates.
 */
#include "controls/dialogs/FormPromptAgain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/ControlEx.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/AppRes.h"

TFrm_PromptAgain::TFrm_PromptAgain(QWidget* owner) : TFrm_Dialog(owner)
{
    setWindowTitle(QStringLiteral("提示"));
    QVBoxLayout* content = AddClientContent(this, QMargins(20, 20, 20, 4));
    QWidget* area = content->parentWidget();
    FLabMessage = AddMessageLabel(content);
    content->addStretch(1);

    auto* helpRow = new QHBoxLayout();
    helpRow->setContentsMargins(0, 0, 0, 0);
    helpRow->setSpacing(4);
    FHelpIcon = new QLabel(area);
    FHelpIcon->setObjectName(QStringLiteral("FHelpIcon"));
    FHelpIcon->setFixedSize(16, 16);
    // Without a picture for this name the label stays blank but keeps its 16 x 16 size.
    if (const QImage* icon = TResourceManager::GetPicRes(QStringLiteral("help")))
        FHelpIcon->setPixmap(QPixmap::fromImage(*icon));
    FLabHelp = new TUxlabel(area);
    FLabHelp->setObjectName(QStringLiteral("FLabHelp"));
    FLabHelp->SetIsLink(true);
    FLabHelp->SetIsUnderLineAlways(true);
    FLabHelp->SetFontNormalColor(0xFF000000u);
    FLabHelp->SetLinkColor(0xFFEB6840u);
    helpRow->addWidget(FHelpIcon, 0, Qt::AlignVCenter);
    helpRow->addWidget(FLabHelp, 0, Qt::AlignVCenter);
    helpRow->addStretch(1);
    content->addLayout(helpRow);
    content->addSpacing(10);

    FCheckBox = new TUxCheckBox(QStringLiteral("下次不再提示"), area);
    FCheckBox->setObjectName(QStringLiteral("FCheckBox"));
    FCheckBox->setFixedWidth(269);
    content->addWidget(FCheckBox, 0, Qt::AlignLeft);

    // Qt layouts give hidden widgets no room, so the help row collapses until SetHelpText receives
    // a text.
    FHelpIcon->hide();
    FLabHelp->hide();
    FCheckBox->OnChange = [this](QObject*) { IsPromptAgain = !FCheckBox->IsChecked(); };
    // The handler reads FHelpUrl at the click, so an address set after construction is the one
    // opened.
    connect(FLabHelp, &TUxlabel::clicked, this, [this] { OpenExternalLink(FHelpUrl); });
    resize(520, 220);
}

void TFrm_PromptAgain::ConfigDlg(TDialogButtonTypes AType)
{
    DoCreateInitia(AType, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
}

void TFrm_PromptAgain::SetHelpText(const QString& value)
{
    FHelpText = value;
    FLabHelp->SetText(value);
    // Icon and label switch together; an empty text hides a row that was shown before.
    FHelpIcon->setVisible(!value.isEmpty());
    FLabHelp->setVisible(!value.isEmpty());
}

void TFrm_PromptAgain::SetMessage(const QString& text)
{
    FLabMessage->setText(text);
}
