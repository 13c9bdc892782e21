/*
 * Prompts for text through two editors in one layout; SetIsMultiLine picks the visible one, and
 * Text and SetText follow the same flag. Edits in the one-line field run CheckResultText, which
 * gates the OK button, while edits in the memo run LimitMemo, which cuts it back to its limit.
 * Choose the mode before calling SetText, since switching carries no text across.
 */
#include "controls/dialogs/FormMemStrInput.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "controls/dialogs/DialogParts.h"
#include "controls/edits/VantMemo.h"

namespace {

QFont InputFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPixelSize(14);
    return f;
}

} // namespace

TFrm_Input::TFrm_Input(QWidget* owner) : TFrm_Dialog(owner)
{
    setWindowTitle(QStringLiteral("文字"));
    QVBoxLayout* content = AddClientContent(this, QMargins(20, 20, 20, 0));
    QWidget* area = content->parentWidget();
    FLabel = new QLabel(area);
    FLabel->setObjectName(QStringLiteral("FLabel"));
    FLabel->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setWordWrap(true);
    FLabel->hide();
    content->addWidget(FLabel);
    content->addSpacing(8);
    FEdit = new QLineEdit(area);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    FEdit->setFont(InputFont(FEdit));
    content->addWidget(FEdit);
    FMemo = new TVantMemo(area);
    FMemo->setObjectName(QStringLiteral("FMemo"));
    FMemo->setFont(InputFont(FMemo));
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->setTabChangesFocus(true);
    content->addWidget(FMemo, 1);
    // SetIsMultiLine finds this stretch as the layout's last item, so an item added after it would
    // get the stretch factor instead.
    content->addStretch(0);
    FEdit->hide();
    connect(FEdit, &QLineEdit::textChanged, this, [this] { CheckResultText(); });
    // Where the last change put its text, for the limit to cut from there.
    connect(FMemo->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { FLastInsertEnd = position + added; });
    // The document emits contentsChange before the memo emits textChanged, so FLastInsertEnd is up
    // to date when LimitMemo reads it.
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { LimitMemo(); });
    resize(580, 410);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
}

void TFrm_Input::SetIsMultiLine(bool value)
{
    FIsMultiLine = value;
    if (!value)
        SetFormHeight(240);
    FMemo->setVisible(value);
    FEdit->setVisible(!value);
    // The single-line edit sits at the top; the stretch below takes the rest.
    auto* layout = static_cast<QVBoxLayout*>(FEdit->parentWidget()->layout());
    layout->setStretch(layout->count() - 1, value ? 0 : 1);
    FocusInput();
}

QString TFrm_Input::Text() const
{
    return FIsMultiLine ? FMemo->toPlainText() : FEdit->text();
}

void TFrm_Input::SetText(const QString& value)
{
    if (FIsMultiLine) {
        FMemo->setPlainText(value);
        FMemo->moveCursor(QTextCursor::End);
    } else
        FEdit->setText(value);
}

QString TFrm_Input::LabelText() const
{
    return FLabel->text();
}

void TFrm_Input::SetLabelText(const QString& value)
{
    FLabel->setText(value);
    FLabel->show();
}

void TFrm_Input::SetResultText(const QString& value)
{
    FResultText = value;
    CheckResultText();
}

void TFrm_Input::CheckResultText()
{
    if (FResultText.isEmpty())
        return;
    FBtnOk->setEnabled(FEdit->text().toLower() == FResultText.toLower());
}

void TFrm_Input::LimitMemo()
{
    QTextDocument* document = FMemo->document();
    // Qt counts the closing paragraph separator too, so an empty memo gives 1 - 1 = 0.
    const int length = document->characterCount() - 1;
    const int excess = length - MemoMaxLength;
    if (excess <= 0)
        return;
    // The characters beyond the limit are dropped from the end of what was just typed or
    // pasted, as a length limit does: the text that was there before stays whole.
    const int end = std::clamp(FLastInsertEnd, excess, length);
    // Pasting 50 characters at position 100 into 5100 gives length 5150, excess 30 and end 150:
    // positions 120 to 149 go, and the text after the paste stays. The clamp keeps both cursor
    // positions inside the text.
    QTextCursor cursor(document);
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The removal would raise the memo's textChanged and call LimitMemo from within itself.
    const QSignalBlocker block(FMemo);
    cursor.removeSelectedText();
}

void TFrm_Input::FocusInput()
{
    if (FIsMultiLine)
        FMemo->setFocus();
    else
        FEdit->setFocus();
}

void TFrm_Input::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    FocusInput();
}

void TFrm_Input::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !FBtnOk->isEnabled()) {
        // Accepting the key here ends its handling, so the base class never sees an Enter while OK
        // is disabled.
        event->accept();
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}
