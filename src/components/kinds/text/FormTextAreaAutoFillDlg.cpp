/*
 * Builds the whole dialog in the constructor: a group box with two radio buttons, a caption for
 * further options below it, and the OK and Cancel buttons made by the base dialog, with Return and
 * Escape as their keys.
 */
#include "components/kinds/text/FormTextAreaAutoFillDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/dialogs/DialogParts.h"

TFrm_TextAreaAutoFillDlg::TFrm_TextAreaAutoFillDlg(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setWindowTitle(QStringLiteral("Auto Fill"));
    QVBoxLayout* content = AddClientContent(this, QMargins(30, 16, 30, 0));
    FGroupMode = new QGroupBox(QStringLiteral("Mode"), content->parentWidget());
    auto* modes = new QHBoxLayout(FGroupMode);
    // Both radio buttons get the group box as parent: Qt makes buttons of one parent exclusive, so
    // checking Lists unchecks Paragraphs.
    FRadioParagraphs = new QRadioButton(QStringLiteral("Paragraphs"), FGroupMode);
    FRadioLists = new QRadioButton(QStringLiteral("Lists"), FGroupMode);
    FRadioParagraphs->setChecked(true);
    modes->addWidget(FRadioParagraphs);
    modes->addWidget(FRadioLists);
    modes->addStretch(1);
    content->addWidget(FGroupMode);
    content->addSpacing(12);
    FLabOptions = new QLabel(QStringLiteral("Other options"), content->parentWidget());
    content->addWidget(FLabOptions);
    content->addStretch(1);
    resize(360, 200);
    IsCenterAlign = true;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    SetTitle(QStringLiteral("Auto Fill"));
}
