// The real program on a desktop of its own takes Ctrl+V in every text box a user types in:
// the remark memo (Ctrl+M), the text editor over the page (single-line and multi-line), the
// inspector's text box, the input dialog's memo, the page's remark box, the link tab's
// number box, the interaction editor's number boxes and the two memos of the feedback form
// (which an error opens while a web service is set), with a clipboard that nobody owns (a
// fresh display), with text, with a picture and with a component sheet the program copied
// itself. Nothing ends the program; text goes in at the caret (a number box keeps its
// number), and what holds no text leaves the box as it was.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "harness/ProgramSteps.h"
#include "support/RefService.h"

namespace vantplex::test {
namespace {

    // The text box with the focus as the probe's "typed" answers it: "<parent>/<name>" and
    // the text, its line breaks back.
    struct TTypedBox {
        QString Box;
        QString Text;
        bool Found = false;
    };

    TTypedBox ReadTypedBox(TAppProcess& AApp)
    {
        const QString answer = AApp.Ask(QStringLiteral("typed"));
        TTypedBox box;
        const qsizetype bar = answer.indexOf(QLatin1Char('|'));
        if (answer.isNull() || answer == QLatin1String("none") || bar < 0)
            return box;
        box.Found = true;
        box.Box = answer.left(bar);
        const QString escaped = answer.mid(bar + 1);
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == QLatin1Char('\\') && i + 1 < escaped.size()) {
                const QChar next = escaped[++i];
                box.Text += next == QLatin1Char('n') ? QChar('\n') : next == QLatin1Char('r') ? QChar('\r') : next;
            } else {
                box.Text += escaped[i];
            }
        }
        return box;
    }

    // The text without any white space: boxes turn line breaks their own way.
    QString Squeezed(QString AText)
    {
        AText.remove(QRegularExpression(QStringLiteral("\\s")));
        return AText;
    }

    // A text box of the program and how a user reaches it.
    struct TPasteField {
        const char* Name;
        // What is selected: 'b' the button, 't' the text area, ' ' nothing (the page).
        char Selected;
        // The probe's question for where a click reaches it ("" for no click).
        const char* Click;
        // Keys pressed in the main window that open it (after the click, when there is one).
        const char* Keys;
        // The end of "<parent>/<name>" of the box that gets the focus.
        const char* Box;
        // Keys that put the caret at the end before the paste ("" to paste as it opens).
        const char* ToEnd;
        // The title of the dialog window it opens in ("" for the main window).
        const char* Dialog;
        // Keys that close it.
        const char* Close;
        // The longest text it keeps (0: none that the pastes here reach); -1 for a number
        // box, which refuses any text but digits and keeps its number.
        int MaxLength;
        // The inspector's tab it is on: 0 "属性", 2 "链接".
        int Tab = 0;
        // Keys pressed where it opened that move the focus to it ("" when it has the focus).
        const char* Focus = "";
        // Whether a paste that would make its text longer than MaxLength leaves it as it was
        // (else the text is cut at the limit).
        bool RefusesPastItsLength = false;
    };

    const std::vector<TPasteField>& PasteFields()
    {
        static const std::vector<TPasteField> fields = {
            // the crash's own steps: the memo opens with its (empty) remark selected
            {"remark memo", 'b', "", "ctrl+m", "FContext/FMemo", "", "", "Escape", 0},
            {"text editor, single line", 'b', "", "Return", "TextInputer/editStyle", "End", "", "Escape", 0},
            {"text editor, multi-line", 't', "", "Return", "TextInputer/", "ctrl+End", "", "Escape", 5120},
            {"inspector text box", 'b', "inside PropRow_Caption QLineEdit", "", "PropRow_Caption/", "End", "", "Escape",
             256},
            {"input dialog memo", 't', "inside PropRow_Text QPushButton", "", "/FMemo", "ctrl+End", "请输入", "Escape",
             5120},
            {"page remark box", ' ', "within Mem_Remark", "", "/Mem_Remark", "ctrl+End", "", "Escape", 5000},
            {"link tab's animation time", 'b', "inside PropRow_LinkAniDuration QLineEdit", "",
             "PropRow_LinkAniDuration/PropSpin_LinkAniDuration", "End", "", "Escape", -1, 2},
            // the editor of the button's interaction on itself (TPasteSession makes it)
            {"interaction's delay", 'b', "within Spn_delay", "", "DelayFrameControl/Spn_delay", "End", "", "Escape",
             -1},
            {"interaction's animation time", 'b', "within Spn_AniDuration", "", "AniFrameControl/Spn_AniDuration",
             "End", "", "Escape", -1},
        };
        return fields;
    }

    // The feedback form's two memos, which the planted fault's key opens (while a web
    // service is set): what the user was doing (it has the focus) and the error's text.
    const std::vector<TPasteField>& FeedbackFields()
    {
        static const std::vector<TPasteField> fields = {
            {"feedback form, what the user did", ' ', "", "F12", "/Mem_ErrorScript", "ctrl+End", "反馈出错信息",
             "Escape", 1024, 0, "", true},
            {"feedback form, the error", ' ', "", "F12", "/Mem_ErrorStr", "ctrl+End", "反馈出错信息", "Escape", 1024, 0,
             "shift+Tab", true},
        };
        return fields;
    }

    const QString KServiceEmail = QStringLiteral("paste@example.com");
    const QString KServicePassword = QStringLiteral("secret1");

    class TPasteSession {
    public:
        // AOnline: the profile points at a web service (UseWebService), whose welcome over
        // the window is answered by signing the user in, and F12 raises a planted fault.
        explicit TPasteSession(TXvfbSession& ASession, bool AOnline = false)
            : Session(ASession), Path(CopyBasicProject(ASession, "p")),
              App(ASession, AppProbeBinary(), {Path}, Environment(ASession, AOnline), true)
        {
            Main = App.WaitForWindowNamed("p");
            if (AOnline && Main && !SignIn())
                Main = 0;
            if (!Main)
                return;
            App.WaitUntilIdle();
            WaitUntil([&] { return App.Ask("count") != "none"; });
            // The two components, made by their letter keys at the pointer.
            Input(Main, {"mousemove", "--window", QString::number(Main), "700", "300", "key", "t"});
            Input(Main, {"mousemove", "--window", QString::number(Main), "450", "250", "key", "b"});
        }

        static QProcessEnvironment Environment(TXvfbSession& ASession, bool AOnline)
        {
            QProcessEnvironment environment = ASession.Environment();
            if (AOnline)
                environment.insert("VANTPLEX_PROBE_FAULT_KEY", "F12");
            return environment;
        }
        // The welcome over the main window: its "已有账号，直接登录" brings the sign-in, where
        // the e-mail and password are typed; true once the sign-in has closed, the main
        // window alone left.
        bool SignIn()
        {
            if (!WaitUntil([&] { return App.VisibleWindows().size() == 2; }))
                return false;
            QList<TXWindow> windows = App.VisibleWindows();
            windows.removeAll(Main);
            const TXWindow welcome = windows.value(0);
            QString login;
            if (!WaitUntil([&] { return (login = App.Ask("within Btn_Login")) != "none"; }))
                return false;
            App.WaitUntilIdle();
            const QStringList xy = login.split(QLatin1Char(' '));
            if (xy.size() != 2)
                return false;
            Xdo(Session, welcome, {"mousemove", "--window", QString::number(welcome), xy[0], xy[1], "click", "1"});
            const TXWindow form = App.WaitForWindowNamed(QStringLiteral("登录"));
            if (!form)
                return false;
            App.WaitUntilIdle();
            Xdo(Session, form, {"type", "--delay", "30", KServiceEmail});
            Session.Run("xdotool", {"key", "Tab", "type", "--delay", "30", KServicePassword});
            Session.Run("xdotool", {"key", "Return"});
            return WaitUntil([&] { return App.VisibleWindows() == QList<TXWindow>{Main}; });
        }
        // The button's click changes itself (its interaction, chosen in the interaction
        // editor: a target added, "链接到自己" in the chooser, the command offered first
        // taken), so that selecting it shows the command's editor.
        void MakeInteraction()
        {
            Select('b');
            QString add;
            if (!WaitUntil([&] { return (add = App.Ask("within Btn_Add_Target")) != "none"; }))
                return;
            Click(add);
            QString self;
            if (!WaitUntil([&] { return (self = App.Ask("onscreen Lab_LinkToSelf")) != "none"; }))
                return;
            Session.Run("xdotool", ClickAtScreenPoint(self));
            const TXWindow choice = App.WaitForWindowNamed(QStringLiteral("选择"));
            if (!choice)
                return;
            App.WaitUntilIdle();
            Keys(choice, "Return");
            WaitUntil([&] { return App.Ask("within Spn_delay") != "none"; });
        }

        void Input(TXWindow AWindow, const QStringList& AArguments)
        {
            // The window is made the active one only when it is not (an X tool less per input).
            if (Session.ActiveWindow() == AWindow)
                Session.Run("xdotool", AArguments);
            else
                Xdo(Session, AWindow, AArguments);
            App.WaitUntilIdle();
        }
        // A left click at a point of the window, "<x> <y>" from its corner. Without waiting
        // for the pointer to arrive: a pointer already there would not move.
        void Click(const QString& APoint)
        {
            const QStringList xy = APoint.split(QLatin1Char(' '));
            if (xy.size() == 2)
                Input(Main, {"mousemove", "--window", QString::number(Main), xy[0], xy[1], "click", "1"});
        }
        void Keys(TXWindow AWindow, const QString& AKeys)
        {
            if (AKeys.isEmpty())
                return;
            QStringList arguments{"key", "--clearmodifiers"};
            arguments += AKeys.split(QLatin1Char(' '));
            Input(AWindow, arguments);
        }
        // Selects the button or the text area alone with a click a little inside the corner
        // its letter made it at, or nothing.
        void Select(char AWhich)
        {
            Keys(Main, "Escape");
            if (AWhich != ' ')
                Click(AWhich == 'b' ? QStringLiteral("465 265") : QStringLiteral("715 315"));
        }
        // Clicks the middle of what the probe's question finds, the inspector scrolled to its
        // top first and then down step by step until it shows.
        bool ClickOn(const QString& AQuestion)
        {
            if (Inspector.isEmpty())
                WaitUntil([&] { return (Inspector = App.Ask("inside PropRow_Caption QLabel")) != "none"; });
            const QStringList xy = Inspector.split(QLatin1Char(' '));
            if (xy.size() != 2)
                return false;
            const QStringList over{"mousemove", "--window", QString::number(Main), xy[0], xy[1]};
            Input(Main, over + QStringList{"click", "--repeat", "20", "--delay", "5", "4"});
            for (int step = 0; step < 20; ++step) {
                const QString point = App.Ask(AQuestion);
                if (!point.isNull() && point != "none") {
                    Click(point);
                    return true;
                }
                Input(Main, over + QStringList{"click", "--repeat", "2", "--delay", "5", "5"});
            }
            return false;
        }
        // Clicks a tab of the inspector's three (their bar is 240 wide) when it is not the one shown.
        void ChooseTab(int ATab)
        {
            if (ATab == FTab)
                return;
            const QStringList xy = App.Ask("within SwitchBar").split(QLatin1Char(' '));
            if (xy.size() != 2)
                return;
            Click(QStringLiteral("%1 %2").arg(xy[0].toInt() + (ATab - 1) * 80).arg(xy[1]));
            FTab = ATab;
        }
        bool Alive() { return App.IsRunning() && !App.Crashed(); }

        TXvfbSession& Session;
        QString Path;
        TAppProcess App;
        TXWindow Main = 0;
        // The inspector's tab shown.
        int FTab = 0;
        // A point of the inspector (the name row's title), from the window's corner, where the
        // wheel scrolls it.
        QString Inspector;
    };

    // Ctrl+V in every field, with each of the clipboards: none, text, a picture, a sheet of
    // the button copied in the program.
    void PasteIntoEveryField(TXvfbSession& ASession, TPasteSession& p, const std::vector<TPasteField>& AFields)
    {
        const QString textFile = ASession.Home() + "/clip.txt";
        const QString pastedText = QStringLiteral("粘贴的文字 42");
        {
            QFile file(textFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(pastedText.toUtf8());
        }
        const QString pictureFile = ASession.Home() + "/clip.png";
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(30, 140, 200));
        ASSERT_TRUE(picture.save(pictureFile, "PNG"));
        const auto serve = [&](const QString& AType, const QString& AFile) {
            int code = -1;
            ASession.Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", AType, "-i", AFile}, &code);
            return code == 0;
        };

        struct TClipboard {
            const char* Name;
            // Fills the clipboard; the first one leaves the fresh display's clipboard unowned.
            std::function<bool()> Fill;
            // Whether a paste brings text.
            bool HasText;
        };
        const std::vector<TClipboard> clipboards = {
            {"no owner", [] { return true; }, false},
            {"text", [&] { return serve(QStringLiteral("UTF8_STRING"), textFile); }, true},
            {"picture", [&] { return serve(QStringLiteral("image/png"), pictureFile); }, false},
            {"component sheet",
             [&] {
                 p.Select('b');
                 p.Keys(p.Main, "ctrl+c");
                 return true;
             },
             true},
        };
        for (const TClipboard& clipboard : clipboards) {
            SCOPED_TRACE(clipboard.Name);
            ASSERT_TRUE(clipboard.Fill());
            QString clip;
            if (clipboard.HasText) {
                // The text the clipboard gives now, as another program reads it.
                ASSERT_TRUE(WaitUntil([&] {
                    clip = ASession.Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
                    return !clip.isEmpty();
                }));
            }
            for (const TPasteField& field : AFields) {
                SCOPED_TRACE(field.Name);
                p.Select(field.Selected);
                p.ChooseTab(field.Tab);
                if (*field.Click) {
                    ASSERT_TRUE(p.ClickOn(QString::fromLatin1(field.Click))) << p.App.Output().toStdString();
                }
                p.Keys(p.Main, QString::fromLatin1(field.Keys));
                TXWindow window = p.Main;
                if (*field.Dialog) {
                    window = p.App.WaitForWindowNamed(QString::fromUtf8(field.Dialog));
                    ASSERT_NE(window, 0u) << p.App.Output().toStdString();
                    p.App.WaitUntilIdle();
                }
                p.Keys(window, QString::fromLatin1(field.Focus));
                TTypedBox before;
                ASSERT_TRUE(WaitUntil([&] {
                    before = ReadTypedBox(p.App);
                    return before.Found && before.Box.endsWith(QLatin1String(field.Box));
                })) << before.Box.toStdString()
                    << p.App.Output().toStdString();
                p.Keys(window, QString::fromLatin1(field.ToEnd));
                before = ReadTypedBox(p.App);

                p.Keys(window, "ctrl+v");
                ASSERT_TRUE(p.Alive()) << p.App.CrashStack().toStdString() << p.App.Output().toStdString();
                const TTypedBox after = ReadTypedBox(p.App);
                EXPECT_EQ(after.Box, before.Box);
                // The remark memo opens with its whole (empty) remark selected.
                const QString kept = *field.ToEnd ? before.Text : QString();
                if (!clipboard.HasText || field.MaxLength < 0 ||
                    (field.RefusesPastItsLength && kept.size() + clip.size() > field.MaxLength)) {
                    EXPECT_EQ(after.Text, before.Text);
                } else if (field.MaxLength == 0 && clip.size() < 200) {
                    EXPECT_EQ(after.Text, kept + clip);
                } else {
                    // A long sheet is cut at the box's limit; its line breaks are the box's.
                    const QString squeezed = Squeezed(after.Text);
                    EXPECT_TRUE(squeezed.startsWith(Squeezed(kept)));
                    EXPECT_TRUE(Squeezed(kept + clip).startsWith(squeezed)) << after.Text.left(300).toStdString();
                    EXPECT_GT(after.Text.size(), kept.size());
                    if (field.MaxLength > 0) {
                        EXPECT_LE(after.Text.size(), field.MaxLength);
                    }
                }
                p.Keys(window, QString::fromLatin1(field.Close));
                p.ChooseTab(0);
                if (*field.Dialog) {
                    EXPECT_TRUE(WaitUntil([&] { return !p.App.VisibleWindows().contains(window); }));
                }
                ASSERT_TRUE(p.Alive()) << p.App.CrashStack().toStdString() << p.App.Output().toStdString();
            }
        }
    }

    TEST(ProgramPasteFields, CtrlVInEveryTextBoxKeepsTheProgramAndPastesOnlyText)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed (scripts/install-deps.sh installs it)";
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        TPasteSession p(session);
        ASSERT_NE(p.Main, 0u) << p.App.Output().toStdString();
        p.MakeInteraction();
        ASSERT_NE(p.App.Ask("within Spn_delay"), "none") << "the button's interaction is shown in its editor";
        PasteIntoEveryField(session, p, PasteFields());
        p.App.Kill();
    }

    // The feedback form that an error opens while a web service is set (its user signed in
    // against the reference service).
    TEST(ProgramPasteFields, CtrlVInTheFeedbackFormKeepsTheProgramAndPastesOnlyText)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed (scripts/install-deps.sh installs it)";
        TRefService service;
        ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
        service.SeedUser(KServiceEmail, KServicePassword);
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        ASSERT_TRUE(session.UseWebService(service.BaseURL()));
        TPasteSession p(session, true);
        ASSERT_NE(p.Main, 0u) << "signed in: " << p.App.Output().toStdString();
        PasteIntoEveryField(session, p, FeedbackFields());
        p.App.Kill();
    }

} // namespace
} // namespace vantplex::test
