/*
 * Lays out a message with a link row below it in the constructor, then fills both in ConfigDlg,
 * which must run before the box is shown. The link's address is kept in FLinkURL, where the click
 * handler picks it up.
 */
#include "controls/dialogs/FormAlert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/Uxlabel.h"
#include "controls/dialogs/DialogParts.h"
#include "foundation/core/SysUtils.h"

TFrmAlert::TFrmAlert(QWidget* owner) : TFrm_Dialog(owner)
{
    // The message block starts 70 below the panel's top (22 under the title bar).
    QVBoxLayout* content = AddClientContent(this, QMargins(50, 22, 50, 0));
    FLabMessage = AddMessageLabel(content);
    content->addSpacing(8);
    // The row is a widget of its own, so hiding it also removes its 30 pixels from the layout.
    FLay_Link = new QWidget(content->parentWidget());
    FLay_Link->setFixedHeight(30);
    auto* row = new QHBoxLayout(FLay_Link);
    row->setContentsMargins(0, 0, 0, 0);
    FLabLink = new TUxlabel(FLay_Link);
    FLabLink->setObjectName(QStringLiteral("FLabLink"));
    FLabLink->SetIsLink(true);
    FLabLink->SetIsUnderLineAlways(true);
    FLabLink->SetIsShowLinkColor(false);
    FLabLink->SetFontNormalColor(0xFFD73300u);
    row->addWidget(FLabLink, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
    content->addWidget(FLay_Link);
    content->addStretch(1);
    // The address is read at the click, so the one ConfigDlg stores later is used.
    connect(FLabLink, &TUxlabel::clicked, this, [this] { OpenExternalLink(FLinkURL); });
    resize(500, 200);
}

void TFrmAlert::ConfigDlg(TDialogButtonTypes AType, const QString& AText, const QString& ALinkURL,
                          const QString& ALinkText, const QString& ATitle)
{
    SetTitle(ATitle);
    FLabMessage->setText(AText);
    FLay_Link->setVisible(!ALinkText.isEmpty());
    FLabLink->SetText(ALinkText);
    FLinkURL = ALinkURL;
    DoCreateInitia(AType, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
}
