/*
 * Turns each static request into a configured form and a TAlertRequest that describes it, then
 * passes both to Run, which either executes the form or asks the test responder. The message
 * operations share MessageBox, which applies the pending default, while the input and prompt
 * operations build their own forms and read the answer back from them. A TFormScope in the calling
 * method holds the form, and as a modal wait can destroy it, its pointer is checked before the
 * typed text or flag is read. The responder, the current input and prompt forms and
 * LastModalResult are shared between calls.
 */
#include "controls/dialogs/Alert.h"

#include <QPointer>
#include <QPushButton>

#include "controls/ControlEx.h"
#include "controls/dialogs/FormAlert.h"
#include "controls/dialogs/FormConfirmDlg.h"
#include "controls/dialogs/FormMemStrInput.h"
#include "controls/dialogs/FormPromptAgain.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"

// Written only after Run returns, so a box opened while another waits stores its result first and
// the outer box then overwrites it.
int TAlert::LastModalResult = mrNone;

namespace {

// The static inside the function is built on first use, so a call made during static
// initialisation already finds it. The reference lets SetTestResponder and Run work on the same
// object.
TAlertResponder& TestResponder()
{
    static TAlertResponder responder;
    return responder;
}

// The boxes stand over the window that is modal now, else over the main window.
QWidget* AlertOwner()
{
    if (QWidget* modal = GetCurrentModalForm())
        return modal;
    return GetApplicationMainForm();
}

// Frees a form at the end of the call unless its owner took it down meanwhile.
template <typename TForm>
class TFormScope {
public:
    explicit TFormScope(TForm* form) : FForm(form) {}
    ~TFormScope() { delete FForm.data(); }
    // A copy would delete the form at the end of its own life while the original still uses it.
    TFormScope(const TFormScope&) = delete;
    TFormScope& operator=(const TFormScope&) = delete;
    TForm* operator->() const { return FForm.data(); }
    TForm* get() const { return FForm.data(); }

private:
    // Turns null when the form is destroyed elsewhere, so the destructor then deletes null, which
    // does nothing, and get() tells callers that the form is gone.
    QPointer<TForm> FForm;
};

// At most one input form and one prompt-again form exist at a time.
QPointer<TFrm_Input>& CurrentInputForm()
{
    // Empties itself when the TFormScope of the call deletes the form, so the next RenewForm
    // normally finds null here.
    static QPointer<TFrm_Input> form;
    return form;
}

QPointer<TFrm_PromptAgain>& CurrentPromptAgainForm()
{
    static QPointer<TFrm_PromptAgain> form;
    return form;
}

// Frees the form of that kind that still exists, then makes the new one over the window
// that is current after that: when the old form was the modal window (a prompt opened
// while another waits), the new one must not take it as its owner.
template <typename TForm>
TForm* RenewForm(QPointer<TForm>& current)
{
    // The form deleted here may belong to an outer call that still waits. Its pointers turn null,
    // so once its exec returns, Run gives mrNone there, InputText returns an empty string and
    // PromptAgain leaves ABool as it was.
    delete current.data();
    current = new TForm(AlertOwner());
    return current.data();
}

} // namespace

QString AlertOperationName(TAlertOperation operation)
{
    // Without a default label a compiler can warn when a new operation has no name here; a value
    // outside the enumeration falls through to the empty string.
    switch (operation) {
    case TAlertOperation::Show:
        return QStringLiteral("Show");
    case TAlertOperation::ShowCallback:
        return QStringLiteral("ShowCallback");
    case TAlertOperation::YesNo:
        return QStringLiteral("YesNo");
    case TAlertOperation::YesNoCanel:
        return QStringLiteral("YesNoCanel");
    case TAlertOperation::Ok:
        return QStringLiteral("Ok");
    case TAlertOperation::OkWithLink:
        return QStringLiteral("OkWithLink");
    case TAlertOperation::OkCanel:
        return QStringLiteral("OkCanel");
    case TAlertOperation::InputText:
        return QStringLiteral("InputText");
    case TAlertOperation::InputConfirm:
        return QStringLiteral("InputConfirm");
    case TAlertOperation::PromptAgain:
        return QStringLiteral("PromptAgain");
    }
    return QString();
}

void TAlert::SetTestResponder(TAlertResponder responder)
{
    // The previous responder is dropped, not stacked.
    TestResponder() = std::move(responder);
}

bool TAlert::HasTestResponder()
{
    return static_cast<bool>(TestResponder());
}

int TAlert::Run(TFrmBaseForm* form, TAlertRequest& request)
{
    // A copy, so that a responder which installs another one while it runs does not destroy the
    // function being executed.
    const TAlertResponder responder = TestResponder();
    if (!responder) {
        // The form can be destroyed while exec waits, for instance together with its owner. The
        // result then counts as mrNone, which no pending default replaces.
        const QPointer<TFrmBaseForm> guard(form);
        const int result = form->exec();
        return guard ? result : mrNone;
    }
    request.Form = form;
    const TAlertAnswer answer = responder(request);
    // The text goes in before the OK check below, because it can change whether the button is
    // enabled. An unset TypedText keeps the form's first text, whereas a set but empty one clears
    // it.
    if (answer.TypedText) {
        if (auto* input = qobject_cast<TFrm_Input*>(form))
            input->SetText(*answer.TypedText);
    }
    if (auto* prompt = qobject_cast<TFrm_PromptAgain*>(form)) {
        // Each state is applied in turn, not just the last, since ticking and unticking differs
        // from never touching the box. An empty list leaves the flag alone.
        for (bool state : answer.CheckBoxChanges)
            prompt->CheckBox()->SetIsChecked(state);
    }
    // Example: a confirmation whose typed word does not match is answered with 1. OK is disabled,
    // so 2 is returned and InputText gives an empty string.
    if (answer.ModalResult == mrOk && !form->ButtonOK()->isEnabled()) {
        AppendSysLog(QStringLiteral("Test answer OK to \"%1\" while its OK button is disabled: taken as Cancel.")
                         .arg(request.Title));
        return mrCancel;
    }
    return answer.ModalResult;
}

// Escape in YesNo makes Run return 2; the pending default is mrNo, so 7 is stored. In Show the
// default is mrNone and the 2 stays. Results other than 2 are stored unchanged.
void TAlert::MessageBox(TAlertOperation operation, TDialogButtonTypes buttons, const QString& text,
                        const QString& title, int width, int height, int defaultResult)
{
    TFormScope<TFrm_ConfirmDlg> form(new TFrm_ConfirmDlg(AlertOwner()));
    // Sizes before the button row: they are the designed content size.
    if (width != 0)
        form->resize(width, form->height());
    if (height != 0)
        form->resize(form->width(), height);
    form->ConfigDlg(buttons, text, title);
    TAlertRequest request;
    request.Operation = operation;
    request.Buttons = buttons;
    request.Title = title;
    request.Text = text;
    request.DefaultResult = defaultResult;
    const int result = Run(form.get(), request);
    // The pending default belongs to this box alone, so a box opened by a timer while
    // this one waits cannot change how this one's Cancel is read.
    LastModalResult = result == mrCancel && defaultResult != mrNone ? defaultResult : result;
}

void TAlert::Show(TDialogButtonTypes AType, const QString& AText, const QString& ATitle)
{
    MessageBox(TAlertOperation::Show, AType, AText, ATitle, 0, 0, mrNone);
}

void TAlert::ShowCallback(TDialogButtonTypes AType, const QString& AText, const QString& ATitle,
                          const std::function<void()>& Procs)
{
    MessageBox(TAlertOperation::ShowCallback, AType, AText, ATitle, 0, 0, mrNone);
    // By now the box is freed and LastModalResult is set, so Procs can read the answer or open
    // another box. The test is needed because calling an empty std::function throws.
    if (Procs)
        Procs();
}

void TAlert::YesNo(const QString& AText, const QString& ATitle, int Width, int Height)
{
    MessageBox(TAlertOperation::YesNo, {BtYes, BtNo}, AText, ATitle.isEmpty() ? QStringLiteral("Confirm") : ATitle,
               Width, Height, mrNo);
}

void TAlert::YesNoCanel(const QString& AText, const QString& ATitle)
{
    MessageBox(TAlertOperation::YesNoCanel, {BtYes, BtNo, BtCancel}, AText,
               ATitle.isEmpty() ? QStringLiteral("Confirm") : ATitle, 0, 0, mrCancel);
}

void TAlert::Ok(const QString& AText, const QString& ATitle, int Width, int Height)
{
    MessageBox(TAlertOperation::Ok, {BtOk}, AText, ATitle.isEmpty() ? QStringLiteral("提示") : ATitle, Width, Height,
               mrOk);
}

void TAlert::OkCanel(const QString& AText, const QString& ATitle)
{
    MessageBox(TAlertOperation::OkCanel, {BtOk, BtCancel}, AText, ATitle.isEmpty() ? QStringLiteral("Confirm") : ATitle,
               0, 0, mrCancel);
}

void TAlert::Ok(const QString& AText, const QString& ALinkText, const QString& ALinURL, const QString& ATitle)
{
    TFormScope<TFrmAlert> form(new TFrmAlert(nullptr));
    const QString title = ATitle.isEmpty() ? QStringLiteral("Confirm") : ATitle;
    // ConfigDlg takes the address before the link text, the reverse of this method's parameters.
    // Both are QString, so the compiler would not notice a swap.
    form->ConfigDlg({BtOk}, AText, ALinURL, ALinkText, title);
    TAlertRequest request;
    request.Operation = TAlertOperation::OkWithLink;
    request.Buttons = {BtOk};
    request.Title = title;
    request.Text = AText;
    request.LinkText = ALinkText;
    request.LinkUrl = ALinURL;
    Run(form.get(), request);
}

QString TAlert::InputText(bool IsMultiLine, const QString& AText, const QString& LabelText, const QString& Caption)
{
    TFormScope<TFrm_Input> form(RenewForm(CurrentInputForm()));
    form->SetTitle(QStringLiteral("请输入"));
    form->SetIsMultiLine(IsMultiLine);
    form->SetText(AText);
    if (!LabelText.isEmpty()) {
        form->SetLabelText(LabelText);
        form->SetFormHeight(300);
    }
    if (!Caption.isEmpty())
        form->SetTitle(Caption);
    TAlertRequest request;
    request.Operation = TAlertOperation::InputText;
    request.Buttons = {BtOk, BtCancel};
    // Read back from the form, so the request carries the title after Caption has had its chance
    // to replace the default.
    request.Title = form->Title();
    request.Text = AText;
    request.LabelText = LabelText;
    request.IsMultiLine = IsMultiLine;
    LastModalResult = Run(form.get(), request);
    // The returned text is built before the TFormScope frees the form at the end of the call.
    return form.get() ? form->Text() : QString();
}

QString TAlert::InputText(const QString& AText, const QString& LabelText, const QString& ResultText,
                          const QString& Caption)
{
    TFormScope<TFrm_Input> form(RenewForm(CurrentInputForm()));
    form->SetTitle(QStringLiteral("请输入"));
    form->SetIsMultiLine(false);
    form->SetText(AText);
    form->SetLabelText(LabelText);
    form->SetFormHeight(230);
    form->SetResultText(ResultText);
    form->SetTitle(Caption.isEmpty() ? QStringLiteral("提示") : Caption);
    TAlertRequest request;
    request.Operation = TAlertOperation::InputConfirm;
    request.Buttons = {BtOk, BtCancel};
    request.Title = form->Title();
    request.Text = AText;
    request.LabelText = LabelText;
    request.ResultText = ResultText;
    LastModalResult = Run(form.get(), request);
    // The whole condition stands before the question mark: only 1 with a living form gives the
    // text. As an empty string can also mean Cancel, LastModalResult tells the cases apart.
    return LastModalResult == mrOk && form.get() ? form->Text() : QString();
}

int TAlert::PromptAgain(TDialogButtonTypes DlgBtnTypes, const QString& AText, bool& ABool, const QString& HelpText,
                        const QString& HelpURl, const QString& ATitle, const TDialogButtonCaptions& ACaptions)
{
    TFormScope<TFrm_PromptAgain> form(RenewForm(CurrentPromptAgainForm()));
    if (!ATitle.isEmpty())
        form->SetTitle(ATitle);
    form->SetMessage(AText);
    form->SetHelpText(HelpText);
    form->SetHelpUrl(HelpURl);
    // The form starts from the caller's flag, so an untouched box hands the same value back
    // through ABool below.
    form->IsPromptAgain = ABool;
    form->ConfigDlg(DlgBtnTypes);
    for (const auto& [button, caption] : ACaptions)
        form->SetButtonCaption(button, caption);
    TAlertRequest request;
    request.Operation = TAlertOperation::PromptAgain;
    request.ButtonCaptions = ACaptions;
    request.Buttons = DlgBtnTypes;
    request.Title = form->windowTitle();
    request.Text = AText;
    request.HelpText = HelpText;
    request.HelpUrl = HelpURl;
    request.PromptAgainIn = ABool;
    const int result = Run(form.get(), request);
    // If the form was destroyed while waiting, ABool keeps its incoming value and the result is
    // mrNone.
    if (form.get())
        ABool = form->IsPromptAgain;
    return result;
}
