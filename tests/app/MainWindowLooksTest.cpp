// The main window's component look: the chooser after the first project, the look
// switch of the menu, and the new-project dialog's answer reaching the new project.
#include <QPainter>
#include <QPointer>

#include "MainWindowFixture.h"
#include "app/dialogs/FormNewProject.h"
#include "app/dialogs/FormSelectSkinType.h"
#include "app/dialogs/ShellDialogRunner.h"
#include "components/VantComModels.h"
#include "controls/edits/NumberEdits.h"
#include "support/PictureCompare.h"

namespace vantplex::test {

// Tests here change settings that belong to the whole application: the options behind
// GetAppOption() and the skin held by ComModelManager(). Such state outlives a test's window, so
// TearDown puts fixed values back after each test. Without that, a test run after a sketch one
// would start in the sketch look.
class MainWindowLooksTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The skin is switched through the window, so this has to come before the base TearDown.
        // Form can be null, since a test may drop its window itself, as the page size test does
        // after each round.
        if (Form && ComModelManager()->ComponentSkinType() != McWireframe)
            Form->SwitchComponentSkin(McWireframe);
        // These are set to fixed starting values, not to what they were before the test.
        GetAppOption().SetComponentSkinType(McWireframe);
        GetAppOption().SetIsFirstCreateProject(false);
        GetAppOption().GetNewProjectFormData() = TJson::object();
        MainWindowTest::TearDown();
    }

    // A component drawn on white at its own size.
    static QImage Draw(TVantComponent* ACom)
    {
        // The 8 extra pixels are a margin of 4 on each side, matched by the translate below, so
        // that lines drawn slightly outside the component's bounds are still in the picture. A
        // component of 60 x 30 gives a picture of 68 x 38.
        QImage picture(QSize(int(ACom->Width()) + 8, int(ACom->Height()) + 8), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.translate(4, 4);
        ACom->PaintTo(painter);
        return picture;
    }

    static int ButtonsIn(const QByteArray& APage)
    {
        pugi::xml_document document;
        // Data that does not parse, empty data included, gives -1. A check for 0 buttons therefore
        // fails on an unreadable page and passes only on a page that was read and has none.
        if (!document.load_buffer(APage.constData(), size_t(APage.size())))
            return -1;
        // The leading // of the query searches at any depth, so a button inside a group counts
        // too.
        return int(document.select_nodes("//control[@controlTypeID='Button']").size());
    }
};

TEST_F(MainWindowLooksTest, TheFirstNewProjectAsksForTheLookOnceAndDrawsInTheChosenOne)
{
    GetAppOption().SetIsFirstCreateProject(true);
    int choosers = 0;
    // The hook stands in for running a dialog modally, which would wait for a user. It answers the
    // chooser and the new-project dialog alike with OK; only the chooser is counted and given a
    // look.
    ShellDialogExecHook() = [&](QDialog* ADialog) {
        if (auto* chooser = qobject_cast<TFrm_SelectSkinType*>(ADialog)) {
            ++choosers;
            chooser->SelectSkin(McSketch);
        }
        ADialog->done(mrOk);
        return ADialog->result();
    };
    TFrm_Main* form = Start();
    form->CreateNewProject();
    ASSERT_NE(form->PageWorker(), nullptr);
    EXPECT_EQ(choosers, 1);
    // Creating the project clears the flag, and this is what keeps the second creation below from
    // asking again.
    EXPECT_FALSE(GetAppOption().GetIsFirstCreateProject());
    EXPECT_EQ(GetAppOption().GetComponentSkinType(), McSketch);
    // The look is held both as a stored option and as the manager's current skin, with the checked
    // menu action on top. All of them have to agree.
    EXPECT_EQ(ComModelManager()->ComponentSkinType(), McSketch);
    EXPECT_TRUE(form->Action(QStringLiteral("Act_Sketch"))->isChecked());
    EXPECT_FALSE(form->Action(QStringLiteral("Act_Wireframe"))->isChecked());

    form->MainManager()->CreateComponentCopies(QStringLiteral("Button"), false, 60, 60, false, nullptr);
    ASSERT_EQ(PageComponents().size(), 1);
    const QImage sketch = Draw(PageComponents().first());
    // The comparison gives an empty text when the picture matches its reference, otherwise a
    // description that is printed with the failure.
    const QString difference = CheckAgainstReference(sketch, QStringLiteral("gallery/sketch/new-project-button"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();

    form->Action(QStringLiteral("Act_Wireframe"))->trigger();
    ASSERT_EQ(PageComponents().size(), 1);
    // The component is fetched again because a switch destroys the page's components and builds
    // new ones; a pointer kept from before would dangle.
    const QImage wireframe = Draw(PageComponents().first());
    EXPECT_NE(wireframe, sketch);
    const QString wireDifference =
        CheckAgainstReference(wireframe, QStringLiteral("gallery/wireframe/new-project-button"));
    EXPECT_TRUE(wireDifference.isEmpty()) << wireDifference.toStdString();
    EXPECT_TRUE(form->Action(QStringLiteral("Act_Wireframe"))->isChecked());
    EXPECT_FALSE(form->Action(QStringLiteral("Act_Sketch"))->isChecked());

    // The next project asks nothing.
    Log.Answer = mrNo;
    form->CreateNewProject();
    EXPECT_EQ(choosers, 1);
    EXPECT_TRUE(PageComponents().isEmpty());
}

TEST_F(MainWindowLooksTest, ASwitchClearsTheSelectionRebuildsThePageAndKeepsItsUnsavedEdits)
{
    const QString path = MakeProject(QStringLiteral("looks"));
    TFrm_Main* form = Start(path);
    // The ID is needed at the end, where the page's entry in the project archive is found as
    // "RUV/", the ID and ".vbx".
    const QString pageID = form->ProjectManager()->Display()->GetCurrentOpenPage()->GetID();
    form->Action(QStringLiteral("Act_Sketch"))->trigger();
    ASSERT_EQ(ComModelManager()->ComponentSkinType(), McSketch);
    PointAt(QPointF(120, 100));
    Type(Qt::Key_B);
    ASSERT_EQ(PageComponents().size(), 1);
    TVantGroup* group = form->PageWorker()->ActiveGroup();
    // The check after the switch expects an empty selection, which proves something only if one
    // component was selected before it.
    if (group->SelItems().isEmpty())
        group->SelAll();
    ASSERT_EQ(group->SelItems().size(), 1);
    // A QPointer turns null when its object is destroyed, so it can tell a rebuilt component from
    // one that was merely redrawn. The position is copied for the same reason: the object will be
    // gone when it is compared.
    QPointer<TVantComponent> before = PageComponents().first();
    const QPointF place = before->Position();

    form->Action(QStringLiteral("Act_Wireframe"))->trigger();
    EXPECT_EQ(GetAppOption().GetComponentSkinType(), McWireframe);
    EXPECT_TRUE(before.isNull());
    ASSERT_EQ(PageComponents().size(), 1);
    EXPECT_EQ(PageComponents().first()->Position(), place);
    EXPECT_TRUE(form->PageWorker()->ActiveGroup()->SelItems().isEmpty());
    EXPECT_TRUE(form->ProjectManager()->CanSave());
    // The current look again changes nothing.
    QPointer<TVantComponent> rebuilt = PageComponents().first();
    // A checkable action outside an exclusive group unticks itself on a second trigger, so the
    // tick is checked along with the component's survival.
    form->Action(QStringLiteral("Act_Wireframe"))->trigger();
    EXPECT_FALSE(rebuilt.isNull());
    EXPECT_TRUE(form->Action(QStringLiteral("Act_Wireframe"))->isChecked());

    // The file still has the page without its button: the switch kept the edit in memory and wrote
    // nothing. Only the save below brings the count to 1.
    EXPECT_EQ(ButtonsIn(ArchiveEntry(path, QStringLiteral("RUV/") + pageID + QStringLiteral(".vbx"))), 0);
    form->ScrollArea()->setFocus();
    Type(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ButtonsIn(ArchiveEntry(path, QStringLiteral("RUV/") + pageID + QStringLiteral(".vbx"))), 1);
}

TEST_F(MainWindowLooksTest, TheDialogsChoiceMakesTheProjectAndIsRememberedForTheNextOne)
{
    GetAppOption().GetNewProjectFormData() = TJson::object();
    GetAppOption().SetLastChoosedPlatform(int(MtDesktop));
    // MtBlank differs from the expected MtDesktop, so the check fails if the dialog never opens.
    TVantPlatform preselected = MtBlank;
    ShellDialogExecHook() = [&](QDialog* ADialog) {
        if (auto* dialog = qobject_cast<TFrm_NewProject*>(ADialog)) {
            // The preselection has to be read before the next line replaces it.
            preselected = dialog->GetProjectParams().VantPlatform;
            dialog->SetSelectedPlatform(MtPad);
            dialog->PadGroup()->SetSelectedIndex(1);
        }
        ADialog->done(mrOk);
        return ADialog->result();
    };
    TFrm_Main* form = Start();
    form->CreateNewProject();
    EXPECT_EQ(preselected, MtDesktop);
    ASSERT_NE(form->PageWorker(), nullptr);
    const TVantProjectParams params = form->PageWorker()->ProjectParams();
    EXPECT_EQ(params.VantPlatform, MtPad);
    EXPECT_FLOAT_EQ(params.PageScale, 1.7066667f);
    EXPECT_EQ(params.BackgroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(GetAppOption().GetLastChoosedPlatform(), int(MtPad));
    // Cancel makes nothing and closes nothing.
    ShellDialogExecHook() = [&](QDialog* ADialog) {
        if (auto* dialog = qobject_cast<TFrm_NewProject*>(ADialog))
            preselected = dialog->GetProjectParams().VantPlatform;
        ADialog->done(mrCancel);
        return ADialog->result();
    };
    TProjectManager* manager = form->ProjectManager();
    form->CreateNewProject();
    // The variable still held MtDesktop from the first dialog, so MtPad shows that a second dialog
    // opened and started from the remembered choice.
    EXPECT_EQ(preselected, MtPad);
    EXPECT_EQ(form->ProjectManager(), manager);
    EXPECT_TRUE(Log.Requests.isEmpty());
}

TEST_F(MainWindowLooksTest, ANewDesktopPageTakesTheDefaultSizeAndAWebPageTheDialogsWidth)
{
    struct TCase {
        const char* Name;
        TVantPlatform Platform;
        const char* WebWidth;
    } cases[] = {{"desktop", MtDesktop, ""}, {"web", MtWeb, "1280"}};
    // Each round opens its own window and sets the hook again, because the hook refers to that
    // round's case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ShellDialogExecHook() = [&](QDialog* ADialog) {
            if (auto* dialog = qobject_cast<TFrm_NewProject*>(ADialog)) {
                dialog->SetSelectedPlatform(c.Platform);
                if (c.Platform == MtWeb)
                    dialog->Edit_Size()->setText(QLatin1String(c.WebWidth));
            }
            ADialog->done(mrOk);
            return ADialog->result();
        };
        TFrm_Main* form = Start();
        form->CreateNewProject();
        ASSERT_NE(form->PageWorker(), nullptr);
        TVantPage* page = form->ProjectManager()->Display()->GetCurrentOpenPage();
        ASSERT_NE(page, nullptr);
        const QSize size = page->GetPageDocument()->GetPageSize();
        // The dialog gives a desktop project no size: its page takes the default 800 x 600
        // (not the size of the work area).
        if (c.Platform == MtWeb)
            EXPECT_EQ(size.width(), 1280);
        else
            EXPECT_EQ(size, QSize(800, 600));
        // The expected text is built from the page's actual size, so for the desktop case it ends
        // in "[ 800 x 600 ]".
        EXPECT_EQ(form->StatusLabel()->text(),
                  QStringLiteral("项目 - 首页 [ %1 x %2 ]").arg(size.width()).arg(size.height()));
        Form.reset();
    }
}

} // namespace vantplex::test
