// TAlert and its four forms, run for real with exec() and answered by keys and clicks,
// and through the test responder.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "controls/ControlEx.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "controls/dialogs/FormAlert.h"
#include "controls/dialogs/FormConfirmDlg.h"
#include "controls/dialogs/FormMemStrInput.h"
#include "controls/dialogs/FormPromptAgain.h"
#include "foundation/core/SysUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "support/ModalDriver.h"

using namespace vantplex::test;

namespace {

// Runs call while the first modal box it opens gets action.
void Answer(const std::function<void(QWidget*)>& action, const std::function<void()>& call)
{
    // The handler has to be in place before the call, because exec() does not return until
    // something closes the box. Done() is read afterwards, so a call that opens no box fails here
    // instead of passing unnoticed.
    TOnModal on(action);
    call();
    EXPECT_TRUE(on.Done()) << "no modal box was shown";
}

// The key is captured by value, so the returned handler stays valid after this function has
// returned.
auto Press(int key)
{
    return [key](QWidget* modal) { PressKey(modal, key); };
}

// A modal window of another class records a failure and yields null. The check is non-fatal, so
// the handler carries on.
TFrmBaseForm* Form(QWidget* modal)
{
    auto* form = qobject_cast<TFrmBaseForm*>(modal);
    EXPECT_NE(form, nullptr);
    return form;
}

// One message box call with its arguments already bound, so a test can run the same box several
// times. Name is also the key into the expected results of the Escape test.
struct TBoxCase {
    const char* Name;
    std::function<void()> Call;
};

// The order matters: the button test picks YesNo as entry 0 and YesNoCanel as entry 3. Put new
// boxes at the end, and give each an entry in the Escape test's map.
const TBoxCase MessageBoxes[] = {
    {"YesNo", [] { TAlert::YesNo(QStringLiteral("删除选中的 3 个页面？")); }},
    {"Ok", [] { TAlert::Ok(QStringLiteral("项目已保存。")); }},
    {"OkCanel", [] { TAlert::OkCanel(QStringLiteral("放弃修改？")); }},
    {"YesNoCanel", [] { TAlert::YesNoCanel(QStringLiteral("保存修改？")); }},
    {"Show",
     [] {
         TAlert::Show({BtOk, BtCancel}, QStringLiteral("继续？"));
     }},
};

} // namespace

// Each box is opened twice, once for each way of dismissing it. What comes back depends on the
// box: dismissing YesNo means mrNo, and dismissing Ok, which offers no refusal, still means mrOk.
TEST(Alert, EscapeAndTheCloseButtonGiveThePendingDefault)
{
    // Looked up with at(), which throws for a missing name, so a box without an expected result
    // cannot slip through.
    const std::map<std::string, int> expected{
        {"YesNo", mrNo}, {"Ok", mrOk}, {"OkCanel", mrCancel}, {"YesNoCanel", mrCancel}, {"Show", mrCancel}};
    for (const TBoxCase& c : MessageBoxes) {
        // The marker 99 is set before each call. Without it the second check could pass on the
        // result left by the first, since both expect the same value.
        TAlert::LastModalResult = 99;
        Answer(Press(Qt::Key_Escape), c.Call);
        EXPECT_EQ(TAlert::LastModalResult, expected.at(c.Name)) << c.Name << " by Escape";

        TAlert::LastModalResult = 99;
        Answer([](QWidget* modal) { static_cast<TFrm_Dialog*>(modal)->BtnCloseWin()->click(); }, c.Call);
        EXPECT_EQ(TAlert::LastModalResult, expected.at(c.Name)) << c.Name << " by the title bar's close button";
    }
}

// Enter reports mrOk even from YesNo, whose visible buttons are only Yes and No. Callers that test
// for mrYes alone would therefore miss an answer given by keyboard.
TEST(Alert, EnterGivesOkInEveryBoxAndButtonsGiveTheirResults)
{
    for (const TBoxCase& c : MessageBoxes) {
        TAlert::LastModalResult = 99;
        Answer(Press(Qt::Key_Return), c.Call);
        EXPECT_EQ(TAlert::LastModalResult, mrOk) << c.Name;
    }
    // No marker is needed from here on: the expected values run mrOk, mrYes, mrNo, mrCancel, so
    // each check differs from the value left before it.
    Answer([](QWidget* m) { Form(m)->ButtonYes()->click(); }, MessageBoxes[0].Call);
    EXPECT_EQ(TAlert::LastModalResult, mrYes);
    Answer([](QWidget* m) { Form(m)->ButtonNo()->click(); }, MessageBoxes[0].Call);
    EXPECT_EQ(TAlert::LastModalResult, mrNo);
    Answer([](QWidget* m) { Form(m)->ButtonCancel()->click(); }, MessageBoxes[3].Call);
    EXPECT_EQ(TAlert::LastModalResult, mrCancel);
}

TEST(Alert, MessageBoxShowsTextTitleAndButtons)
{
    // Filled while the box is open and compared after it has closed, so the checks never touch the
    // form itself.
    QString title, message;
    QStringList buttons;
    QSize content;
    Answer(
        [&](QWidget* m) {
            auto* form = static_cast<TFrm_ConfirmDlg*>(m);
            title = form->LabTitle()->text();
            message = form->LabMessage()->text();
            // isVisible() is true only while the window itself is shown, so this has to run inside
            // the handler. The loop order OK, Yes, No, Cancel also fixes the order of the expected
            // captions.
            for (QPushButton* b : {form->ButtonOK(), form->ButtonYes(), form->ButtonNo(), form->ButtonCancel()}) {
                if (b->isVisible())
                    buttons << b->text();
            }
            content = form->ContentSize();
            PressKey(m, Qt::Key_Escape);
        },
        [] { TAlert::YesNo(QStringLiteral("删除这个页面？"), QString()); });
    // An empty title is replaced by a default that depends on the operation: "Confirm" for YesNo
    // here, and "提示" for Ok below. The size behaves alike: 500 x 200 when none is passed, or
    // exactly the 420 x 160 handed to the second call.
    EXPECT_EQ(title, "Confirm");
    EXPECT_EQ(message, QStringLiteral("删除这个页面？"));
    EXPECT_EQ(buttons, QStringList({QStringLiteral("是"), QStringLiteral("否")}));
    EXPECT_EQ(content, QSize(500, 200));

    Answer(
        [&](QWidget* m) {
            title = static_cast<TFrm_Dialog*>(m)->LabTitle()->text();
            content = static_cast<TFrm_Dialog*>(m)->ContentSize();
            PressKey(m, Qt::Key_Return);
        },
        [] { TAlert::Ok(QStringLiteral("无法打开文件。"), QString(), 420, 160); });
    EXPECT_EQ(title, QStringLiteral("提示"));
    EXPECT_EQ(content, QSize(420, 160));
}

// The comparison with the required word ignores case but does not trim blanks: "DELETE" matches
// "delete", while " delete" does not.
TEST(Alert, TypedConfirmationEnablesOkOnlyForTheWord)
{
    // The word in capitals enables OK, and Enter confirms.
    bool okEnabled = false;
    QString typed;
    Answer(
        [&](QWidget* m) {
            TypeInto(m, QStringLiteral("DELETE"));
            okEnabled = Form(m)->ButtonOK()->isEnabled();
            PressKey(m, Qt::Key_Return);
        },
        [&] { typed = TAlert::InputText("", QStringLiteral("输入 delete 确认删除"), QStringLiteral("delete")); });
    // The caller gets the text as it was typed, "DELETE", not the word it was compared with.
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(TAlert::LastModalResult, mrOk);
    EXPECT_EQ(typed, "DELETE");

    // With a leading blank OK stays disabled and Enter does not close the box.
    bool stillOpen = false;
    bool startedDisabled = false;
    Answer(
        [&](QWidget* m) {
            // Read before typing, to show that OK is disabled for the empty field too and not only
            // after a wrong word.
            startedDisabled = !Form(m)->ButtonOK()->isEnabled();
            TypeInto(m, QStringLiteral(" delete"));
            okEnabled = Form(m)->ButtonOK()->isEnabled();
            PressKey(m, Qt::Key_Return);
            // Visibility is sampled between the two keys. Enter must leave the box open, and
            // Escape is then what ends exec() and lets the call return.
            stillOpen = m->isVisible();
            PressKey(m, Qt::Key_Escape);
        },
        [&] { typed = TAlert::InputText("", QStringLiteral("输入 delete 确认删除"), QStringLiteral("delete")); });
    EXPECT_TRUE(startedDisabled);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(TAlert::LastModalResult, mrCancel);
    // On Cancel the typed confirmation drops the text, although " delete" was in the field. The
    // plain prompts in the next test return theirs.
    EXPECT_EQ(typed, "");
}

// Unlike the typed confirmation, these prompts return the text on Cancel as well. A caller that
// must tell the two apart has to look at LastModalResult.
TEST(Alert, TextPromptReturnsTheTextWhateverTheAnswer)
{
    QString typed;
    bool memoShown = false;
    Answer(
        [&](QWidget* m) {
            auto* form = static_cast<TFrm_Input*>(m);
            // The form holds both editors and shows one of them. The memo must also have the
            // focus, so that a user can type at once.
            memoShown = form->Memo()->isVisible() && !form->Edit()->isVisible() && form->Memo()->hasFocus();
            TypeInto(m, QStringLiteral("备注abc"));
            PressKey(m, Qt::Key_Escape);
        },
        [&] { typed = TAlert::InputText(true, QStringLiteral("原有"), QString(), QStringLiteral("编辑备注")); });
    EXPECT_TRUE(memoShown);
    EXPECT_EQ(TAlert::LastModalResult, mrCancel);
    // The typed text follows the initial "原有", so the cursor starts at the end of the existing
    // text and nothing is selected.
    EXPECT_EQ(typed, QStringLiteral("原有备注abc"));

    Answer(
        [&](QWidget* m) {
            EXPECT_TRUE(static_cast<TFrm_Input*>(m)->Edit()->hasFocus());
            // Without selecting first, the typed name would be added to the initial "页面" instead
            // of replacing it.
            static_cast<TFrm_Input*>(m)->Edit()->selectAll();
            TypeInto(m, QStringLiteral("首页"));
            PressKey(m, Qt::Key_Return);
        },
        [&] { typed = TAlert::InputText(false, QStringLiteral("页面"), QStringLiteral("名称")); });
    EXPECT_EQ(TAlert::LastModalResult, mrOk);
    EXPECT_EQ(typed, QStringLiteral("首页"));
}

// The flag comes back true only if it went in true and the box was left unticked. Two clicks
// cancel out, so {true, 2 clicks} stays true, and a flag that is already false stays false with or
// without a tick.
TEST(Alert, PromptAgainFlagFollowsTheCheckBox)
{
    struct TCase {
        bool In;
        QList<int> Clicks; // number of clicks on the check box
        bool Out;
    } cases[] = {
        {true, {}, true}, {true, {1}, false}, {true, {2}, true}, {false, {}, false}, {false, {1}, false},
    };
    for (const TCase& c : cases) {
        bool flag = c.In;
        bool startedUnticked = false;
        int result = 0;
        Answer(
            [&](QWidget* m) {
                auto* form = static_cast<TFrm_PromptAgain*>(m);
                // The check box starts empty even when the flag comes in as false; it does not
                // mirror the flag.
                startedUnticked = !form->CheckBox()->IsChecked();
                const int clicks = c.Clicks.isEmpty() ? 0 : c.Clicks.first();
                for (int i = 0; i < clicks; ++i)
                    QTest::mouseClick(form->CheckBox(), Qt::LeftButton);
                form->ButtonOK()->click();
            },
            [&] { result = TAlert::PromptAgain({BtOk}, QStringLiteral("项目上次没有正常关闭。"), flag); });
        EXPECT_TRUE(startedUnticked);
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(flag, c.Out) << "in " << c.In << " clicks " << (c.Clicks.isEmpty() ? 0 : c.Clicks.first());
    }
}

TEST(Alert, PromptAgainHelpLinkShowsOnlyWithAText)
{
    QStringList opened;
    // The replacement opener only records the address, so no browser is started. Returning true
    // reports the link as opened.
    SetExternalLinkOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    TScopedAlertResponder responder([](const TAlertRequest& r) {
        auto* form = static_cast<TFrm_PromptAgain*>(r.Form);
        // isHidden() looks at each widget's own hidden state, so this check does not depend on the
        // form being on screen.
        const bool shown = !form->HelpIcon()->isHidden() && !form->LabHelp()->isHidden();
        EXPECT_EQ(shown, !r.HelpText.isEmpty());
        if (shown) {
            EXPECT_EQ(form->LabHelp()->text(), r.HelpText);
            emit form->LabHelp()->clicked();
        }
        EXPECT_EQ(form->ContentSize(), QSize(520, 220));
        return TAlertAnswer{mrOk, {}, {}};
    });
    bool flag = true;
    TAlert::PromptAgain({BtOk}, QStringLiteral("提示内容"), flag);
    TAlert::PromptAgain({BtOk, BtCancel}, QStringLiteral("提示内容"), flag, QStringLiteral("了解更多"),
                        QStringLiteral("https://example.com/help"));
    // A file: address still shows the link, and the click is still emitted, but it never reaches
    // the opener. Three calls and two clicks therefore leave one entry in the list.
    TAlert::PromptAgain({BtOk}, QStringLiteral("提示内容"), flag, QStringLiteral("打开"),
                        QStringLiteral("file:///etc/passwd"));
    // The opener refers to the local list, so it must be removed before the test returns.
    SetExternalLinkOpener({});
    EXPECT_EQ(opened, QStringList({"https://example.com/help"}));
}

// The link message is the one box here that leaves LastModalResult alone: the mrYes set beforehand
// survives the Escape that closes it.
TEST(Alert, LinkMessageOpensItsAddressAndKeepsTheLastResult)
{
    QStringList opened;
    SetExternalLinkOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    TAlert::LastModalResult = mrYes;
    bool linkShown = false;
    QString title;
    Answer(
        [&](QWidget* m) {
            auto* form = static_cast<TFrmAlert*>(m);
            linkShown = form->LabLink()->isVisible() && form->LabLink()->IsUnderlined();
            title = form->LabTitle()->text();
            QTest::mouseClick(form->LabLink(), Qt::LeftButton);
            PressKey(m, Qt::Key_Escape);
        },
        [] {
            // The four strings are message, link caption, address and title. With an empty title
            // this overload shows "Confirm", while Ok without a link falls back to "提示".
            TAlert::Ok(QStringLiteral("新版本可以下载了。"), QStringLiteral("查看更新说明"),
                       QStringLiteral("https://example.com/notes"), QString());
        });
    SetExternalLinkOpener({});
    EXPECT_TRUE(linkShown);
    EXPECT_EQ(title, "Confirm");
    EXPECT_EQ(opened, QStringList({"https://example.com/notes"}));
    EXPECT_EQ(TAlert::LastModalResult, mrYes);
}

// The sizes are recorded in call order, so the expected list must follow the calls below. For the
// multi-line prompt the third argument makes the form lower: 410 without it, 300 with it.
TEST(Alert, FormSizes)
{
    QList<QSize> sizes;
    TScopedAlertResponder responder([&](const TAlertRequest& r) {
        sizes << r.Form->ContentSize();
        return TAlertAnswer{mrCancel, {}, {}};
    });
    TAlert::OkCanel(QStringLiteral("x"));
    TAlert::InputText(true, QStringLiteral("x"));
    TAlert::InputText(true, QStringLiteral("x"), QStringLiteral("说明"));
    TAlert::InputText(false, QStringLiteral("x"));
    TAlert::InputText(QStringLiteral("x"), QString(), QStringLiteral("ok"));
    // A false flag does not suppress the notice: it still opens and adds its 520 x 220 entry.
    bool flag = false;
    TAlert::PromptAgain({BtOk}, QStringLiteral("x"), flag);
    TAlert::Ok(QStringLiteral("x"), QStringLiteral("链接"), QStringLiteral("https://example.com"), QString());
    EXPECT_EQ(sizes,
              QList<QSize>({{500, 200}, {580, 410}, {580, 300}, {580, 240}, {580, 230}, {520, 220}, {500, 200}}));
}

// A responder's mrCancel is treated like a dismissal and becomes the pending default: mrNo for
// YesNo, mrOk for Ok. Show has the default mrNone, so there mrCancel comes through unchanged.
TEST(Alert, ResponderAnswersEveryOperationAndThePendingDefaultRunsOnIt)
{
    QList<TAlertRequest> seen;
    // Captured by reference, so the loop can change the answer between calls without installing a
    // new responder.
    int answer = mrCancel;
    TScopedAlertResponder responder([&](const TAlertRequest& r) {
        seen << r;
        return TAlertAnswer{answer, {}, {}};
    });
    struct TCase {
        std::function<void()> Call;
        TAlertOperation Operation;
        QString Title;
        int Default;
        int Result; // for the answer 2
    } cases[] = {
        {[] { TAlert::YesNo(QStringLiteral("a")); }, TAlertOperation::YesNo, "Confirm", mrNo, mrNo},
        {[] { TAlert::Ok(QStringLiteral("a")); }, TAlertOperation::Ok, QStringLiteral("提示"), mrOk, mrOk},
        {[] { TAlert::OkCanel(QStringLiteral("a"), QStringLiteral("标题")); }, TAlertOperation::OkCanel,
         QStringLiteral("标题"), mrCancel, mrCancel},
        {[] { TAlert::YesNoCanel(QStringLiteral("a")); }, TAlertOperation::YesNoCanel, "Confirm", mrCancel, mrCancel},
        {[] {
             TAlert::Show({BtYes, BtNo}, QStringLiteral("a"));
         },
         TAlertOperation::Show, "", mrNone, mrCancel},
    };
    for (const TCase& c : cases) {
        seen.clear();
        answer = mrCancel;
        c.Call();
        // A fatal check, because the lines below index seen[0].
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].Operation, c.Operation) << AlertOperationName(c.Operation).toStdString();
        EXPECT_EQ(seen[0].Title, c.Title);
        EXPECT_EQ(seen[0].DefaultResult, c.Default);
        EXPECT_EQ(TAlert::LastModalResult, c.Result) << AlertOperationName(c.Operation).toStdString();
        // A real answer is passed on unchanged, even mrYes from an Ok box that has no such button.
        answer = mrYes;
        c.Call();
        EXPECT_EQ(TAlert::LastModalResult, mrYes);
    }

    int calls = 0;
    answer = mrNo;
    // The callback must run exactly once, and LastModalResult holds the answer when the call
    // returns.
    TAlert::ShowCallback({BtYes, BtNo}, QStringLiteral("a"), QString(), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TAlert::LastModalResult, mrNo);
}

TEST(Alert, ResponderTypesTextAndTicksTheCheckBox)
{
    TAlertAnswer answer;
    // The answer is read again at every request, so each assignment below sets up the next call.
    TScopedAlertResponder responder([&](const TAlertRequest&) { return answer; });

    answer = {mrOk, QStringLiteral("Delete"), {}};
    EXPECT_EQ(TAlert::InputText(QString(), QString(), QStringLiteral("delete")), "Delete");
    EXPECT_EQ(TAlert::LastModalResult, mrOk);
    // OK cannot be pressed while the word does not match: the answer counts as Cancel.
    answer = {mrOk, QStringLiteral("delete!"), {}};
    EXPECT_EQ(TAlert::InputText(QString(), QString(), QStringLiteral("delete")), "");
    EXPECT_EQ(TAlert::LastModalResult, mrCancel);
    answer = {mrCancel, QStringLiteral("半句"), {}};
    EXPECT_EQ(TAlert::InputText(true, QString()), QStringLiteral("半句"));
    EXPECT_EQ(TAlert::LastModalResult, mrCancel);
    // The memo holds at most 5120 characters.
    answer = {mrOk, QString(6000, QLatin1Char('x')), {}};
    // Of the 6000 characters 5120 are kept and 880 dropped; the overlong text is cut, not refused.
    EXPECT_EQ(TAlert::InputText(true, QString()).size(), TFrm_Input::MemoMaxLength);

    bool flag = true;
    answer = {mrOk, {}, {true}};
    EXPECT_EQ(TAlert::PromptAgain({BtOk}, QStringLiteral("a"), flag), mrOk);
    EXPECT_FALSE(flag);
    // Set again because the tick above turned it false, and a false flag would stay false whatever
    // the box answers.
    flag = true;
    answer = {mrCancel, {}, {true, false}};
    EXPECT_EQ(TAlert::PromptAgain({BtOk, BtCancel}, QStringLiteral("a"), flag), mrCancel);
    EXPECT_TRUE(flag);
}

// The guard closes a box nobody answers and reports a failure. EXPECT_NONFATAL_FAILURE catches
// that failure and requires its text, so this test passes only if the guard speaks up. Being
// closed this way counts as a dismissal, hence mrNo.
TEST(Alert, AForgottenBoxFailsTheTestAndIsClosed)
{
    TScopedModalGuardLimit limit(300);
    TAlert::LastModalResult = 0;
    EXPECT_NONFATAL_FAILURE(TAlert::YesNo(QStringLiteral("没有人回答的问题")), "left unanswered");
    EXPECT_EQ(TAlert::LastModalResult, mrNo);
}

TEST(Alert, APromptOpenedWhileAnotherWaitsTakesItsPlace)
{
    // A second text prompt (or prompt-again notice) opened while the first one waits frees
    // the first; the new one must not stand over the freed window.
    for (const bool input : {true, false}) {
        const char* name = input ? "InputText" : "PromptAgain";
        // Opens either kind of prompt, for the outer and the inner call alike. Both branches have
        // to return QString, because the lambda's return type is deduced; PromptAgain has no text
        // to give and returns an empty one.
        auto open = [input](const QString& text) {
            if (input)
                return TAlert::InputText(false, text);
            bool flag = true;
            TAlert::PromptAgain({BtOk, BtCancel}, text, flag);
            return QString();
        };
        // The QPointer turns null when the form is destroyed. The raw address next to it is only
        // compared, never followed.
        QPointer<QWidget> outer;
        QWidget* outerAddress = nullptr;
        QWidget* innerOwner = nullptr;
        QString innerText;
        Answer(
            [&](QWidget* m) {
                outer = m;
                outerAddress = m;
                // Installed inside the handler, so it answers the inner prompt only; the outer one
                // has already been opened for real.
                TScopedAlertResponder responder([&](const TAlertRequest& r) {
                    innerOwner = r.Form->parentWidget();
                    return TAlertAnswer{mrOk, QStringLiteral("第二个"), {}};
                });
                // This call frees the outer form, so nothing after it in the handler may use m.
                innerText = open(QStringLiteral("第二个"));
            },
            [&] { open(QStringLiteral("第一个")); });
        EXPECT_TRUE(outer.isNull()) << name << ": the waiting form is freed";
        EXPECT_NE(innerOwner, outerAddress) << name << ": the new form stands over the freed one";
        EXPECT_EQ(innerText, input ? QStringLiteral("第二个") : QString()) << name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
    }
}

// The form is used directly, without exec(), since only the memo's own limit matters here.
TEST(Alert, MemoLimitKeepsTheTextThatWasThere)
{
    // Text pasted at the start of a nearly full memo is cut to what still fits; the text
    // already there stays whole.
    TFrm_Input form;
    form.SetIsMultiLine(true);
    // This is 5110 letters plus two characters, 5112 in all, which leaves room for 8. Of the 30
    // characters inserted below, 8 go in and the cursor ends at position 8.
    const QString before = QString(TFrm_Input::MemoMaxLength - 10, QLatin1Char('a')) + QStringLiteral("结尾");
    form.SetText(before);
    // textCursor() returns a copy, so moving it has no effect on the memo until setTextCursor()
    // hands it back.
    QTextCursor cursor = form.Memo()->textCursor();
    cursor.setPosition(0);
    form.Memo()->setTextCursor(cursor);
    form.Memo()->insertPlainText(QString(30, QLatin1Char('x')));
    const QString after = form.Text();
    EXPECT_EQ(after.size(), TFrm_Input::MemoMaxLength);
    EXPECT_TRUE(after.endsWith(before)) << "the end of the earlier text was cut";
    EXPECT_EQ(after.left(8), QString(8, QLatin1Char('x')));
    EXPECT_EQ(form.Memo()->textCursor().position(), 8);

    // Typing in the middle of a full memo changes nothing.
    cursor.setPosition(100);
    form.Memo()->setTextCursor(cursor);
    form.Memo()->insertPlainText(QStringLiteral("y"));
    EXPECT_EQ(form.Text(), after);
}
