/*
 * Offers a list of addresses and reports the chosen one. SetIP looks its value up among the items
 * present, so SetIPList has to be called first, and refilling the list drops the selection.
 * Changed derives both the OK button's state and the echoed address from the current selection.
 */
#include "render/webpreview/WebPreviewSetting.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs/DialogParts.h"

TFrm_WebPreviewSetting::TFrm_WebPreviewSetting(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setWindowTitle(QStringLiteral("设置"));
    QVBoxLayout* content = AddClientContent(this, QMargins(20, 16, 20, 0));
    QWidget* area = content->parentWidget();
    FHeading = new QLabel(QStringLiteral("IP地址"), area);
    FHeading->setObjectName(QStringLiteral("Lbl_Heading"));
    FHeading->setWordWrap(true);
    content->addWidget(FHeading);
    FList = new QListWidget(area);
    FList->setObjectName(QStringLiteral("List_IP"));
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    content->addWidget(FList, 1);
    FSelected = new QLabel(area);
    FSelected->setObjectName(QStringLiteral("Lbl_Selected"));
    FSelected->setTextFormat(Qt::PlainText);
    content->addWidget(FSelected);
    connect(FList, &QListWidget::itemSelectionChanged, this, [this] { Changed(); });
    resize(360, 300);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    // Nothing is selected yet, so this leaves OK disabled from the start.
    Changed();
}

void TFrm_WebPreviewSetting::SetIPList(const QStringList& AList)
{
    FList->clear();
    FList->addItems(AList);
    const bool several = AList.size() >= 2;
    FHeading->setText(several ? QStringLiteral("你的电脑有多个IP地址，请选择一个合适的：") : QStringLiteral("IP地址"));
    FSelected->setVisible(several);
    // Called directly, so OK and the label match the new list whether or not refilling it emitted
    // a selection change.
    Changed();
}

QString TFrm_WebPreviewSetting::IP() const
{
    const QList<QListWidgetItem*> selected = FList->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->text();
    // An empty list gives an empty text.
    return FList->count() > 0 ? FList->item(0)->text() : QString();
}

void TFrm_WebPreviewSetting::SetIP(const QString& AValue)
{
    // Clearing first means an unlisted or empty value ends with no selection, and so with OK
    // disabled.
    FList->clearSelection();
    const QList<QListWidgetItem*> found = FList->findItems(AValue, Qt::MatchExactly);
    if (!AValue.isEmpty() && !found.isEmpty()) {
        found.first()->setSelected(true);
        FList->setCurrentItem(found.first());
    }
    Changed();
}

// ButtonOK is tested because the selection signal is connected before the dialog's buttons are set
// up.
void TFrm_WebPreviewSetting::Changed()
{
    const bool selected = !FList->selectedItems().isEmpty();
    if (ButtonOK())
        ButtonOK()->setEnabled(selected);
    FSelected->setText(selected ? FList->selectedItems().first()->text() : QString());
}

void TFrm_WebPreviewSetting::keyPressEvent(QKeyEvent* AEvent)
{
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && ButtonOK() && !ButtonOK()->isEnabled()) {
        // Accepting the key without passing it on keeps the base dialog from acting on it while no
        // address is selected.
        AEvent->accept();
        return;
    }
    TFrm_Dialog::keyPressEvent(AEvent);
}
