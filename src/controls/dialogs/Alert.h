#pragma once
// TAlert: the one entry point through which any part of the program asks the user in a
// modal box: messages, yes/no questions, typed text, a typed word that confirms a
// destructive step, and notices with the check box "下次不再提示". Each call builds one of
// four forms (TFrm_ConfirmDlg, TFrmAlert, TFrm_Input, TFrm_PromptAgain), shows it modally
// over the current modal window or the main window, hands back the answer and frees it.
//
// Answers are modal results: 1 OK, 2 Cancel, 6 Yes, 7 No (TModalResult), never
// QDialog::Accepted. Most operations leave theirs in LastModalResult, which callers read
// right after the call. Escape and the title bar's close button give 2, which the pending
// default of the operation replaces: YesNo gives 7, Ok gives 1, OkCanel and YesNoCanel
// keep 2, Show and ShowCallback have none. Enter gives 1 in every box, YesNo included
// (neither Yes nor No); in a typed confirmation Enter closes only while OK is enabled.
// An empty title takes the operation's default ("Confirm", "提示" or "请输入").
//
// Test responder
// --------------
// Tests answer boxes without showing them. SetTestResponder installs a function that
// every operation asks first, instead of showing its form; the program itself never sets
// one. The responder gets a TAlertRequest: the operation, the texts as the form would show
// them (default title applied), the buttons, the pending default and the configured form
// (never shown; its widgets can be inspected). It returns a TAlertAnswer:
// - ModalResult: the result the user's action gives: the button pressed (1, 2, 6, 7),
//   2 for Escape or the title bar's close button, 1 for Enter;
// - TypedText: when set, replaces the text of the edit or memo as if typed, before the
//   result is taken (a typed confirmation enables OK from it exactly as when typing);
// - CheckBoxChanges: the states the "下次不再提示" box is switched to, in order.
// The operation then goes on exactly as after the shown form closed: the pending default
// replaces a 2, the text is returned by InputText's rules, PromptAgain's flag follows the
// check-box changes, ShowCallback calls its procedure. An answer of 1 while the form's OK
// button is disabled (a typed confirmation not matching) cannot be given by a user and
// counts as 2 (with a warning in the log).
// An empty responder switches the boxes back on. TScopedAlertResponder (tests/support)
// installs one for the length of a scope.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/forms/DialogForm.h"

enum class TAlertOperation {
    Show,
    ShowCallback,
    YesNo,
    YesNoCanel,
    Ok,
    OkWithLink,
    OkCanel,
    InputText,
    InputConfirm,
    PromptAgain
};

// The operation's name as in the code ("YesNo", "InputText", ...).
QString AlertOperationName(TAlertOperation operation);

struct TAlertRequest {
    TAlertOperation Operation = TAlertOperation::Show;
    TDialogButtonTypes Buttons;
    QString Title;      // as shown
    QString Text;       // the message; for InputText and InputConfirm the edit's first text
    QString LabelText;  // InputText, InputConfirm
    QString ResultText; // InputConfirm: the word to type
    bool IsMultiLine = false;
    QString LinkText, LinkUrl;            // OkWithLink
    QString HelpText, HelpUrl;            // PromptAgain
    bool PromptAgainIn = false;           // PromptAgain: the incoming flag
    TDialogButtonCaptions ButtonCaptions; // PromptAgain: captions other than the buttons' own
    int DefaultResult = mrNone;           // what replaces a 2 (mrNone: nothing)
    TFrmBaseForm* Form = nullptr;
};

struct TAlertAnswer {
    int ModalResult = mrCancel;
    std::optional<QString> TypedText;
    QList<bool> CheckBoxChanges;
};

using TAlertResponder = std::function<TAlertAnswer(const TAlertRequest&)>;

class TAlert {
public:
    // The result of the last Show, ShowCallback, YesNo, YesNoCanel, Ok (message form),
    // OkCanel or InputText; 0 at program start.
    static int LastModalResult;

    // A message with the buttons of AType; no default title, no pending default.
    static void Show(TDialogButtonTypes AType, const QString& AText, const QString& ATitle = QString());
    // As Show, then calls Procs whatever the answer.
    static void ShowCallback(TDialogButtonTypes AType, const QString& AText, const QString& ATitle,
                             const std::function<void()>& Procs);
    // Yes and No; title "Confirm"; Escape gives 7. Width and Height (0: the form's own)
    // set the content size.
    static void YesNo(const QString& AText, const QString& ATitle = QString(), int Width = 0, int Height = 0);
    // Yes, No and Cancel; title "Confirm"; Escape gives 2.
    static void YesNoCanel(const QString& AText, const QString& ATitle = QString());
    // OK; title "提示"; Escape gives 1.
    static void Ok(const QString& AText, const QString& ATitle = QString(), int Width = 0, int Height = 0);
    // A message with a link text that opens ALinURL; title "Confirm". Leaves
    // LastModalResult unchanged.
    static void Ok(const QString& AText, const QString& ALinkText, const QString& ALinURL, const QString& ATitle);
    // OK and Cancel; title "Confirm"; Escape gives 2.
    static void OkCanel(const QString& AText, const QString& ATitle = QString());
    // A text prompt (title "请输入", or Caption): returns the text typed, whatever the
    // answer (callers tell by LastModalResult). With a label the content is 300 high.
    static QString InputText(bool IsMultiLine, const QString& AText, const QString& LabelText = QString(),
                             const QString& Caption = QString());
    // Confirmation by typing ResultText (any letter case, no blanks around): OK is enabled
    // only while the edit holds it. Title Caption or "提示". Returns the typed text when
    // the answer is 1, else "".
    static QString InputText(const QString& AText, const QString& LabelText, const QString& ResultText,
                             const QString& Caption = QString());
    // Keeps a literal first argument from choosing the Boolean overload.
    static QString InputText(const char* AText, const QString& LabelText, const QString& ResultText,
                             const QString& Caption = QString())
    {
        return InputText(QString::fromUtf8(AText), LabelText, ResultText, Caption);
    }
    // A notice with "下次不再提示": returns the modal result; ABool comes back false when the
    // user left the box ticked, true when ticked and unticked again, unchanged when the
    // box was not touched. Title "提示". LastModalResult is not used. ACaptions name
    // buttons that say what they do ("是" becoming "查看历史备份").
    static int PromptAgain(TDialogButtonTypes DlgBtnTypes, const QString& AText, bool& ABool,
                           const QString& HelpText = QString(), const QString& HelpURl = QString(),
                           const QString& ATitle = QString(), const TDialogButtonCaptions& ACaptions = {});

    // Tests only: see the header comment. An empty responder shows the forms again.
    static void SetTestResponder(TAlertResponder responder);
    static bool HasTestResponder();

    // Shows a configured box modally, or asks the responder with the request; returns the
    // modal result. The program's own small boxes (the page-error hint) go this way.
    static int Run(TFrmBaseForm* form, TAlertRequest& request);

private:
    static void MessageBox(TAlertOperation operation, TDialogButtonTypes buttons, const QString& text,
                           const QString& title, int width, int height, int defaultResult);
};
