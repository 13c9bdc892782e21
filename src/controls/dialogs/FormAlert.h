#pragma once
// TFrmAlert: a message with a clickable link text under it and an OK button (TAlert's Ok
// with a link). Client area 500 x 200, fixed size. The link opens its address through
// OpenExternalLink (http, https and mailto only).

#include "foundation/forms/DialogForm.h"

class TUxlabel;

class TFrmAlert : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmAlert(QWidget* owner = nullptr);

    // Title, message, button row (not centred, Enter and Escape); the link row shows only
    // when ALinkText is not empty, its text in #D73300.
    void ConfigDlg(TDialogButtonTypes AType, const QString& AText, const QString& ALinkURL, const QString& ALinkText,
                   const QString& ATitle);

    QLabel* LabMessage() const { return FLabMessage; }
    TUxlabel* LabLink() const { return FLabLink; }
    QString LinkURL() const { return FLinkURL; }

private:
    QLabel* FLabMessage = nullptr;
    QWidget* FLay_Link = nullptr;
    TUxlabel* FLabLink = nullptr;
    QString FLinkURL;
};
