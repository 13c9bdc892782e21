#pragma once
// TVantTextInputer: the in-place editor of the text of the one selected text component
// (or of the caption of an invisible interactive container).
// It is a real widget on the main window (never on the page's scene), so that an input
// method finds the cursor and shows its candidates beside it: a single-line edit, or a
// word-wrapping memo for multi-line texts. While it is open the page's undo recording is
// off; closing with result 1 commits a changed text as one undoable property change,
// result 2 cancels. An input method's composition (preedit) is shown underlined, is not
// part of the text, and keeps Enter and Escape for itself while it lasts.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/edits/VantMemo.h"

class TVantComponent;
class TVantPageWorker;

// The two editors the text editor switches between.
class ITextInputer {
public:
    virtual ~ITextInputer() = default;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& AValue) = 0;
    virtual void SetFocus() = 0;
    virtual void SelectAll() = 0;
    // Whether an input method's composition is under way in the editor.
    virtual bool IsComposing() const = 0;
};

class TVantTextInputer;

class TEditInputer : public QLineEdit, public ITextInputer {
    Q_OBJECT
public:
    explicit TEditInputer(TVantTextInputer* AOwner);
    QString GetText() const override { return text(); }
    // Also selects all.
    void SetText(const QString& AValue) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    void SelectAll() override { selectAll(); }
    bool IsComposing() const override { return FComposing; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;

private:
    TVantTextInputer* FOwner;
    bool FComposing = false;
};

class TMemoInputer : public TVantMemo, public ITextInputer {
    Q_OBJECT
public:
    static constexpr int MaxLength = 5120;
    explicit TMemoInputer(TVantTextInputer* AOwner);
    QString GetText() const override { return toPlainText(); }
    void SetText(const QString& AValue) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    // Does nothing: the memo keeps its cursor.
    void SelectAll() override {}
    bool IsComposing() const override { return FComposing; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;

private:
    // Cuts committed text beyond MaxLength.
    void LimitLength();

    TVantTextInputer* FOwner;
    bool FComposing = false;
    bool FLimiting = false;
};

class TVantTextInputer : public QWidget {
    Q_OBJECT
public:
    // AOwner must be the page worker, else this raises "Invalid params, owner must be
    // TVantPageWorker type.". It starts hidden and single-line, on no window.
    explicit TVantTextInputer(QObject* AOwner);
    ~TVantTextInputer() override;

    // The component edited: multi-line editor for a multi-line text, single-line else.
    void SetMaster(TVantComponent* AValue);
    TVantComponent* Master() const { return FMaster; }
    bool IsMultiLine() const { return FIsMultiLine; }
    // The current editor's text; setting it also makes it the old text.
    QString Text() const;
    void SetText(const QString& AValue);
    QString OldText() const { return FOldText; }
    // Opens the editor at a scene point over the page (clamped into the window).
    void Popup(float AX, float AY);
    // Ends editing: 1 commits a changed text, 2 cancels.
    void Close(int ACloseResult);
    void SetSelfFocus();
    // Forgets the component.
    void Clear();
    // Shown and not closing: while it closes, the keys are the page's again.
    bool IsOpen() const { return isVisible() && !FClosing; }
    QLineEdit* Edit() const { return FEdit; }
    QPlainTextEdit* Memo() const { return FMemo; }
    QWidget* CurrentEditor() const;

    // Raised with visible true when the editor opens (close result -1) and with visible
    // false after a commit.
    std::function<void(QObject* Sender, bool AVisible, int ACloseResult)> OnTextInputerVisibleChange;

    // The key rule of both editors; true when the key was taken.
    bool HandleKey(QKeyEvent* AEvent, bool AIsMultiLine);

private:
    void ChooseEditor();
    ITextInputer* CurrentInputer() const;
    QWidget* Form() const;

    TVantPageWorker* FPageWorker = nullptr;
    TEditInputer* FEdit = nullptr;
    TMemoInputer* FMemo = nullptr;
    bool FIsMultiLine = false;
    QPointer<TVantComponent> FMaster;
    QMetaObject::Connection FMasterWatch;
    QString FOldText;
    bool FClosing = false;
};
