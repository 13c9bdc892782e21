// The error feedback dialog against the reference service: the report's fields, the
// outcomes of sending it, the memos' limit and one dialog at a time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "controls/Uxlabel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/AppOption.h"
#include "services/feedback/ErrorFeedback.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/RefService.h"

namespace {

using vantplex::test::RunEventsUntil;
using vantplex::test::TRefService;
using vantplex::test::TScopedAlertResponder;

// The answer OK to a message box.
TAlertAnswer FeedbackOkAnswer()
{
    TAlertAnswer answer;
    answer.ModalResult = mrOk;
    return answer;
}

// The service is a member, so each test has its own, still running when TearDown takes its address
// out of the options. The address and the support email are settings of the whole process and must
// not reach other tests.
class ErrorFeedback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the service didn't start, this fatal failure keeps the test body from running at all.
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        GetAppOption().SetSupportEmail(QStringLiteral("help@example.com"));
    }
    void TearDown() override
    {
        GetAppOption().SetWebServiceURL(QString());
        GetAppOption().SetSupportEmail(QString());
    }

    // Sends the dialog's report and answers the box it shows; the box's text.
    QString SubmitAndAnswer(TFrm_ErrorFeedback& ADialog)
    {
        QStringList boxes;
        // The responder has to be in place before the click, since the box appears while the
        // events are pumped below. It notes title and text as "title|text" and answers OK, so the
        // box never waits for a user.
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            boxes << ARequest.Title + u'|' + ARequest.Text;
            return FeedbackOkAnswer();
        });
        ADialog.Btn_submit->click();
        // The click only starts the sending; the reply comes in through the event loop. The dialog
        // must therefore count as sending here and no longer do so once the box has been answered.
        EXPECT_TRUE(ADialog.IsSending());
        EXPECT_TRUE(RunEventsUntil([&] { return !boxes.isEmpty(); }, 15000, false));
        EXPECT_FALSE(ADialog.IsSending());
        EXPECT_EQ(boxes.size(), 1);
        // value(0) gives an empty text when no box came, so a missing box fails the caller's
        // comparison without an access out of range.
        return boxes.value(0);
    }

    TRefService Service;
};

TEST_F(ErrorFeedback, TheReportCarriesTheErrorWithItsStackTheDescriptionAndTheMachine)
{
    struct TCase {
        QString Memo;
        QString Expected;
    };
    const TCase cases[] = {
        {QStringLiteral("越界 index 3"), QStringLiteral("越界 index 3\r\n[0x10] Alpha+0x4\r\n[0x20] Beta+0x8")},
        // An empty error text: the field begins with the line break.
        {QString(), QStringLiteral("\r\n[0x10] Alpha+0x4\r\n[0x20] Beta+0x8")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Memo.toStdString());
        // Clears the log of the round before, so that exactly one request is expected each time.
        Service.Reset();
        TFrm_ErrorFeedback dialog;
        dialog.SetErrorStr(c.Memo, QStringLiteral("[0x10] Alpha+0x4\r\n[0x20] Beta+0x8"));
        dialog.show();
        dialog.Mem_ErrorScript->setPlainText(QStringLiteral("我在导出图片"));
        EXPECT_EQ(SubmitAndAnswer(dialog), QStringLiteral("提示|") + TFrm_ErrorFeedback::ThanksText());
        EXPECT_FALSE(dialog.isVisible()) << "a report that arrived closes the dialog";

        const QJsonArray log = Service.Requests();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/feedback/error"));
        const QJsonObject fields = log[0].toObject().value(QStringLiteral("fields")).toObject();
        // Exactly error, script and addition: a further field in the report would fail here.
        EXPECT_EQ(fields.keys().size(), 3);
        EXPECT_EQ(fields.value(QStringLiteral("error")).toString(), c.Expected);
        EXPECT_EQ(fields.value(QStringLiteral("script")).toString(), QStringLiteral("我在导出图片"));
        // The addition keeps its keys in order: read it as text.
        const QString addition = fields.value(QStringLiteral("addition")).toString();
        const QStringList keys = {QStringLiteral("\"version\""), QStringLiteral("\"version display\""),
                                  QStringLiteral("\"screen\""), QStringLiteral("\"language\""),
                                  QStringLiteral("\"system\"")};
        // Starting at -1 lets the first key stand anywhere. A missing key gives -1 from indexOf,
        // which is never greater than the last position, so it fails as well as one out of order.
        // The closing quote keeps "version" from matching "version display".
        qsizetype at = -1;
        for (const QString& key : keys) {
            const qsizetype next = addition.indexOf(key);
            EXPECT_GT(next, at) << key.toStdString() << " in " << addition.toStdString();
            at = next;
        }
        // QJsonObject sorts its keys, so the parsed form serves only for the values, not for their
        // order.
        const QJsonObject parsed = QJsonDocument::fromJson(addition.toUtf8()).object();
        EXPECT_EQ(parsed.value(QStringLiteral("version")).toString(), QStringLiteral("2.1.2.2"));
        EXPECT_EQ(parsed.value(QStringLiteral("version display")).toString(), QStringLiteral("2.1.2.2"));
        // The width depends on the machine, so it is only checked to be there and positive.
        EXPECT_GT(parsed.value(QStringLiteral("screen")).toObject().value(QStringLiteral("width")).toInt(), 0);
        EXPECT_EQ(parsed.value(QStringLiteral("system")).toString(), GetOSVersionStr());
        EXPECT_TRUE(addition.contains(QStringLiteral("\n  \""))) << "indented";
    }
}

TEST_F(ErrorFeedback, OnlyAReadableCodeZeroThanksAndClosesTheDialog)
{
    struct TCase {
        const char* Mode; // a fault of the service, "" none, or "stopped"
        QJsonObject Extra;
        QString Shown;
        bool Closes;
    };
    // The address in this text is the one SetUp put into the options.
    const QString failure = QStringLiteral("抱歉，你的反馈意见未能成功发送。可能是网络或者其它问题。\r\n请发送邮件至"
                                           "help@example.com和我们取得联系。\r\n谢谢！");
    // Code 9 is a readable reply: the dialog shows the service's own message and closes, just as
    // it does for code zero. Only replies that can't be read, or none at all, give the failure
    // text and leave the dialog open.
    const TCase cases[] = {
        {"", {}, TFrm_ErrorFeedback::ThanksText(), true},
        {"code",
         {{QStringLiteral("code"), 9}, {QStringLiteral("message"), QStringLiteral("太频繁了")}},
         QStringLiteral("太频繁了"),
         true},
        {"nonjson", {}, failure, false},
        {"truncate", {}, failure, false},
        {"stopped", {}, failure, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        std::unique_ptr<TRefService> stopped;
        if (QLatin1String(c.Mode) == QLatin1String("stopped")) {
            // This second service is started only to get an address and is stopped once that has
            // been read, so nothing answers there. The fixture's service stays up for the other
            // cases.
            stopped = std::make_unique<TRefService>();
            GetAppOption().SetWebServiceURL(stopped->BaseURL());
            stopped.reset();
        } else {
            // Set again in each round, as a "stopped" case leaves the options pointing at a dead
            // address.
            GetAppOption().SetWebServiceURL(Service.BaseURL());
            // An empty mode sets no fault, so the service answers normally.
            if (*c.Mode)
                Service.Fault(QStringLiteral("/feedback/error"), QLatin1String(c.Mode), 1, c.Extra);
        }
        TFrm_ErrorFeedback dialog;
        dialog.SetErrorStr(QStringLiteral("boom"), QStringLiteral("[0x1] F+0x1"));
        dialog.show();
        EXPECT_EQ(SubmitAndAnswer(dialog), QStringLiteral("提示|") + c.Shown);
        EXPECT_EQ(dialog.isVisible(), !c.Closes);
    }
}

TEST_F(ErrorFeedback, WithoutASupportAddressTheFailureTextEndsAfterItsFirstSentence)
{
    GetAppOption().SetSupportEmail(QString());
    EXPECT_EQ(TFrm_ErrorFeedback::FailureText(), QStringLiteral("抱歉，你的反馈意见未能成功发送。"));
    TFrm_ErrorFeedback bare;
    // The dialog is never shown here, so isVisible would be false in both cases; isHidden tells
    // whether the label itself was hidden.
    EXPECT_TRUE(bare.Lab_ContactUs->isHidden());
    GetAppOption().SetSupportEmail(QStringLiteral("help@example.com"));
    TFrm_ErrorFeedback named;
    EXPECT_FALSE(named.Lab_ContactUs->isHidden());
    EXPECT_TRUE(named.Lab_ContactUs->text().contains(QStringLiteral("help@example.com")));
    EXPECT_EQ(named.Title(), QStringLiteral("反馈出错信息"));
    EXPECT_EQ(named.Lab_Prompt->text(), QStringLiteral("非常抱歉，出错了。"));
    EXPECT_EQ(named.Btn_submit->text(), QStringLiteral("提交"));
}

TEST_F(ErrorFeedback, TheMemosRefuseTheCharacterPast1024)
{
    TFrm_ErrorFeedback dialog;
    dialog.show();
    for (QPlainTextEdit* memo : {dialog.Mem_ErrorStr, dialog.Mem_ErrorScript}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        const QString full(1024, QLatin1Char('a'));
        memo->setFocus();
        // One character short of the limit, so the b typed next is the 1024th and still fits.
        memo->setPlainText(full.left(1023));
        // setPlainText leaves the cursor at the start; without this move the b would land there
        // and not at the end.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_B);
        EXPECT_EQ(memo->toPlainText().size(), 1024);
        EXPECT_TRUE(memo->toPlainText().endsWith(QLatin1Char('b')));
        // The 1025th character, typed at the end or in the middle, is refused.
        QTest::keyClick(memo, Qt::Key_C);
        EXPECT_EQ(memo->toPlainText(), full.left(1023) + QLatin1Char('b'));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(10);
        // textCursor returns a copy, so the new position counts only once it is set back.
        memo->setTextCursor(cursor);
        QTest::keyClick(memo, Qt::Key_D);
        EXPECT_EQ(memo->toPlainText(), full.left(1023) + QLatin1Char('b'));
        // A pasted text that would pass the limit is refused as a whole.
        memo->setPlainText(QStringLiteral("short"));
        memo->moveCursor(QTextCursor::End);
        // Five characters and 1020 more make 1025, one too many. None of them is inserted; the
        // text isn't filled up to the limit.
        memo->insertPlainText(QString(1020, QLatin1Char('z')));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("short"));
    }
    // A longer error text is shown cut at the limit.
    dialog.SetErrorStr(QString(2000, QLatin1Char('e')), QStringLiteral("s"));
    EXPECT_EQ(dialog.Mem_ErrorStr->toPlainText().size(), 1024);
}

TEST_F(ErrorFeedback, OneDialogAtATimeAndANewOneAfterItClosed)
{
    int shown = 0;
    QStringList texts;
    QTimer watcher;
    watcher.setInterval(10);
    // Show runs the dialog modally and doesn't return until it closes, so the checks have to run
    // from a timer inside that loop. The watcher must be started before the first Show, or nothing
    // would close the dialog.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFrm_ErrorFeedback*>(QApplication::activeModalWidget());
        // The timer may fire again before a dialog has gone. The "seen" mark makes each one count
        // once, while a new dialog starts without it.
        if (!dialog || !dialog->isVisible() || dialog->property("seen").toBool())
            return;
        dialog->setProperty("seen", true);
        ++shown;
        texts << dialog->Mem_ErrorStr->toPlainText();
        EXPECT_EQ(TVantErrorFeedBackManager::OpenDialog(), dialog);
        // Raised while it is open: nothing more is shown, and the call returns at once.
        GetErrorFeedBackManager()->Show(QStringLiteral("second"));
        EXPECT_EQ(TVantErrorFeedBackManager::OpenDialog(), dialog);
        // Escape closes the dialog, which lets the Show call that opened it return.
        vantplex::test::PressKey(dialog, Qt::Key_Escape);
    });
    watcher.start();
    GetErrorFeedBackManager()->Show(QStringLiteral("first"));
    // Closing clears the open dialog, without which the next Show would display nothing.
    EXPECT_EQ(TVantErrorFeedBackManager::OpenDialog(), nullptr);
    // An exception can be handed over directly; its what() text fills the memo.
    GetErrorFeedBackManager()->Show(std::runtime_error("third"));
    EXPECT_EQ(shown, 2);
    // "second" is missing because it was raised while the first dialog was open; it isn't kept for
    // later either.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    EXPECT_TRUE(Service.Requests().isEmpty()) << "closing sends nothing";
}

} // namespace
