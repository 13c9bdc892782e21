// The main window's input hub and search box, driven through the window as the system
// delivers input: keys reach the hub once per stroke (shortcuts included) and a consumed
// one goes nowhere, a press reaches the widgets before the hub, a handled wheel keeps the
// page still, dialogs stay out; "/" focuses the search box, whose results create kinds.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "controls/RootUIManger.h"
#include "controls/combo/QuickComboEdit.h"
#include "editor/undo/UndoManager.h"
#include "foundation/forms/UXSpeedButton.h"

namespace vantplex::test {
namespace {

    // A handler object of the hub: it counts what it sees and may consume keys or wheels.
    class THubWatcher : public QObject {
    public:
        // The stroke is recorded before it is consumed, so a swallowed key still counts as seen.
        // AKey is a reference, and setting it to 0 tells the hub that the key is used up. Ctrl+S
        // is recorded as "Ctrl+83" and a plain B as "66"; modifiers other than Ctrl leave no trace
        // in the text.
        void KeyDown(QObject*, int& AKey, QChar&, Qt::KeyboardModifiers AShift)
        {
            Keys << QStringLiteral("%1%2").arg(AShift & Qt::ControlModifier ? "Ctrl+" : "").arg(AKey);
            if (AKey == ConsumeKey)
                AKey = 0;
        }
        void MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float)
        {
            ++Presses;
            if (OnPress)
                OnPress();
        }
        // The flag is written on every call, so a false HandleWheel also overwrites whatever value
        // came in.
        void Wheel(QObject*, Qt::KeyboardModifiers, int, bool& AHandled)
        {
            ++Wheels;
            AHandled = HandleWheel;
        }
        QStringList Keys;
        // The value -1 stands for consuming nothing. 0 would not do, because a stroke can arrive
        // with key code 0 and would then match.
        int ConsumeKey = -1;
        int Presses = 0;
        int Wheels = 0;
        bool HandleWheel = false;
        // Runs inside the hub's call, which lets a test look at a widget at the very moment the
        // hub hears of the press.
        std::function<void()> OnPress;
    };

    // Types the characters of AText into a window as the system delivers them.
    void TypeIntoWindow(QWindow* AWindow, const QString& AText)
    {
        // toLatin1() gives 0 for a character outside Latin-1, so this serves plain ASCII text.
        // Chinese text has to come through an input method event instead.
        for (const QChar c : AText)
            QTest::keyClick(AWindow, c.toLatin1());
    }

    class MainWindowSearchTest : public MainWindowTest {
    protected:
        // The tests send keys to the window and not to a widget, and Qt passes them on to the
        // focus widget, which needs an active window. The wait is checked with EXPECT because a
        // fatal assertion cannot be used in a function that returns a value.
        TFrm_Main* StartActive(const QString& APath)
        {
            TFrm_Main* form = Start(APath);
            QApplication::setActiveWindow(form);
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            return form;
        }
        // Valid once a test has started the window: a widget has no window handle before its
        // native window exists.
        QWindow* Window() const { return Form->windowHandle(); }
    };

    // The same Ctrl+S is sent twice, first consumed and then let through. The project file's bytes
    // tell whether the save command ran.
    TEST_F(MainWindowSearchTest, KeysReachTheHubOncePerStrokeAndAConsumedCtrlSSavesNothing)
    {
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = StartActive(path);
        THubWatcher watcher;
        GetRootUIManger()->HookKeyDown(&watcher, &THubWatcher::KeyDown);
        form->ScrollArea()->setFocus();
        PointAt(QPointF(300, 200));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        // Read while the new component is still unsaved, so a save that does run has to change
        // these bytes.
        const QByteArray saved = ReadFileBytes(path);

        watcher.ConsumeKey = Qt::Key_S;
        QTest::keyClick(Window(), Qt::Key_S, Qt::ControlModifier);
        // Qt offers a possible shortcut to the focus widget before it sends the key press, so one
        // stroke can pass through the window as more than one event. The exact counts, 1 here and
        // 2 after the next stroke, catch a hub that reports both.
        EXPECT_EQ(watcher.Keys.count(QStringLiteral("Ctrl+%1").arg(int(Qt::Key_S))), 1);
        EXPECT_EQ(ReadFileBytes(path), saved);

        watcher.ConsumeKey = -1;
        QTest::keyClick(Window(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(watcher.Keys.count(QStringLiteral("Ctrl+%1").arg(int(Qt::Key_S))), 2);
        EXPECT_NE(ReadFileBytes(path), saved);

        // A consumed letter creates nothing; a letter not consumed reaches the hub once.
        watcher.ConsumeKey = Qt::Key_B;
        QTest::keyClick(Window(), Qt::Key_B);
        EXPECT_EQ(PageComponents().size(), 1);
        // Emptied so that the comparison below covers the whole list: one plain Q and nothing
        // else.
        watcher.Keys.clear();
        watcher.ConsumeKey = -1;
        QTest::keyClick(Window(), Qt::Key_Q);
        EXPECT_EQ(watcher.Keys, QStringList({QString::number(int(Qt::Key_Q))}));
    }

    TEST_F(MainWindowSearchTest, APressReachesTheTopBarButtonBeforeTheHub)
    {
        TFrm_Main* form = StartActive(MakeProject(QStringLiteral("p")));
        auto* button = form->findChild<TUXSpeedButton*>(QStringLiteral("Btn_ProjectNew"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        THubWatcher watcher;
        bool downFirst = false;
        // The button's state is captured during the hub's call. If the hub were told first, the
        // button would not be down yet and downFirst would stay false.
        watcher.OnPress = [&] { downFirst = button->isDown(); };
        GetRootUIManger()->HookMouseDown(&watcher, &THubWatcher::MouseDown);
        // The press goes to the window, so the button's centre has to be given in the form's
        // coordinates.
        const QPoint at = button->mapTo(form, button->rect().center());
        QTest::mousePress(Window(), Qt::LeftButton, {}, at);
        EXPECT_EQ(watcher.Presses, 1);
        EXPECT_TRUE(downFirst);
        // Let go away from the button: no click.
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, at + QPoint(0, 300));
        EXPECT_FALSE(button->isDown());
    }

    TEST_F(MainWindowSearchTest, AHandledWheelKeepsThePageStill)
    {
        TFrm_Main* form = StartActive(MakeProject(QStringLiteral("p")));
        emit form->ZoomBox()->activated(11); // 200 %: the page scrolls
        TVantPageWorkScrollArea* area = form->ScrollArea();
        // Without something to scroll the page would stand still in any case, and the first half
        // of the test would prove nothing.
        ASSERT_TRUE(area->HasVertScroll());
        THubWatcher watcher;
        watcher.HandleWheel = true;
        GetRootUIManger()->HookMouseWheel(&watcher, &THubWatcher::Wheel);
        const QPointF at = area->viewport()->mapTo(form, area->viewport()->rect().center());
        const auto wheel = [&] {
            // An angle delta of -120 is one notch downwards. The event is built anew for each
            // call, so the accepted state of the first wheel cannot leak into the second.
            QWheelEvent event(at, form->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(Window(), &event);
        };
        const QPointF before = area->PosValue();
        wheel();
        EXPECT_EQ(watcher.Wheels, 1);
        EXPECT_EQ(area->PosValue(), before);
        // The same wheel at the same place, with just the flag changed: now the page has to move
        // down, which shows that the flag held it before.
        watcher.HandleWheel = false;
        wheel();
        EXPECT_EQ(watcher.Wheels, 2);
        EXPECT_GT(area->PosValue().y(), before.y());
    }

    TEST_F(MainWindowSearchTest, KeysTypedInADialogReachNoHandler)
    {
        StartActive(MakeProject(QStringLiteral("p")));
        THubWatcher watcher;
        GetRootUIManger()->HookKeyDown(&watcher, &THubWatcher::KeyDown);
        Responder.reset(); // the real box
        // Set up before InputText, which does not return until the box is closed. The typing
        // therefore has to happen from inside the modal loop, and Return then confirms the text.
        TOnModal typing([](QWidget* AModal) {
            TypeIntoWindow(AModal->windowHandle(), QStringLiteral("secret"));
            QTest::keyClick(AModal->windowHandle(), Qt::Key_Return);
        });
        const QString typed = TAlert::InputText(false, QStringLiteral("请输入"));
        EXPECT_TRUE(typing.Done());
        EXPECT_EQ(typed, QStringLiteral("secret"));
        EXPECT_TRUE(watcher.Keys.isEmpty()) << watcher.Keys.join(' ').toStdString();
    }

    TEST_F(MainWindowSearchTest, SlashFocusesTheSearchBoxWhoseResultCreatesTheKindInOneStep)
    {
        // With two copies per creation, a single choice has to make two components and still leave
        // one undo record.
        GetAppOption().SetCreateNewComCopies(2);
        TFrm_Main* form = StartActive(MakeProject(QStringLiteral("p")));
        TQuickComboEdit* box = form->SearchBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->placeholderText(), QStringLiteral("搜索组件"));
        EXPECT_EQ(box->ItemWidth(), 300);
        EXPECT_EQ(box->ItemHeight(), 30);
        QList<TUndoRecord> records;
        // Collects the undo records while the test runs, so that the number of steps can be told
        // apart from the number of components.
        form->PageWorker()->OnUndoRecord = [&](const TUndoRecord& ARecord) { records.append(ARecord); };

        form->ScrollArea()->setFocus();
        QTest::keyClick(Window(), '/');
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(box->text().isEmpty()); // the slash is not typed in
        TypeIntoWindow(Window(), QStringLiteral("btn"));
        EXPECT_EQ(box->text(), QStringLiteral("btn"));
        ASSERT_GT(box->Count(), 0);
        // The letters "btn" are not a run of characters in the shown name or in the key "Button",
        // so the match does not rest on a plain substring of either.
        EXPECT_EQ(box->Items().first(), QStringLiteral("按钮"));
        EXPECT_EQ(box->MatchEntries().front().Key, QStringLiteral("Button"));
        EXPECT_TRUE(box->Popup()->isVisible());
        EXPECT_TRUE(PageComponents().isEmpty()); // letters typed in the box create nothing

        // Chinese text committed through an input method finds it too.
        box->clear();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("按钮"));
        QApplication::sendEvent(box, &commit);
        ASSERT_GT(box->Count(), 0);
        EXPECT_EQ(box->Items().first(), QStringLiteral("按钮"));

        QTest::keyClick(Window(), Qt::Key_Return);
        const QList<TVantComponent*> created = PageComponents();
        ASSERT_EQ(created.size(), 2);
        EXPECT_EQ(created[0]->Position(), QPointF(24, 24));
        // The second copy lies 6 to the right of and 6 below the first: 24 + 6 = 30 on both axes.
        EXPECT_EQ(created[1]->Position(), QPointF(30, 30));
        // One record with two entries means that a single undo step covers both copies.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().Kind, UrAdd);
        EXPECT_EQ(records.first().Entries.size(), 2);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(box->DroppedDown());

        // Leaving the box shows the prompt again.
        form->ScrollArea()->setFocus();
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->placeholderText(), QStringLiteral("搜索组件"));
    }

    TEST_F(MainWindowSearchTest, AStrokeWithoutAKeyCodeStillReachesTheBox)
    {
        // A character the keyboard map does not hold arrives with key code 0 (its release
        // does, when the map changed meanwhile): it is no consumed stroke.
        TFrm_Main* form = StartActive(MakeProject(QStringLiteral("p")));
        THubWatcher watcher;
        GetRootUIManger()->HookKeyDown(&watcher, &THubWatcher::KeyDown);
        TQuickComboEdit* box = form->SearchBox();
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        // Key code 0 is also the mark a handler leaves on a consumed key. The stroke has to reach
        // the box all the same, so a code that was 0 from the beginning must be told apart from
        // one set to 0 on the way.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("按"));
        QApplication::sendEvent(Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString());
        QApplication::sendEvent(Window(), &release);
        EXPECT_EQ(box->text(), QStringLiteral("按"));
        ASSERT_GT(box->Count(), 0);
        EXPECT_EQ(box->Items().first(), QStringLiteral("按钮"));
        // One entry, "0", for the press; the release adds none.
        EXPECT_EQ(watcher.Keys, QStringList({QStringLiteral("0")}));
    }

    TEST_F(MainWindowSearchTest, AKindNoClassMakesYetCreatesNothingAndWithoutAPageTheSlashIsNotTaken)
    {
        TFrm_Main* form = StartActive(MakeProject(QStringLiteral("p")));
        ASSERT_NE(ComFactory(), nullptr);
        // A kind of the catalogue without its class; once every kind has one, an id of none.
        QString unknown = QStringLiteral("NoSuchKind");
        // Takes the first model whose type the factory cannot make. If there is none, the made-up
        // id stays, and the assertion below holds the test to its premise in both cases.
        for (const auto& model : ComModelManager()->AllModels)
            if (!ComFactory()->HasKind(model->TypeID)) {
                unknown = model->TypeID;
                break;
            }
        ASSERT_FALSE(ComFactory()->HasKind(unknown));
        TQuickComboEdit* box = form->SearchBox();
        // The box's callback is called directly, as if a result had been chosen. The later call
        // with "Label" creates a component, which shows that the two empty outcomes do not come
        // from a dead callback.
        box->OnQuickSelected(unknown, QString());
        EXPECT_TRUE(PageComponents().isEmpty());
        box->OnQuickSelected(QString(), QString());
        EXPECT_TRUE(PageComponents().isEmpty());
        box->OnQuickSelected(QStringLiteral("Label"), QString());
        EXPECT_EQ(PageComponents().size(), 1);

        ASSERT_TRUE(form->CloseProjectQuery(false));
        // Focus is put on the form after the project is closed, so the box could gain it just
        // through the slash.
        form->setFocus();
        QTest::keyClick(Window(), '/');
        EXPECT_FALSE(box->hasFocus());
    }

} // namespace
} // namespace vantplex::test
