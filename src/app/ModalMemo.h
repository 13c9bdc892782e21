#pragma once
// TModalMemo: a modal multi-line text editor inside the main window. A layer over the
// whole window takes every mouse press; on it a white 500 x 350 panel, movable by its
// title bar, holds the title, a word-wrapping edit and the buttons "取消" and "确定".
// ShowModal opens one and reports the edited text to its OK callback; the memo frees
// itself (later, never inside its own handlers) once it is hidden.

#include <QPointer>
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;

class TModalMemo : public QWidget {
    Q_OBJECT
public:
    using TOkProc = std::function<void(const QString& AText)>;
    using TCloseProc = std::function<void()>;

    // Opens a memo over AForm with the title and the text (all of it selected, the edit
    // focused). "确定" calls AOkFun with the edited text, then hides the memo; "取消" and
    // the close button call ACloseProc (when given) and hide it. The memo is returned.
    static TModalMemo* ShowModal(QWidget* AForm, const QString& ATitle, const QString& AText, TOkProc AOkFun,
                                 TCloseProc ACloseProc = nullptr);
    // The memo being shown; nullptr when none is.
    static TModalMemo* Current();

    explicit TModalMemo(QWidget* AOwner);
    ~TModalMemo() override;

    void SetTitle(const QString& AValue);
    QString Title() const { return FTitle; }
    void SetText(const QString& AValue);
    // The edit's text.
    QString Text() const;
    // Hides the memo, calls the cancel procedure when it is still set and frees the memo
    // later.
    void HideMemo();

    QWidget* Background() const { return FBackground; }
    QWidget* TitleBar() const { return FTitleBar; }
    QWidget* CloseButton() const { return FCloseBtn; }
    QPlainTextEdit* Memo() const { return FMemo; }
    QPushButton* OkButton() const { return FOkBtn; }
    QPushButton* CancelButton() const { return FCancleBtn; }

    static constexpr int PanelWidth = 500;
    static constexpr int PanelHeight = 350;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    void BuildPanel();
    void PaintTitleBar(QWidget* ABar);
    void PaintCloseButton(QWidget* AButton);
    void PaintBackground(QWidget* APanel);
    // Moves the panel by the pointer's travel, keeping 20 of it in the layer.
    void DragTo(const QPointF& APoint);

    QString FTitle;
    QString FText;
    QPlainTextEdit* FMemo = nullptr;
    QWidget* FBackground = nullptr;
    QWidget* FTitleBar = nullptr;
    QWidget* FCloseBtn = nullptr;
    QWidget* FContext = nullptr;
    QWidget* FBottomBar = nullptr;
    QPushButton* FOkBtn = nullptr;
    QPushButton* FCancleBtn = nullptr;
    bool FIsEnter = false;
    bool FCanDrag = false;
    QPointF FDownPos;
    std::function<void(const QString&)> FOkProc;
    std::function<void()> FCancelProc;
    QPointer<QWidget> FFocusBefore;
};
