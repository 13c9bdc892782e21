// The main window driven headless: opening a project from the command line, the status
// line, saving, creating components with letter keys, the close question, bad arguments,
// the restore prompt after an abnormal end and the start page's recent list.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "MainWindowFixture.h"
#include "app/instance/UncleanExit.h"
#include "controls/edits/NumberEdits.h"
#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "project/ArchiveTestSupport.h"
#include "editor/interactions/InteractivePanel.h"
#include "project/backups/BackupManager.h"
#include "project/dialogs/FormBackupDialogs.h"
#include "project/tree/VantTreeView.h"

namespace vantplex::test {
namespace {

    // The project path goes in as the window's start argument and there is no further input, so
    // what is checked here is the state that opening alone leaves behind.
    TEST_F(MainWindowTest, CommandLineProjectOpensWithCaptionStatusLineTreeAndFill)
    {
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(path);
        ASSERT_NE(form->ProjectManager(), nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("p"));
        // The status line joins the project's name, the open page's title and the page's size. The
        // 1200 x 800 has to agree with the page MakeProject builds by default.
        EXPECT_EQ(form->StatusLabel()->text(), QStringLiteral("p - 首页 [ 1200 x 800 ]"));
        IProjectDisplay* tree = form->ProjectManager()->Display();
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->GetCurrentOpenPage(), nullptr);
        EXPECT_EQ(tree->GetCurrentOpenPage()->GetTitle(), QStringLiteral("首页"));
        // The objects are compared by pointer: the tree and the work area must hold the very same
        // page, not two pages with equal titles.
        EXPECT_EQ(form->PageWorker()->CurrentPage(), tree->GetCurrentOpenPage());
        EXPECT_TRUE(form->RightPanel()->isAncestorOf(tree->GetControl()));
        // The open page's row is bold.
        auto* rows = form->RightPanel()->findChild<TVantTreeView*>();
        ASSERT_NE(rows, nullptr);
        ASSERT_NE(rows->OpenItem(), nullptr);
        // The bold row is tied to its page through DataSource, again by pointer, so a bold row
        // that belongs to another page would fail here.
        EXPECT_EQ(rows->OpenItem()->DataSource(), tree->GetCurrentOpenPage());
        EXPECT_TRUE(rows->OpenItem()->IsBoldStatus());
        EXPECT_EQ(form->ScrollArea()->backgroundBrush().color().rgba(), KWorkAreaFillColor);
        // The open project is remembered by its canonical path. Comparing with the plain path
        // would fail wherever the temporary folder is reached through a symbolic link. The same
        // option is what brings up the prompt after an abnormal end.
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QFileInfo(path).canonicalFilePath());
        EXPECT_TRUE(Log.Requests.isEmpty());
        // Both a frame that was not created and one that is hidden pass; what matters is that no
        // start page covers the project.
        EXPECT_FALSE(form->StartupFrame() && form->StartupFrame()->isVisible());
    }

    // Follows one button from the key press into the saved archive: the pointer decides its
    // position, the page's ID decides which archive entry holds it, and the XML must give back the
    // same numbers.
    TEST_F(MainWindowTest, LetterKeyCreatesTheKindAtThePointerAndCtrlSWritesItOnce)
    {
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(path);
        // The ID is read first because the page's archive entry is named after it: "RUV/", the ID,
        // then ".vbx".
        const QString pageID = form->ProjectManager()->Display()->GetCurrentOpenPage()->GetID();
        // The pointer has to be placed before the letter is typed, since the new component takes
        // its position from it.
        PointAt(QPointF(300, 200));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        EXPECT_EQ(PageComponents().first()->Position(), QPointF(300, 200));

        Type(Qt::Key_S, Qt::ControlModifier);
        const QByteArray page = ArchiveEntry(path, QStringLiteral("RUV/") + pageID + QStringLiteral(".vbx"));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_FALSE(ArchiveEntry(path, QStringLiteral("Main.vxk")).isEmpty());
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(page.constData(), size_t(page.size())));
        // The query finds button controls at any depth of the page's XML, so a count of one also
        // shows that the button was not written twice.
        const pugi::xpath_node_set buttons = document.select_nodes("//control[@controlTypeID='Button']");
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(QString::fromUtf8(buttons.first().node().attribute("x").value()), QStringLiteral("300"));
        EXPECT_EQ(QString::fromUtf8(buttons.first().node().attribute("y").value()), QStringLiteral("200"));

        // Nothing changed since: a second Ctrl+S writes nothing.
        const QByteArray saved = ReadFileBytes(path);
        // Equal bytes alone would not prove that nothing was written, because saving the same
        // content again could give the same file. The modification time is compared as well.
        const QDateTime modified = QFileInfo(path).lastModified();
        Type(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(ReadFileBytes(path), saved);
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    }

    // Goes from the copies edit to the work area and back to keys that must do nothing. The
    // component count is the common measure: 0 while typing in the edit, 3 after one creation,
    // still 3 at the end.
    TEST_F(MainWindowTest, CopiesAreSixApartInOneAddStepAndLettersInAnEditCreateNothing)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QList<TUndoRecord> records;
        // Each undo step arrives here as one record, so the size of the list counts steps and the
        // entries of a record count the components in that step.
        form->PageWorker()->OnUndoRecord = [&](const TUndoRecord& ARecord) { records.append(ARecord); };

        // The copies edit: "3".
        form->CopiesEdit()->setFocus();
        // Selecting the old number makes the typed 3 replace it; otherwise the digit would be
        // added to what the edit already shows.
        form->CopiesEdit()->selectAll();
        QTest::keyClick(form->CopiesEdit(), Qt::Key_3);
        QTest::keyClick(form->CopiesEdit(), Qt::Key_Return);
        EXPECT_EQ(GetAppOption().GetCreateNewComCopies(), 3);
        // "b" typed in the edit is refused there and creates nothing.
        QTest::keyClick(form->CopiesEdit(), Qt::Key_B);
        EXPECT_TRUE(PageComponents().isEmpty());

        // The focus leaves the copies edit before letters are tried as creation keys, as the edit
        // has just been shown to keep them to itself.
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 120));
        Type(Qt::Key_B, Qt::ShiftModifier); // "B" creates a button too
        const QList<TVantComponent*> created = PageComponents();
        ASSERT_EQ(created.size(), 3);
        // Each copy lies 6 further right and 6 further down than the one before: (100, 120), (106,
        // 126) and (112, 132).
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(created[i]->Position(), QPointF(100 + 6 * i, 120 + 6 * i)) << i;
        // Three components but one record: the copies form a single step, so one undo covers them
        // all together.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().Kind, UrAdd);
        EXPECT_EQ(records.first().Entries.size(), 3);
        // The last copy is the selection.
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), created.last());

        // A character that names no kind, or the pointer outside the work area, creates nothing.
        Type(Qt::Key_Q);
        // The move is built by hand and sent straight to the left panel. sendEvent delivers it
        // before returning, so the pointer has left the work area by the time the next letter is
        // typed.
        QMouseEvent away(QEvent::MouseMove, QPointF(5, 5), form->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(form->LeftPanel(), &away);
        Type(Qt::Key_A);
        EXPECT_EQ(PageComponents().size(), 3);
    }

    // Plain S creates a shape, while Ctrl+S saves in the other tests; the modifier alone separates
    // the two. The second half asks the manager directly for a kind that does not exist.
    TEST_F(MainWindowTest, LettersSAndXCreateShapesAndLinesAndKindsWithoutTheirClassNothing)
    {
        // "s" makes a shape and "x" a straight line, each one undo step.
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QList<TUndoRecord> records;
        form->PageWorker()->OnUndoRecord = [&](const TUndoRecord& ARecord) { records.append(ARecord); };
        PointAt(QPointF(200, 150));
        Type(Qt::Key_S);
        // Shift is held here on purpose: the upper case letter must create the same kind as the
        // lower case one.
        Type(Qt::Key_X, Qt::ShiftModifier);
        // The components are expected in the order they were made, so index 0 is the shape and
        // index 1 the line.
        const QList<TVantComponent*> made = PageComponents();
        ASSERT_EQ(made.size(), 2);
        EXPECT_EQ(made[0]->TypeID(), QStringLiteral("Shape"));
        EXPECT_EQ(made[1]->TypeID(), QStringLiteral("Line"));
        // A null result of the cast ends the test at the assertion, before the interface is
        // called, should the line's class stop implementing ICurvedLineCom.
        auto* line = dynamic_cast<ICurvedLineCom*>(made[1]);
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->IsCurved()); // a new line is straight
        ASSERT_EQ(records.size(), 2);
        EXPECT_EQ(records[0].Kind, UrAdd);
        EXPECT_EQ(records[1].Kind, UrAdd);

        // A kind id without a class (every kind of the catalogue has one now) is made by no
        // creation.
        records.clear();
        const QString noKind = QStringLiteral("NoSuchKind");
        // A guard for the checks below: if a kind of this name were ever registered, the null
        // results would no longer be the right expectation.
        ASSERT_FALSE(ComFactory()->HasKind(noKind));
        // Both ways of creating, as copies and at a point, must return null for the unknown kind
        // and leave neither a component nor an undo record behind.
        EXPECT_EQ(form->MainManager()->CreateComponentCopies(noKind, true, 0, 0, false, nullptr), nullptr);
        EXPECT_EQ(form->MainManager()->CreateComponentAt(noKind, QPointF(10, 10), true), nullptr);
        EXPECT_EQ(PageComponents().size(), 2);
        EXPECT_TRUE(records.isEmpty());
    }

    // Answers the question once with No and once with Yes. Both close the project; the difference
    // lies in the file alone, which must stay as it was after No and change after Yes.
    TEST_F(MainWindowTest, CtrlWAfterAChangeAsksToSave)
    {
        struct TCase {
            int Answer;
            bool Written;
        };
        // Each answer gets a project file and a window of its own, so the second round does not
        // depend on what the first did to its file.
        for (const TCase& c : {TCase{mrNo, false}, TCase{mrYes, true}}) {
            SCOPED_TRACE(c.Answer);
            const QString path = MakeProject(c.Written ? QStringLiteral("yes") : QStringLiteral("no"));
            const QByteArray before = ReadFileBytes(path);
            TFrm_Main* form = Start(path);
            PointAt(QPointF(50, 50));
            Type(Qt::Key_B);
            // The log is emptied after the change is made, so the count below covers the alerts of
            // Ctrl+W and nothing from opening. The answer is set before the key because the
            // question comes up while the key is being handled.
            Log.Requests.clear();
            Log.Answer = c.Answer;
            Type(Qt::Key_W, Qt::ControlModifier);
            const QList<TAlertRequest> asked = AlertsWithText(QStringLiteral("是否需要保存该项目？"));
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked.first().Title, QStringLiteral("保存"));
            EXPECT_EQ(asked.first().Operation, TAlertOperation::YesNoCanel);
            // With either answer the window is back in its state without a project: no manager,
            // the program's name as caption and no remembered file.
            EXPECT_EQ(form->ProjectManager(), nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantplex"));
            EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QString());
            // Compares "the file changed" with the expected flag, so one line covers both
            // directions: equal bytes after No, different bytes after Yes.
            EXPECT_EQ(ReadFileBytes(path) != before, c.Written);
            // The window goes before the next round starts its own, and the answer returns to mrOk
            // so that the next start does not run with this round's answer.
            Form.reset();
            Log.Answer = mrOk;
        }
    }

    // Cancel (the button, the title bar's close button and Escape all answer it) keeps the
    // project open with its change on every road that closes it; Ctrl+S then saves it.
    TEST_F(MainWindowTest, CancellingTheSaveQuestionKeepsTheProjectOpenOnEveryRoad)
    {
        const QString path = MakeProject(QStringLiteral("kept"));
        // A real project is needed for the two roads that open a file. One that cannot be read is
        // refused before any save question is asked, and those roads would then test nothing.
        const QString other = MakeProject(QStringLiteral("other"));
        const QByteArray before = ReadFileBytes(path);
        TFrm_Main* form = Start(path);
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        TVantProjectParams params;
        params.Create(MtDesktop, QSizeF(800, 600));
        // The roads run one after another on the same window with the same single change. Each
        // therefore starts from what the previous cancel left, and a road that lost the change or
        // the project would also break those after it.
        const QList<std::pair<const char*, std::function<void()>>> roads = {
            {"Ctrl+W", [&] { Type(Qt::Key_W, Qt::ControlModifier); }},
            {"close", [&] { form->Action(QStringLiteral("Act_ProjectClose"))->trigger(); }},
            {"open", [&] { form->OpenProjectFromFile(other, true); }},
            {"handed over", [&] { form->OpenProjectFromFile(other, false); }},
            {"new", [&] { form->DoCreateNewProject(params, true); }},
            {"exit", [&] { form->Action(QStringLiteral("Act_Exit"))->trigger(); }},
            {"window close", [&] { EXPECT_FALSE(form->close()); }},
        };
        for (const auto& [name, road] : roads) {
            SCOPED_TRACE(name);
            Log.Requests.clear();
            Log.Answer = mrCancel;
            road();
            const QList<TAlertRequest> asked = AlertsWithText(QStringLiteral("是否需要保存该项目？"));
            // Exactly one question: a road that passes through several closing steps must not ask
            // again at each of them.
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked.first().Operation, TAlertOperation::YesNoCanel);
            ASSERT_NE(form->ProjectManager(), nullptr);
            // Both paths are made canonical first, so a different spelling of the same file does
            // not count as a different project. For the two opening roads this also shows that the
            // other project did not take over.
            EXPECT_EQ(QFileInfo(form->ProjectManager()->FileName).canonicalFilePath(),
                      QFileInfo(path).canonicalFilePath());
            // CanSave stands for the unsaved change. It has to survive each cancelled road and
            // turns false after the Ctrl+S at the end.
            EXPECT_TRUE(form->ProjectManager()->CanSave());
            EXPECT_EQ(PageComponents().size(), 1);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(ReadFileBytes(path), before);
        }
        Log.Answer = mrOk;
        // The real save at the end proves that the project was still usable after all those
        // cancels and not merely still displayed.
        Type(Qt::Key_S, Qt::ControlModifier);
        EXPECT_NE(ReadFileBytes(path), before);
        EXPECT_FALSE(form->ProjectManager()->CanSave());
    }

    // Each bad path is given to a fresh window, which must end on the start page with New enabled.
    // Two cases stay silent, a path that does not exist and a folder; the three files with wrong
    // content or extension each bring a message.
    TEST_F(MainWindowTest, BadArgumentsLeaveAUsableWindow)
    {
        const QString folder = Dir.filePath(QStringLiteral("folder"));
        QDir().mkpath(folder);
        const QString text = Dir.filePath(QStringLiteral("x.txt"));
        WriteFileBytes(text, "hello");
        const QString empty = Dir.filePath(QStringLiteral("z.vx"));
        WriteFileBytes(empty, QByteArray());
        const QString notZip = Dir.filePath(QStringLiteral("y.vx"));
        WriteFileBytes(notZip, "this is not an archive");
        struct TCase {
            QString Path;
            QString Message; // empty: nothing is shown
        };
        const QList<TCase> cases = {
            {Dir.filePath(QStringLiteral("missing.vx")), QString()},
            {folder, QString()},
            {text, QStringLiteral("请选择正确的Vantplex项目文件\r\n\r\n文件后缀名：vx")},
            {empty, QStringLiteral("无法打开“z.vx”：文件是空的。")},
            {notZip, QStringLiteral("无法打开“y.vx”：它不是Vantplex项目文件（无法作为项目压缩包读取）。")},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Path.toStdString());
            Log.Requests.clear();
            TFrm_Main* form = Start(c.Path);
            if (c.Message.isEmpty()) {
                EXPECT_TRUE(Log.Requests.isEmpty());
            } else {
                ASSERT_FALSE(Log.Requests.isEmpty());
                // The first alert must contain the expected sentence; text around it is allowed,
                // and the failure output prints the whole message.
                EXPECT_TRUE(Log.Requests.first().Text.contains(c.Message)) << Log.Requests.first().Text.toStdString();
            }
            EXPECT_EQ(form->ProjectManager(), nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantplex"));
            // The pointer is asserted before it is used, so a window without its start page fails
            // this test instead of crashing the whole run.
            ASSERT_NE(form->StartupFrame(), nullptr);
            EXPECT_TRUE(form->StartupFrame()->isVisible());
            EXPECT_TRUE(form->Action(QStringLiteral("Act_ProjectNew"))->isEnabled());
            Form.reset();
        }
    }

    // A file that is no project is found out before anything closes: the open project stays
    // as it is, changed, with its undo history; the message names the file and offers the
    // history backups only for a project that has one.
    TEST_F(MainWindowTest, AFileThatIsNoProjectLeavesTheOpenProjectAlone)
    {
        // This project gets an unsaved button further down and stays open throughout, while the
        // other files are offered to the same window in turn.
        const QString path = MakeProject(QStringLiteral("open"));
        // A name with a dot: backups are named after the part before it.
        const QString backedUp = MakeProject(QStringLiteral("backed.v2"));
        {
            // A backup of "backed", then its file is damaged.
            TFrm_Main* form = Start(backedUp);
            ASSERT_NE(form->ProjectManager()->BackupManager, nullptr);
            // A backup can be forced only through an open project's manager, hence the window in
            // this block. It is closed again before the file is overwritten.
            ASSERT_NE(form->ProjectManager()->BackupManager->ForceBackup(bmNormal), nullptr);
            Form.reset();
        }
        // The first four bytes are those of a ZIP entry, so the file looks like an archive at its
        // start but cannot be read as one. The space after \x04 must stay: a hex escape takes in
        // every hex digit that follows, and "da" would become part of it.
        WriteFileBytes(backedUp, "PK\x03\x04 damaged");
        const QString fake = Dir.filePath(QStringLiteral("fake.vx"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The format is named explicitly because QImage::save otherwise takes it from the file's
        // suffix, and ".vx" is no image format.
        ASSERT_TRUE(picture.save(fake, "PNG"));
        const QString empty = Dir.filePath(QStringLiteral("empty.vx"));
        WriteFileBytes(empty, QByteArray());
        const QString noIndex = Dir.filePath(QStringLiteral("noindex.vx"));
        {
            QByteArray bytes;
            // Builds a readable archive in memory that has no "Main.vxk". The calls have to keep
            // this order, and the bytes go to disk only after AfterSave has finished the archive.
            TVantDocumentDesktopStrategy zip;
            zip.BeforeSave(bytes, omReadWrite);
            zip.AddResource(QStringLiteral("other.xml"), "<a/>");
            zip.AfterSave();
            WriteFileBytes(noIndex, bytes);
        }
        // Archives whose "Main.vxk" is well-formed XML but no project's index.
        const QString library = Dir.filePath(QStringLiteral("library.vx"));
        // Here the index has the wrong root element, "library" instead of "project", which must be
        // reported as the index of another kind of file.
        WriteFileBytes(library,
                       MakeArchive({{QStringLiteral("Main.vxk"), "<library><items/></library>"},
                                    {QStringLiteral("RUV/A.vbx"), "<vantup/>"}}));
        const QString bare = Dir.filePath(QStringLiteral("bare.vx"));
        // The root is right this time, but the index holds nothing except empty params, so the
        // refusal must name the absent picture list.
        WriteFileBytes(bare, MakeArchive({{QStringLiteral("Main.vxk"), "<project name=\"bare\"><params/></project>"}}));
        const QString backups = QStringLiteral("你可以在历史备份中恢复到以前的一个版本。");

        TFrm_Main* form = Start(path);
        // The button makes the open project a changed one. Without it there would be nothing to
        // ask about, and the check that no save question comes before the error would prove
        // nothing.
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        const QByteArray before = ReadFileBytes(path);
        struct TCase {
            QString File;
            QString Reason;
            bool OffersBackups;
        };
        const QList<TCase> cases = {
            {fake, QStringLiteral("它不是Vantplex项目文件（无法作为项目压缩包读取）"), false},
            {empty, QStringLiteral("文件是空的"), false},
            {noIndex, QStringLiteral("它不是Vantplex项目文件（缺少项目索引）"), false},
            {backedUp, QStringLiteral("它不是Vantplex项目文件（无法作为项目压缩包读取）"), true},
            {library, QStringLiteral("它不是Vantplex项目文件（其中的索引属于另一种文件）"), false},
            {bare, QStringLiteral("它不是Vantplex项目文件（项目索引中没有图片列表）"), false},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.File.toStdString());
            Log.Requests.clear();
            form->OpenProjectFromFile(c.File, true);
            ASSERT_EQ(Log.Requests.size(), 1) << "no save question before the error";
            const QString text = Log.Requests.first().Text;
            // The message has to begin with the file's name and the reason for that case. What
            // follows is left open here, as the sentence about backups is checked by itself.
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("无法打开“%1”：%2。").arg(QFileInfo(c.File).fileName(), c.Reason)))
                << text.toStdString();
            // Works both ways: the offer must appear for the file backed up above and must be
            // absent for the others.
            EXPECT_EQ(text.contains(backups), c.OffersBackups) << text.toStdString();
            ASSERT_NE(form->ProjectManager(), nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("open"));
            EXPECT_TRUE(form->ProjectManager()->CanSave());
            EXPECT_EQ(PageComponents().size(), 1);
        }
        // The undo history is the one from before.
        Type(Qt::Key_Z, Qt::ControlModifier);
        // Undo takes away the button made before the six refusals, so the history still belongs to
        // this project and was not emptied or replaced on the way.
        EXPECT_EQ(PageComponents().size(), 0);
        EXPECT_EQ(ReadFileBytes(path), before);
    }

    TEST_F(MainWindowTest, AProjectLeftOpenByTheLastRunIsReportedOnce)
    {
        // The test does not create this file. The remembered name alone has to bring up the
        // prompt.
        const QString restore = UncleanExitPromptText(QStringLiteral("/somewhere/old.vx"));
        const QString path = MakeProject(QStringLiteral("p"));
        // Without a path: prompted, the marker cleared.
        GetAppOption().SetOpenProjectFilename(QStringLiteral("/somewhere/old.vx"));
        Start();
        EXPECT_EQ(AlertsWithText(restore).size(), 1);
        EXPECT_EQ(AlertsWithText(restore).first().Operation, TAlertOperation::PromptAgain);
        // An emptied marker is what keeps the following start from reporting the same project
        // again.
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QString());
        Form.reset();

        // With a path: prompted, the marker is the project opened.
        Log.Requests.clear();
        // The first start cleared the marker, so it is set again for the case in which a project
        // is also given to open.
        GetAppOption().SetOpenProjectFilename(QStringLiteral("/somewhere/old.vx"));
        Start(path);
        EXPECT_EQ(AlertsWithText(restore).size(), 1);
        // The old name is reported first and then gives way to the project just opened, so a crash
        // from here on would be reported for the right file.
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QFileInfo(path).canonicalFilePath());
        // A clean close clears the marker, and the next start does not prompt.
        EXPECT_TRUE(Form->close());
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QString());
        Form.reset();
        Log.Requests.clear();
        Start();
        EXPECT_TRUE(AlertsWithText(restore).isEmpty());
    }

    // Answers the notice with its history button and inspects the dialog this opens. Whichever
    // project the command line opens, the entry selected must belong to the project left open.
    TEST_F(MainWindowTest, TheNoticesHistoryButtonShowsTheBackupsOfTheProjectLeftOpen)
    {
        // Canonical paths are used because that is the form in which the window itself stores the
        // marker.
        const QString left = QFileInfo(MakeProject(QStringLiteral("left"))).canonicalFilePath();
        const QString other = QFileInfo(MakeProject(QStringLiteral("other"))).canonicalFilePath();
        // Backups from earlier tests are removed, so the entries the dialog finds are those made
        // in the loop below.
        QDir(GetBackupPath()).removeRecursively();
        // Both projects get a backup. With one for "left" alone, the dialog would have nothing
        // else to select and the check of the entry's name would say little.
        for (const QString& path : {left, other}) {
            TFrm_Main* form = Start(path);
            ASSERT_NE(form->ProjectManager()->BackupManager->ForceBackup(bmNormal), nullptr);
            Form.reset();
        }
        struct TCase {
            const char* Name;
            QString Opened;  // the project of the command line
            bool OwnHistory; // the open project's own history, else every project's
        };
        // When the project left open is also the one opened, the dialog shows that project's own
        // history. With nothing or another project open it shows every project's, still placed on
        // an entry of "left".
        for (const TCase& c : {TCase{"nothing opened", QString(), false}, TCase{"the project left open", left, true},
                               TCase{"another project", other, false}}) {
            SCOPED_TRACE(c.Name);
            GetAppOption().SetOpenProjectFilename(left);
            Log.Requests.clear();
            // Yes is the answer that leads from the notice to the history dialog.
            Log.Answer = mrYes;
            bool shown = false;
            // The handler has to be in place before Start, because both the notice and the dialog
            // come up during that call.
            TOnModal onModal([&](QWidget* AModal) {
                auto* dialog = qobject_cast<TFrmProjectHistory*>(AModal);
                ASSERT_NE(dialog, nullptr);
                shown = true;
                EXPECT_EQ(dialog->HistoryManager()->Manager() != nullptr, c.OwnHistory);
                // The entry may not be there when the dialog appears, so the wait keeps events
                // running for up to 20 seconds until one is current.
                ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->CurrentHistoryEntry() != nullptr; }, 20000));
                EXPECT_EQ(dialog->CurrentHistoryEntry()->ProjectName, QStringLiteral("left"));
                // Closes the dialog without restoring anything, so that Start can go on and
                // return.
                dialog->done(mrCancel);
            });
            Start(c.Opened);
            // The checks in the handler run only if a dialog comes up, and a failed assertion
            // there leaves just the handler. This flag turns a dialog that did not appear, or was
            // of another class, into a failure.
            EXPECT_TRUE(shown);
            EXPECT_EQ(AlertsWithText(UncleanExitPromptText(left)).size(), 1);
            Log.Answer = mrOk;
            Form.reset();
        }
    }

    TEST_F(MainWindowTest, StartPageListsTheSixMostRecentProjects)
    {
        GetHistoryProjectManager().CleanAll();
        QStringList paths;
        // Eight names for a list of six, so that two entries have to be left out.
        for (int i = 0; i < 8; ++i) {
            const QString path = Dir.filePath(QStringLiteral("r%1.vx").arg(i));
            paths.append(path);
        }
        // Real projects: the list keeps only existing files.
        for (int i = 0; i < 8; ++i)
            QFile::copy(MakeProject(QStringLiteral("src%1").arg(i)), paths[i]);
        // Emptied once more after the files are made, so the order below depends on nothing but
        // the additions that follow.
        GetHistoryProjectManager().CleanAll();
        for (const QString& path : paths)
            GetHistoryProjectManager().AddProject(QFileInfo(path).canonicalFilePath());

        TFrm_Main* form = Start();
        TFrameStartup* start = form->StartupFrame();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->isVisible());
        QListWidget* list = start->RecentList();
        // The project added last comes first: r7 stands in row 0 and r2 in row 5, while r1 and r0
        // no longer fit.
        ASSERT_EQ(list->count(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(list->item(i)->text(), QStringLiteral("r%1.vx").arg(7 - i));
        // No web service and no site address: no cloud button, no site links.
        EXPECT_FALSE(start->CloudButton()->isVisible());
        EXPECT_FALSE(start->DemoLink1()->isVisible());

        // "从列表中删除" on the first entry.
        const QPoint first = list->visualItemRect(list->item(0)).center();
        // The point is in the coordinates of the list's viewport, as visualItemRect gives it, and
        // the centre of the row keeps it clear of the neighbouring entry.
        start->RemoveEntryAt(first);
        EXPECT_FALSE(GetHistoryProjectManager().HistoryList().contains(QFileInfo(paths[7]).canonicalFilePath()));
        // The stored list is read back from disk right after the removal, which shows that it is
        // written at once and not first when the window closes.
        const QByteArray stored =
            ReadFileBytes(QDir(UserDataHome()).filePath(QStringLiteral("Vantplex2/RecentProject.vko")));
        EXPECT_FALSE(stored.contains("r7.vx"));
        // Seven projects remain, so the page is full again: r1 moves into the last row and the
        // rows now run from r6 to r1.
        ASSERT_EQ(list->count(), 6);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("r6.vx"));

        // A click opens the entry.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        ASSERT_NE(form->ProjectManager(), nullptr);
        // Row 1 held r6 before the removal and holds r5 now, so the caption also shows that the
        // click used the refreshed list.
        EXPECT_EQ(form->windowTitle(), QStringLiteral("r5"));
        EXPECT_FALSE(start->isVisible());
    }

    // Takes the widths through a full round: starting widths, a drag imitated on the splitter, the
    // options after closing, and a second window that must come up with the stored values.
    TEST_F(MainWindowTest, SidePanelWidthsAreKeptAtClose)
    {
        TFrm_Main* form = Start();
        EXPECT_EQ(form->LeftPanel()->width(), 110);
        EXPECT_EQ(form->RightPanel()->width(), 280);
        auto* splitter = form->findChild<QSplitter*>(QStringLiteral("Splitter_Main"));
        ASSERT_NE(splitter, nullptr);
        // QSplitter spreads any difference between the given sizes and its real width over the
        // panes. The middle pane therefore gets exactly the rest: with a total of 1300 the sizes
        // are 150, 830 and 320.
        const int total = splitter->sizes().at(0) + splitter->sizes().at(1) + splitter->sizes().at(2);
        splitter->setSizes({150, total - 150 - 320, 320});
        // The window is closed properly before it is destroyed, since closing is the step that has
        // to hand the widths to the options.
        EXPECT_TRUE(form->close());
        Form.reset();
        EXPECT_EQ(GetAppOption().GetLeftPanelExpandWidth(), 150);
        EXPECT_EQ(GetAppOption().GetRightPanelExpandWidth(), 320);
        form = Start();
        EXPECT_EQ(form->LeftPanel()->width(), 150);
        EXPECT_EQ(form->RightPanel()->width(), 320);
    }

    TEST_F(MainWindowTest, SaveAsAppendsTheExtensionAndRefusesANameOfOnlyTheExtension)
    {
        TFrm_Main* form = Start();
        // A new project has no file yet, which is the state in which the suggested name has to
        // come from the title.
        form->CreateNewProject();
        ASSERT_NE(form->PageWorker(), nullptr);
        QStringList suggested;
        // The callback takes the place of the file dialog: it receives the suggested name and
        // returns the path chosen. Here that is a bare ".vx", a name with nothing before the
        // extension.
        form->OnAskSaveFileName = [&](const QString& ASuggested) {
            suggested << ASuggested;
            return Dir.filePath(QStringLiteral(".vx"));
        };
        EXPECT_FALSE(form->SaveProjectAs());
        // A project never saved suggests its title (the project tree's root).
        EXPECT_EQ(suggested, QStringList{QStringLiteral("项目.vx")});
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_EQ(Log.Requests.first().Text, QStringLiteral("请输入文件名"));
        EXPECT_EQ(Log.Requests.first().Title, QStringLiteral("提示"));

        // The chosen name has no extension, so the file expected on disk is "demo.vx" and the
        // caption shows it without the extension.
        form->OnAskSaveFileName = [&](const QString&) { return Dir.filePath(QStringLiteral("demo")); };
        EXPECT_TRUE(form->SaveProjectAs());
        EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("demo.vx"))).isFile());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("demo"));
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(),
                  QFileInfo(Dir.filePath(QStringLiteral("demo.vx"))).canonicalFilePath());

        // Once saved, the project's own name is suggested.
        form->OnAskSaveFileName = [&](const QString& ASuggested) {
            suggested << ASuggested;
            return QString();
        };
        // An empty answer means that the dialog was cancelled, so the save returns false. The
        // suggestion has been recorded by then and is now taken from the file instead of the
        // title.
        EXPECT_FALSE(form->SaveProjectAs());
        EXPECT_EQ(suggested.last(), QStringLiteral("demo.vx"));
    }

    // The first save proposes the project's title as the file name (without the characters
    // a file name cannot hold); Save As shows the new name in the status line at once.
    TEST_F(MainWindowTest, TheFirstSaveProposesTheTitleAndTheStatusLineTakesTheNewName)
    {
        TFrm_Main* form = Start();
        form->CreateNewProject();
        ASSERT_NE(form->PageWorker(), nullptr);
        EXPECT_TRUE(form->StatusLabel()->text().startsWith(QStringLiteral("项目 - ")))
            << form->StatusLabel()->text().toStdString();
        QStringList suggested;
        form->OnAskSaveFileName = [&](const QString& ASuggested) {
            suggested << ASuggested;
            return QString();
        };
        // The slash and question mark are dropped and the rest kept, so the second title becomes
        // 后台首页.vx. The third consists of nothing else, and the default name takes the place of the
        // empty one.
        for (const auto& [title, proposed] : {std::pair{QStringLiteral("管理后台"), QStringLiteral("管理后台.vx")},
                                              std::pair{QStringLiteral("后台/首页?"), QStringLiteral("后台首页.vx")},
                                              std::pair{QStringLiteral("/?"), QStringLiteral("项目.vx")}}) {
            // Each round cancels the save, so the project still has no file and the next title is
            // used for the suggestion again.
            form->ProjectManager()->GetMainModule()->SetTitle(title);
            EXPECT_FALSE(form->SaveProjectAs());
            EXPECT_EQ(suggested.last(), proposed) << title.toStdString();
        }

        // The name chosen differs from the last title set, so the status line can pass only by
        // showing the file's name.
        form->OnAskSaveFileName = [&](const QString&) { return Dir.filePath(QStringLiteral("后台管理")); };
        ASSERT_TRUE(form->SaveProjectAs());
        EXPECT_TRUE(form->StatusLabel()->text().startsWith(QStringLiteral("后台管理 - ")))
            << form->StatusLabel()->text().toStdString();
        // The second save starts from a project that already has a file name, and the status line
        // must change to the new one without the project being opened again.
        form->OnAskSaveFileName = [&](const QString&) { return Dir.filePath(QStringLiteral("另一个名字")); };
        ASSERT_TRUE(form->SaveProjectAs());
        EXPECT_TRUE(form->StatusLabel()->text().startsWith(QStringLiteral("另一个名字 - ")))
            << form->StatusLabel()->text().toStdString();
    }

    // One key has two duties in a fixed order: while something is selected Escape clears it, and
    // only the next press reaches the full screen mode.
    TEST_F(MainWindowTest, EscapeClearsTheSelectionFirstThenLeavesFullScreen)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->Action(QStringLiteral("Act_FullScreen"))->trigger();
        EXPECT_TRUE(form->IsFullScreen());
        form->ScrollArea()->setFocus();
        PointAt(QPointF(80, 80));
        // The new button is selected as soon as it is made, which gives the first Escape something
        // to clear.
        Type(Qt::Key_B);
        ASSERT_NE(form->PageWorker()->ActiveGroup()->GetSelOneItem(), nullptr);
        Type(Qt::Key_Escape);
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), nullptr);
        // The first press must be used up by the selection; leaving full screen at the same time
        // would fail here.
        EXPECT_TRUE(form->IsFullScreen());
        Type(Qt::Key_Escape);
        EXPECT_FALSE(form->IsFullScreen());
    }

    // The window as the user sees it: the start page, a desktop project and a phone project.
    TEST_F(MainWindowTest, GalleryStartPageDesktopAndPhoneProjects)
    {
        // The pictures go below the build folder and not into the test's own folder, so they can
        // be looked at after the run.
        const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
        QDir().mkpath(dir);
        GetHistoryProjectManager().CleanAll();
        const QString desktop = MakeProject(QStringLiteral("官网改版"));
        const QString phone = MakeProject(QStringLiteral("移动商城"), MtMobile);
        const QString extra = MakeProject(QStringLiteral("后台管理系统"));
        // The desktop project is added last and so heads the recent list in the picture.
        for (const QString& path : {extra, phone, desktop})
            GetHistoryProjectManager().AddProject(QFileInfo(path).canonicalFilePath());

        // Pending events are handled first so that the picture shows the finished layout. The
        // picture is also returned, which lets the pixel checks work on exactly what was saved.
        // The helpers go through Form and so act on the window of the latest Start.
        const auto save = [&](const QString& AName) {
            QApplication::processEvents();
            const QImage picture = Form->grab().toImage();
            EXPECT_TRUE(picture.save(dir + "/" + AName + ".png"));
            return picture;
        };
        const auto place = [&](const QString& AKind, const QPointF& APoint) {
            return Form->MainManager()->CreateComponentAt(AKind, APoint, false);
        };

        Start();
        const QImage startPicture = save(QStringLiteral("shell-start"));
        // Around the start page's card the empty work area alone: no white band of the
        // interaction panel and no line of its bar.
        EXPECT_FALSE(Form->InteractivePanel()->isVisible());
        ASSERT_TRUE(Form->StartupFrame() && Form->StartupFrame()->isVisible());
        QWidget* holder = Form->StartupFrame()->parentWidget();
        // The card and the area are both brought into the window's coordinates because the picture
        // is one of the whole window. The pixel lookups use them directly, which requires a device
        // pixel ratio of 1.
        const QRect card(Form->StartupFrame()->mapTo(Form.get(), QPoint(0, 0)), Form->StartupFrame()->size());
        const QRect area(holder->mapTo(Form.get(), QPoint(0, 0)), holder->size());
        // The reference colour is taken just inside the area's top edge. It must not be white, or
        // a white band would pass as the fill it is compared with.
        const QRgb fill = startPicture.pixel(card.center().x(), area.top() + 2);
        EXPECT_NE(fill, qRgb(255, 255, 255));
        // Samples three columns in the rows above and below the card, 2 pixels clear of the edges.
        // With an area from 0 to 600 and a card from 100 to 500, these are rows 2 to 97 and 503 to
        // 597.
        int others = 0;
        for (int y = area.top() + 2; y < area.bottom() - 2; ++y)
            if (y < card.top() - 2 || y > card.bottom() + 2)
                for (const int x : {card.left() + 10, card.center().x(), card.right() - 10})
                    others += startPicture.pixel(x, y) != fill;
        EXPECT_EQ(others, 0);
        Form.reset();

        Start(desktop);
        place(QStringLiteral("Label"), QPointF(80, 60));
        place(QStringLiteral("TextInput"), QPointF(80, 120));
        place(QStringLiteral("TextInput"), QPointF(80, 170));
        place(QStringLiteral("Button"), QPointF(80, 230));
        const QImage desktopPicture = save(QStringLiteral("shell-desktop"));
        // The work area's fill beside the page.
        const QPoint areaCorner = Form->ScrollArea()->mapTo(Form.get(), QPoint(Form->ScrollArea()->width() - 4, 4));
        // The sample lies 4 pixels in from the right edge of the work area. It shows the fill only
        // if the page ends before that point, so the check is skipped for a page that nearly fills
        // the width.
        if (Form->PageWorker()->Width() < Form->ScrollArea()->width() - 8) {
            EXPECT_EQ(desktopPicture.pixel(areaCorner), KWorkAreaFillColor);
        }
        Form.reset();

        Start(phone);
        place(QStringLiteral("Label"), QPointF(40, 80));
        place(QStringLiteral("TextInput"), QPointF(40, 140));
        place(QStringLiteral("Button"), QPointF(40, 200));
        save(QStringLiteral("shell-phone"));
        // A phone page is centred in the work area (beside its vertical bar when it has one).
        const QRectF page = Form->PageWorker()->sceneBoundingRect();
        // Compares the gaps on the two sides: with a client width of 1000 and a page from 320 to
        // 680, both are 320. ClientWidth is used so that a vertical bar does not count as part of
        // the right gap.
        const double left = page.left();
        const double right = Form->ScrollArea()->ClientWidth() - page.right();
        // The tolerance of 2 leaves room for rounding, as an odd amount of free space cannot be
        // split into equal whole pixels.
        EXPECT_NEAR(left, right, 2.0);
    }

} // namespace
} // namespace vantplex::test
