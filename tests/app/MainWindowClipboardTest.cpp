// The main window's editing keys on the selection: copy, paste, cut, clone, delete, select
// all; each reaches the open page and each change is one undo step.
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

namespace vantplex::test {
namespace {

    using MainWindowClipboardTest = MainWindowTest;

    TEST_F(MainWindowClipboardTest, TheEditingKeysCopyPasteCutCloneAndDeleteTheSelection)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 120));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        TVantComponent* button = PageComponents().first();
        ASSERT_EQ(worker->ActiveGroup()->SelItems(), QList<TVantComponent*>{button});
        for (const char* name :
             {"Act_CopyCom", "Act_CutCom", "Act_PasteCom", "Act_CloneCom", "Act_DeleteCom", "Act_SelAllCom"})
            EXPECT_TRUE(form->Action(QLatin1String(name))->isEnabled()) << name;

        // Ctrl+C puts the selection's sheet on the clipboard; Ctrl+V makes a copy of it,
        // selected, as one undo step.
        Type(Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(clipboard->text().contains(button->ID()));
        Type(Qt::Key_V, Qt::ControlModifier);
        QList<TVantComponent*> coms = PageComponents();
        ASSERT_EQ(coms.size(), 2);
        TVantComponent* pasted = coms.last();
        EXPECT_EQ(pasted->TypeID(), QStringLiteral("Button"));
        EXPECT_NE(pasted->ID(), button->ID());
        EXPECT_EQ(worker->ActiveGroup()->SelItems(), QList<TVantComponent*>{pasted});
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PageComponents(), QList<TVantComponent*>{button});

        // Ctrl+D clones the selection 6 units further.
        worker->ActiveGroup()->SelOneItem(button);
        Type(Qt::Key_D, Qt::ControlModifier);
        coms = PageComponents();
        ASSERT_EQ(coms.size(), 2);
        TVantComponent* clone = coms.last();
        EXPECT_EQ(clone->Position(), button->Position() + QPointF(6, 6));
        EXPECT_EQ(worker->ActiveGroup()->SelItems(), QList<TVantComponent*>{clone});

        // Ctrl+X: the clone's sheet on the clipboard and the clone gone; Ctrl+V brings it back.
        const QString cloneID = clone->ID();
        Type(Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(clipboard->text().contains(cloneID));
        EXPECT_EQ(PageComponents(), QList<TVantComponent*>{button});
        Type(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(PageComponents().size(), 2);

        // Ctrl+A selects both, Ctrl+Shift+A none; Del deletes the selection, Ctrl+Z brings it
        // back.
        Type(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(worker->ActiveGroup()->SelItems().size(), 2);
        Type(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(worker->ActiveGroup()->SelItems().isEmpty());
        Type(Qt::Key_Delete);
        EXPECT_EQ(PageComponents().size(), 2);
        Type(Qt::Key_A, Qt::ControlModifier);
        Type(Qt::Key_Delete);
        EXPECT_TRUE(PageComponents().isEmpty());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_SelAllCom"))->isEnabled());
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PageComponents().size(), 2);

        // Without a project the actions are off.
        Log.Answer = mrNo;
        ASSERT_TRUE(form->CloseProjectQuery(false));
        for (const char* name : {"Act_CopyCom", "Act_PasteCom", "Act_DeleteCom"})
            EXPECT_FALSE(form->Action(QLatin1String(name))->isEnabled()) << name;
    }

} // namespace
} // namespace vantplex::test
