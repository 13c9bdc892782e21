/*
 * Collects an error text, a call stack and the user's own words in a modal dialog and posts them
 * as a form to the web service. An exception passes through the manager's Show overloads to
 * ShowFeedbackDialog, which creates the dialog, fills it with SetErrorStr, runs it and deletes it.
 * Submit builds the request from the Report methods, and its two callbacks meet in SendDone, which
 * decides between thanks, the service's message and the failure text. GFeedbackDialog keeps a
 * second dialog from opening over the first, and FSending tells the destructor whether the
 * progress indicator still has to be hidden.
 */
#include "services/feedback/ErrorFeedback.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <algorithm>
#include <memory>

#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "controls/edits/VantMemo.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"
#include "services/ServiceConfig.h"
#include "services/update/UpdateManager.h"

namespace {

// Created by the first GetErrorFeedBackManager call and reset to null by FreeErrorFeedBackManager.
TVantErrorFeedBackManager* GFeedbackManager = nullptr;
// The one open feedback dialog.
QPointer<TFrm_ErrorFeedback> GFeedbackDialog;

// Keeps the memo's text at most AMax characters long: an edit that would make it longer
// is refused (the text before it comes back, with the cursor where it was).
void LimitMemoLength(QPlainTextEdit* AMemo, int AMax)
{
    // The last accepted text and the cursor position are shared by both handlers below and live as
    // long as the connections do.
    auto last = std::make_shared<QString>();
    auto lastCursor = std::make_shared<int>(0);
    QObject::connect(AMemo, &QPlainTextEdit::textChanged, AMemo, [AMemo, AMax, last, lastCursor] {
        const QString text = AMemo->toPlainText();
        if (text.size() <= AMax) {
            *last = text;
            *lastCursor = AMemo->textCursor().position();
            return;
        }
        // Putting the old text back changes the memo again; with its signals blocked this handler
        // is not entered a second time. With a limit of 1024, pasting 10 characters into 1020
        // gives 1030, so the 1020 characters return and none of the paste is kept.
        const QSignalBlocker blocker(AMemo);
        AMemo->setPlainText(last->size() <= AMax ? *last : text.left(AMax));
        QTextCursor cursor = AMemo->textCursor();
        // The position is capped at the length of the restored text, because QTextCursor does not
        // move to a position past the end: a remembered 1030 becomes 1020 in a text of 1020
        // characters.
        cursor.setPosition(std::min(*lastCursor, int(AMemo->toPlainText().size())));
        AMemo->setTextCursor(cursor);
    });
    // Cursor moves without an edit are remembered too, since textChanged does not report them.
    QObject::connect(AMemo, &QPlainTextEdit::cursorPositionChanged, AMemo,
                     [AMemo, lastCursor] { *lastCursor = AMemo->textCursor().position(); });
}

QPlainTextEdit* MakeFeedbackMemo(QWidget* AParent, const char* AName, const QRect& ABounds)
{
    auto* memo = new TVantMemo(AParent);
    memo->setObjectName(QLatin1String(AName));
    memo->setGeometry(ABounds);
    memo->setTabChangesFocus(true);
    LimitMemoLength(memo, TFrm_ErrorFeedback::MaxMemoLength);
    return memo;
}

QLabel* MakeFeedbackLabel(QWidget* AParent, const char* AName, const QRect& ABounds)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QLatin1String(AName));
    label->setProperty("StyleLookup", QStringLiteral("labelstyle"));
    label->setGeometry(ABounds);
    label->setWordWrap(true);
    return label;
}

QString SupportEmail()
{
    return GetAppOption().GetSupportEmail().trimmed();
}

// The code and message of a reply; false when it is no JSON object with an integer code.
bool ReadFeedbackReply(const QString& AText, int& ACode, QString& AMessage)
{
    // Malformed text makes the parser throw, which counts as an unreadable reply like a wrong
    // shape does. A missing message, or one that is no string, is no failure: AMessage is then
    // empty.
    try {
        const TJson reply = ParseJsonText(AText.toStdString());
        if (!reply.is_object())
            return false;
        const auto code = reply.find("code");
        if (code == reply.end() || !code->is_number_integer())
            return false;
        ACode = code->get<int>();
        const auto message = reply.find("message");
        AMessage = message != reply.end() && message->is_string() ? QString::fromStdString(message->get<std::string>())
                                                                  : QString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// =======================================================================================
// TFrm_ErrorFeedback

TFrm_ErrorFeedback::TFrm_ErrorFeedback(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_ErrorFeedback"));
    Lab_Prompt = MakeFeedbackLabel(this, "Lab_Prompt", QRect(30, 52, 440, 24));
    Mem_ErrorStr = MakeFeedbackMemo(this, "Mem_ErrorStr", QRect(30, 80, 440, 90));
    Lab_ErrorScript = MakeFeedbackLabel(this, "Lab_ErrorScript", QRect(30, 180, 440, 44));
    Mem_ErrorScript = MakeFeedbackMemo(this, "Mem_ErrorScript", QRect(30, 228, 440, 110));
    Lab_ContactUs = MakeFeedbackLabel(this, "Lab_ContactUs", QRect(30, 348, 300, 24));
    lab_support = new TUxlabel(this);
    lab_support->setObjectName(QStringLiteral("lab_support"));
    lab_support->SetIsLink(true);
    lab_support->move(30, 380);
    Btn_submit = new QPushButton(this);
    Btn_submit->setObjectName(QStringLiteral("Btn_submit"));
    Btn_submit->setProperty("StyleLookup", QStringLiteral("ButtonRedstyle"));
    Btn_submit->setAutoDefault(false);
    Btn_submit->setGeometry(370, 376, 100, 32);

    connect(Btn_submit, &QPushButton::clicked, this, [this] { Submit(); });
    connect(lab_support, &TUxlabel::clicked, this,
            [] { OpenExternalLink(TServiceConfig::WebSiteURL() + QStringLiteral("/support")); });

    resize(500, 430);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape});
    lab_support->setVisible(TServiceConfig::HasWebSite());
    // InitStringResource writes this label's text even without an address, so the label is hidden
    // when there is nothing to follow the colon.
    Lab_ContactUs->setVisible(!SupportEmail().isEmpty());
}

TFrm_ErrorFeedback::~TFrm_ErrorFeedback()
{
    // A dialog destroyed while sending takes its request with it, so SendDone will not run and the
    // indicator has to be hidden here.
    if (FSending)
        GetProgressIndicator()->Hide();
}

void TFrm_ErrorFeedback::InitStringResource()
{
    SetTitle(QStringLiteral("反馈出错信息"));
    Lab_Prompt->setText(QStringLiteral("非常抱歉，出错了。"));
    lab_support->SetText(QStringLiteral("Vantplex 支持"));
    Lab_ContactUs->setText(QStringLiteral("联系我们：") + SupportEmail());
    Lab_ErrorScript->setText(
        QStringLiteral("回忆下，出错时，你正在做什么操作？\r\n如果你填写了，会为Vantplex持续完善提供帮助。"));
    Btn_submit->setText(QStringLiteral("提交"));
}

void TFrm_ErrorFeedback::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    Mem_ErrorScript->setFocus();
}

void TFrm_ErrorFeedback::SetErrorStr(const QString& AText, const QString& AStack)
{
    // Despite its name FErrorStr holds the stack, not the message; the message is kept only in the
    // memo.
    FErrorStr = AStack.isEmpty() ? TVantLogger::GetStackText() : AStack;
    // The text is cut before it reaches the memo. The length limit refuses an overlong text as a
    // whole, and with no earlier text to return to the memo would end up empty.
    Mem_ErrorStr->setPlainText(AText.left(MaxMemoLength));
}

QString TFrm_ErrorFeedback::ReportError() const
{
    // The message is read from the memo as it stands at this moment, and the full stack follows it
    // on a new line without the memo's length limit.
    return Mem_ErrorStr->toPlainText() + QStringLiteral("\r\n") + FErrorStr;
}

QString TFrm_ErrorFeedback::ReportScript() const
{
    return Mem_ErrorScript->toPlainText();
}

QString TFrm_ErrorFeedback::ReportAddition()
{
    TJson addition = TJson::object();
    addition["version"] = TUpdateManager::CurrentVersion().toStdString();
    addition["version display"] = TUpdateManager::CurrentVersion().toStdString();
    int width = 0, height = 0;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // Qt gives the screen size in device-independent pixels; times the ratio it becomes
        // physical pixels. A width of 1536 at a ratio of 1.25 is reported as 1920. Without a
        // primary screen both values stay 0.
        const qreal ratio = primary->devicePixelRatio();
        width = RoundHalfEven(primary->size().width() * ratio);
        height = RoundHalfEven(primary->size().height() * ratio);
    }
    addition["screen"] = TJson::object({{"width", width}, {"height", height}});
    addition["language"] = GetLanguageManager()->IsChinese() ? "Chinese" : "English";
    addition["system"] = GetOSVersionStr().toStdString();
    return QString::fromStdString(addition.dump(2));
}

QString TFrm_ErrorFeedback::ThanksText()
{
    return QStringLiteral(
        "你的反馈已经发送，我们会尽快检查和改进。\r\n再次真心感谢你的合作，Vantplex的成长也有你的贡献！");
}

QString TFrm_ErrorFeedback::FailureText()
{
    const QString first = QStringLiteral("抱歉，你的反馈意见未能成功发送。");
    const QString email = SupportEmail();
    // Without a support address only the first sentence is used, as the rest asks the user to
    // write to that address.
    if (email.isEmpty())
        return first;
    return first + QStringLiteral("可能是网络或者其它问题。\r\n请发送邮件至") + email +
        QStringLiteral("和我们取得联系。\r\n谢谢！");
}

void TFrm_ErrorFeedback::Submit()
{
    // Without a configured service nothing is sent; the user gets the failure text and the dialog
    // stays open.
    if (!TServiceConfig::IsConfigured()) {
        TAlert::Ok(FailureText(), QStringLiteral("提示"));
        return;
    }
    FSending = true;
    GetProgressIndicator()->Show(this);
    auto* request = new THttpRequest(TServiceConfig::WebServiceURL() + QStringLiteral("/feedback/error"));
    request->Method = HmPOST;
    request->AddFormHeader(QStringLiteral("error"), ReportError(), FhText);
    request->AddFormHeader(QStringLiteral("script"), ReportScript(), FhText);
    request->AddFormHeader(TVantLogger::ReportField, ReportAddition(), FhText);
    // The request dies with the dialog and then reports nothing.
    request->AddFreeNotifySelf(this);
    // The callbacks hold a guarded pointer, which turns null when the dialog is destroyed.
    QPointer<TFrm_ErrorFeedback> self(this);
    request->SuccessProc = [self](const QString& AText) {
        if (self)
            self->SendDone(true, AText);
    };
    request->FailProc = [self](THttpError) {
        if (self)
            self->SendDone(false, QString());
    };
    request->Start();
}

void TFrm_ErrorFeedback::SendDone(bool AReached, const QString& AText)
{
    // The sending state ends before any alert is shown, so a dialog destroyed afterwards does not
    // hide the indicator again.
    FSending = false;
    GetProgressIndicator()->Hide();
    int code = 0;
    QString message;
    // Only a reply that reads as code 0 tells that the report arrived.
    if (!AReached || !ReadFeedbackReply(AText, code, message)) {
        // The dialog stays open here with both texts intact, so the user can submit again.
        TAlert::Ok(FailureText(), QStringLiteral("提示"));
        return;
    }
    // Any readable reply closes the dialog, also one with a code other than 0, whose message is
    // then shown in place of the thanks.
    TAlert::Ok(code == 0 ? ThanksText() : message, QStringLiteral("提示"));
    done(mrOk);
}

// =======================================================================================
// TVantErrorFeedBackManager

void TVantErrorFeedBackManager::ApplicationExecption(QObject*, const std::exception& E)
{
    Show(E);
}

void TVantErrorFeedBackManager::Show(const std::exception& E)
{
    // The exception's bytes are read in the system's local 8-bit encoding. No stack is passed on,
    // so SetErrorStr takes it from the logger.
    Show(QString::fromLocal8Bit(E.what()));
}

void TVantErrorFeedBackManager::Show(const QString& AText, const QString& AStack)
{
    ShowFeedbackDialog(AText, AStack);
}

void TVantErrorFeedBackManager::ShowFeedbackDialog(const QString& AText, const QString& AStack)
{
    // exec runs a nested event loop, so another error can arrive here while the dialog is open; it
    // is dropped.
    if (GFeedbackDialog)
        return;
    auto* dialog = new TFrm_ErrorFeedback(nullptr);
    GFeedbackDialog = dialog;
    dialog->SetErrorStr(AText, AStack);
    dialog->exec();
    // Deleting the dialog clears GFeedbackDialog, which lets the next error open a new one.
    delete dialog;
}

TFrm_ErrorFeedback* TVantErrorFeedBackManager::OpenDialog()
{
    return GFeedbackDialog.data();
}

TVantErrorFeedBackManager* GetErrorFeedBackManager()
{
    if (!GFeedbackManager)
        GFeedbackManager = new TVantErrorFeedBackManager();
    return GFeedbackManager;
}

void FreeErrorFeedBackManager()
{
    delete GFeedbackManager;
    // The reset makes a repeated call harmless and lets a later GetErrorFeedBackManager create a
    // new manager instead of returning a deleted one.
    GFeedbackManager = nullptr;
}
