#pragma once
// Error feedback: an error that reaches the application's event loop is shown in one
// feedback dialog (TFrm_ErrorFeedback), where the user may say what they were doing and
// send the report, with the call stack and a few facts about the machine, to the web
// service. At most one dialog is open: an error raised while it is open is not shown.
//
// The support e-mail address of the texts is the setting "supportEmail" (section "app");
// without one the texts name none.

#include <QPointer>
#include <QString>
#include <exception>

#include "foundation/forms/DialogForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TUxlabel;

class TFrm_ErrorFeedback : public TFrm_Dialog {
    Q_OBJECT
public:
    static constexpr int MaxMemoLength = 1024;

    explicit TFrm_ErrorFeedback(QWidget* AOwner = nullptr);
    ~TFrm_ErrorFeedback() override;

    // Mem_ErrorStr shows AText; the report's stack is AStack (the stack of the exception
    // being handled, or of the caller, when empty).
    void SetErrorStr(const QString& AText, const QString& AStack = QString());
    const QString& ErrorStack() const { return FErrorStr; }

    // Sends the report (Btn_submit).
    void Submit();
    bool IsSending() const { return FSending; }

    // The report's fields.
    QString ReportError() const;
    QString ReportScript() const;
    static QString ReportAddition();

    // The texts of the outcomes.
    static QString ThanksText();
    static QString FailureText();

    QPlainTextEdit* Mem_ErrorStr = nullptr;
    QPlainTextEdit* Mem_ErrorScript = nullptr;
    QPushButton* Btn_submit = nullptr;
    QLabel* Lab_Prompt = nullptr;
    QLabel* Lab_ContactUs = nullptr;
    QLabel* Lab_ErrorScript = nullptr;
    TUxlabel* lab_support = nullptr;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void SendDone(bool AReached, const QString& AText);

    QString FErrorStr;
    bool FSending = false;
};

class TVantErrorFeedBackManager {
public:
    // The handler of errors that reach the event loop: shows the exception's message.
    void ApplicationExecption(QObject* Sender, const std::exception& E);
    void Show(const std::exception& E);
    void Show(const QString& AText, const QString& AStack = QString());
    // Opens the dialog modally unless one is open; returns when it has closed.
    void ShowFeedbackDialog(const QString& AText, const QString& AStack = QString());

    // The open dialog; nullptr while none is.
    static TFrm_ErrorFeedback* OpenDialog();
};

TVantErrorFeedBackManager* GetErrorFeedBackManager();
void FreeErrorFeedBackManager();
