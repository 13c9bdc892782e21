#pragma once
// The notice shown when a link drag ends on nothing: the message, a help link chosen by
// the kind of drag and the check box "不再提示", which turns the notice off for good (the
// setting is written on every change of the box, not when the dialog closes). Caption
// "提示", OK button, Enter and Escape. A help link whose address is empty is hidden.

#include "foundation/forms/DialogForm.h"
#include "interactions/VantLinksData.h"

class QLabel;
class TUxlabel;
class TUxCheckBox;

class TFrmSetLinkPrompt : public TFrm_Dialog {
    Q_OBJECT
public:
    explicit TFrmSetLinkPrompt(const QString& AInfoText, QWidget* AOwner = nullptr);

    TVantLinkDragType LinkDragType() const { return FLinkDragType; }
    void SetLinkDragType(TVantLinkDragType AValue);
    // The address of the help page of a kind of drag (from the settings).
    static QString HelpAddress(TVantLinkDragType AType);
    static QString HelpText(TVantLinkDragType AType);

    QLabel* Lbl_Info() const { return FLbl_Info; }
    TUxlabel* Lbl_LinkClick() const { return FLbl_LinkClick; }
    QLabel* Image1() const { return FImage1; }
    TUxCheckBox* Chk_DonotShowAgain() const { return FChk_DonotShowAgain; }

protected:
    void InitStringResource() override;

private:
    QString FIntoText;
    TVantLinkDragType FLinkDragType = soPageLink;
    QLabel* FLbl_Info = nullptr;
    TUxlabel* FLbl_LinkClick = nullptr;
    QLabel* FImage1 = nullptr;
    TUxCheckBox* FChk_DonotShowAgain = nullptr;
};
