/*
 * Builds a small dialog in code and keeps its OK button in step with the title field. The
 * constructor makes the widgets without captions, and InitStringResource fills those in.
 * UpdateOkEnabled runs at the end of construction, at each change of the title and at each
 * showing, so the button matches the field however the text got there.
 */
#include "app/FormCreateNewPageWithLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlEx.h"
#include "controls/dialogs/DialogParts.h"

TFrm_CreateNewPageWithLink::TFrm_CreateNewPageWithLink(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_CreateNewPageWithLink"));
    QVBoxLayout* content = AddClientContent(this, QMargins(30, 20, 30, 4));
    // The widgets are children of the layout's own widget, so Qt deletes them with it and the
    // class keeps plain pointers.
    QWidget* area = content->parentWidget();
    FLbl_Title = new QLabel(area);
    FLbl_Title->setObjectName(QStringLiteral("Lbl_Title"));
    content->addWidget(FLbl_Title);
    FEdt_PageTitle = new QLineEdit(area);
    FEdt_PageTitle->setObjectName(QStringLiteral("Edt_PageTitle"));
    FEdt_PageTitle->setFixedHeight(28);
    content->addWidget(FEdt_PageTitle);
    content->addSpacing(10);
    FLbl_Info = new QLabel(area);
    FLbl_Info->setObjectName(QStringLiteral("Lbl_Info"));
    FLbl_Info->setTextFormat(Qt::PlainText);
    content->addWidget(FLbl_Info);
    content->addSpacing(6);
    FChk_Clone = new TUxCheckBox(QString(), area);
    FChk_Clone->setObjectName(QStringLiteral("Chk_Clone"));
    content->addWidget(FChk_Clone, 0, Qt::AlignLeft);
    content->addStretch(1);
    // textChanged also fires when code sets the title, not just when the user types.
    connect(FEdt_PageTitle, &QLineEdit::textChanged, this, [this] { UpdateOkEnabled(); });

    resize(400, 200);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    UpdateOkEnabled();
}

void TFrm_CreateNewPageWithLink::InitStringResource()
{
    // The labels and the tick box are used without a null test, so they must exist before this
    // runs; the buttons may be absent.
    TFrm_Dialog::InitStringResource();
    if (ButtonOK())
        ButtonOK()->setText(QStringLiteral("确定"));
    if (ButtonCancel())
        ButtonCancel()->setText(QStringLiteral("取消"));
    SetTitle(QStringLiteral("新建页面"));
    FLbl_Title->setText(QStringLiteral("页面标题"));
    FLbl_Info->setText(QStringLiteral("你将创建一个新页面，并自动链接到这个页面。"));
    FChk_Clone->setText(QStringLiteral("克隆当前的页面"));
}

void TFrm_CreateNewPageWithLink::SetShowClone(bool AValue)
{
    FChk_Clone->setVisible(AValue);
    // Otherwise a tick from an earlier use would still be read as a wish to clone. Showing the box
    // again does not bring the tick back.
    if (!AValue)
        FChk_Clone->SetIsChecked(false);
}

void TFrm_CreateNewPageWithLink::UpdateOkEnabled()
{
    // Only an empty text disables OK; a single space counts as a title.
    if (ButtonOK())
        ButtonOK()->setEnabled(!FEdt_PageTitle->text().isEmpty());
}

void TFrm_CreateNewPageWithLink::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    UpdateOkEnabled();
    FEdt_PageTitle->setFocus();
    // A title set beforehand is selected, so typing replaces it.
    FEdt_PageTitle->selectAll();
}
