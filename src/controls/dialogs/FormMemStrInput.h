#pragma once
// TFrm_Input: TAlert's text prompt: an optional label over a one-line edit or a multi-line
// memo (at most 5120 characters), OK and Cancel, Enter and Escape. Caption "文字",
// content 580 x 410 at creation; single-line mode makes it 240 high.
//
// With ResultText set it confirms a destructive step by a typed word: OK is enabled
// exactly while the edit's text, lower-cased, equals ResultText lower-cased (no
// trimming), and Enter closes the form only while OK is enabled.

#include "foundation/forms/DialogForm.h"

class QLineEdit;
class QPlainTextEdit;

class TFrm_Input : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int MemoMaxLength = 5120;

    explicit TFrm_Input(QWidget* owner = nullptr);

    bool IsMultiLine() const { return FIsMultiLine; }
    // Shows the memo or the edit (the visible one takes the focus); off, the content
    // becomes 240 high.
    void SetIsMultiLine(bool value);
    // The memo's text in multi-line mode, the edit's otherwise.
    QString Text() const;
    void SetText(const QString& value);
    QString LabelText() const;
    // Shows the label (also with an empty text).
    void SetLabelText(const QString& value);
    QString ResultText() const { return FResultText; }
    // The word to type; not empty, OK starts disabled.
    void SetResultText(const QString& value);

    QLabel* Label() const { return FLabel; }
    QLineEdit* Edit() const { return FEdit; }
    QPlainTextEdit* Memo() const { return FMemo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CheckResultText();
    void LimitMemo();
    void FocusInput();

    bool FIsMultiLine = true;
    QString FResultText;
    int FLastInsertEnd = 0;
    QLabel* FLabel = nullptr;
    QLineEdit* FEdit = nullptr;
    QPlainTextEdit* FMemo = nullptr;
};
