// The assist toolbar in the main window: it shows over a selected image with the image's
// actions, a flip from it is undone with Ctrl+Z, and two selected components hide it.
#include <QGraphicsProxyWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/kinds/pictures/VantImage.h"
#include "editor/VantPageWorkerContent.h"
#include "controls/AcrossAction.h"
#include "editor/assist/AssistToolbar.h"
#include "editor/assist/CustomEditComboBox.h"
#include "assets/crop/CropUtil.h"
#include "controls/RootUIManger.h"
#include "foundation/platform/AppUtils.h"

namespace vantplex::test {
namespace {

    using MainWindowAssistTest = MainWindowTest;

    // Sends the press and the release straight to the widget with sendEvent, so neither the page
    // view nor the proxy takes part in finding the button. Both calls are synchronous: whatever
    // the button does directly on the release is done when this returns, and the caller can check
    // it on the next line.
    void ReleaseOnButton(QWidget* AButton)
    {
        const QPointF at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, AButton->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(AButton, &press);
        // Qt passes the button that changed and then the buttons still held, so a left release
        // names LeftButton first and NoButton second, where the press has LeftButton for both.
        QMouseEvent release(QEvent::MouseButtonRelease, at, AButton->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(AButton, &release);
    }

    TEST_F(MainWindowAssistTest, AnImagesBarFlipsItAndCtrlZFlipsItBack)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_NE(worker, nullptr);
        TVantGroup* root = worker->RootGroup();
        auto* image = qobject_cast<TVantImage*>(root->CreateNewCom(QStringLiteral("Image"), QPointF(200, 200), false));
        // This second image never gets a picture. It serves for the short bar further down and as
        // the other half of the double selection.
        auto* empty = qobject_cast<TVantImage*>(root->CreateNewCom(QStringLiteral("Image"), QPointF(500, 200), false));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(empty, nullptr);
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(QColor(30, 120, 200));
        const QString file = GetTempPath() + QStringLiteral("/assist_picture.png");
        ASSERT_TRUE(picture.save(file));
        image->SetURL(file);
        ASSERT_TRUE(image->AssistActionKinds().Contains(asHFlip));

        TAssistToolbar* bar = worker->AssistToolbar();
        ASSERT_NE(bar, nullptr);
        // Throughout these tests a selection change on the group is followed by UpdateSelection
        // before the bar is looked at.
        root->SelOneItem(image);
        worker->UpdateSelection(true);
        ASSERT_TRUE(bar->IsShown());
        // The image's rectangle is in scene coordinates while the proxy's position is compared in
        // those of the content item, so it is mapped first. The bar lines up with the left edge
        // and sits 26 above the top: a mapped top of 200 puts it at 174.
        const QRectF r = worker->Content()->mapRectFromScene(image->GetAbsoluteRect());
        EXPECT_EQ(bar->Proxy()->pos(), QPointF(r.left(), r.top() - 26));
        // EXPECT rather than ASSERT lets the loop go on after a hidden button, and the printed
        // number tells which kind it was.
        for (TVantComAssistActionKind kind : {asCrop, asBreak, asImg, asRotation, asHFlip, asVFlip, asDelete})
            EXPECT_TRUE(bar->ItemOf(kind)->isVisible()) << int(kind);
        EXPECT_EQ(bar->ItemOf(asHFlip)->property("Hint").toString(), QStringLiteral("水平翻转"));

        // The starting state is pinned down so that the change to true can only come from the
        // button.
        ASSERT_FALSE(image->FlipHorizontal());
        ReleaseOnButton(bar->ItemOf(asHFlip));
        EXPECT_TRUE(image->FlipHorizontal());
        EXPECT_TRUE(bar->IsShown());
        // Ctrl+Z is typed with the focus on the page view, not on the bar whose button was just
        // used.
        form->ScrollArea()->setFocus();
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(image->FlipHorizontal());

        // An image without a picture offers only the insert button.
        root->SelOneItem(empty);
        worker->UpdateSelection(true);
        ASSERT_TRUE(bar->IsShown());
        EXPECT_TRUE(bar->ItemOf(asImg)->isVisible());
        EXPECT_FALSE(bar->ItemOf(asHFlip)->isVisible());
        EXPECT_EQ(bar->ItemOf(asImg)->property("Hint").toString(), QStringLiteral("插入图片"));
        // The width is checked as well as the visibility: a bar that kept room for its hidden
        // buttons would be wider.
        EXPECT_EQ(bar->width(), 28);

        // Two selected: no bar.
        root->SelNone();
        // The step before left the empty image selected, which is why the selection is cleared
        // before the two are added.
        root->AddComToSelItems(image);
        root->AddComToSelItems(empty);
        root->SelCurrentItems();
        worker->UpdateSelection(true);
        EXPECT_FALSE(bar->IsShown());
    }

    TEST_F(MainWindowAssistTest, TypingANameInTheBarKeepsTheSelectionAndTheComponent)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_NE(worker, nullptr);
        TVantGroup* root = worker->RootGroup();
        TVantComponent* stack = root->CreateNewCom(QStringLiteral("StackPanel"), QPointF(200, 200), false);
        ASSERT_NE(stack, nullptr);
        // The page view has the focus first, so moving into the name field later is a real change
        // of focus.
        form->ScrollArea()->setFocus();
        root->SelOneItem(stack);
        worker->UpdateSelection(true);
        TAssistToolbar* bar = worker->AssistToolbar();
        ASSERT_TRUE(bar->IsShown());
        TAcrossAction* remove = form->Action(QStringLiteral("Act_DeleteCom"));
        ASSERT_NE(remove, nullptr);
        // With the delete action's shortcut switched off, the Delete key could not threaten the
        // component and the checks at the end would prove nothing.
        ASSERT_TRUE(remove->IsUseShortCut());

        TCustomEditComboBox* combo = bar->ComboBox();
        ASSERT_TRUE(combo->isVisible());
        combo->Field()->setReadOnly(false);
        combo->Field()->setFocus(Qt::MouseFocusReason);
        // Lets queued reactions to the focus change run, so that a selection lost through them
        // would show in the checks below.
        QApplication::processEvents();
        ASSERT_TRUE(combo->Field()->hasFocus());
        EXPECT_EQ(root->SelItems(), QList<TVantComponent*>{stack});
        // Delete and Backspace edit the name; the component stays.
        const QString name = combo->Text();
        ASSERT_FALSE(name.isEmpty());
        // Puts the cursor behind the last character without marking text. Backspace then takes one
        // character and Delete finds nothing to its right: "abc" becomes "ab" and stays so, which
        // is what chopped(1) gives.
        combo->Field()->end(false);
        // The keys go to whichever widget really has the focus, not to the field by name, so a
        // focus that had wandered off would be noticed.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClick(target, Qt::Key_Delete);
        EXPECT_EQ(combo->Text(), name.chopped(1));
        EXPECT_EQ(PageComponents().count(stack), 1);
        EXPECT_EQ(root->SelItems(), QList<TVantComponent*>{stack});
    }

    // Unlike ReleaseOnButton, this clicks on the viewport, so the view has to find the bar at that
    // point and pass the mouse events through the proxy to the button.
    TEST_F(MainWindowAssistTest, AClickOnTheBarOverThePageRunsItsButton)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_NE(worker, nullptr);
        TVantGroup* root = worker->RootGroup();
        auto* image = qobject_cast<TVantImage*>(root->CreateNewCom(QStringLiteral("Image"), QPointF(200, 200), false));
        ASSERT_NE(image, nullptr);
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(QColor(200, 120, 30));
        const QString file = GetTempPath() + QStringLiteral("/assist_click.png");
        ASSERT_TRUE(picture.save(file));
        image->SetURL(file);
        root->SelOneItem(image);
        worker->UpdateSelection(true);
        TAssistToolbar* bar = worker->AssistToolbar();
        ASSERT_TRUE(bar->IsShown());
        QWidget* flip = bar->ItemOf(asHFlip);
        ASSERT_TRUE(flip->isVisible());
        // The button's centre as the page view shows it.
        const QPointF scene = bar->Proxy()->mapToScene(QRectF(flip->geometry()).center());
        QWidget* viewport = form->ScrollArea()->viewport();
        const QPoint at = form->ScrollArea()->mapFromScene(scene);
        // A point outside the visible part of the page could not stand for a user's click, so the
        // test stops here if the view does not show the button.
        ASSERT_TRUE(viewport->rect().contains(at));
        ASSERT_FALSE(image->FlipHorizontal());
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(image->FlipHorizontal());
        // The image is still the only selection, so the click did not act on the page as a click
        // beside the image would.
        EXPECT_EQ(root->SelItems(), QList<TVantComponent*>{image});
    }

    // Counts the keys the window's input hub is given.
    class TKeyCounter : public QObject {
    public:
        // Key and character arrive by reference; they are left unchanged, so counting does not
        // alter the stroke. Ctrl+W is noted as "Ctrl+87" and a plain Q as "81".
        void KeyDown(QObject*, int& AKey, QChar&, Qt::KeyboardModifiers AShift)
        {
            Keys << QStringLiteral("%1%2").arg(AShift & Qt::ControlModifier ? "Ctrl+" : "").arg(AKey);
        }
        QStringList Keys;
    };

    TEST_F(MainWindowAssistTest, TheBarsCropButtonShowsTheFrameWhichHasTheKeysUntilCtrlWEndsIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QApplication::setActiveWindow(form);
        // The strokes below are sent to the window and not to a widget, so the window has to be
        // active for them to reach whatever holds the keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_NE(worker, nullptr);
        TVantGroup* root = worker->RootGroup();
        auto* image = qobject_cast<TVantImage*>(root->CreateNewCom(QStringLiteral("Image"), QPointF(200, 200), false));
        ASSERT_NE(image, nullptr);
        QImage picture(120, 90, QImage::Format_ARGB32);
        picture.fill(QColor(60, 160, 90));
        const QString file = GetTempPath() + QStringLiteral("/assist_crop.png");
        ASSERT_TRUE(picture.save(file));
        image->SetURL(file);
        root->SelOneItem(image);
        worker->UpdateSelection(true);
        TAssistToolbar* bar = worker->AssistToolbar();
        ASSERT_TRUE(bar->IsShown());
        // Taken before the crop starts, to be compared once it has ended.
        const QRectF bounds(image->X(), image->Y(), image->Width(), image->Height());
        ReleaseOnButton(bar->ItemOf(asCrop));
        ASSERT_TRUE(IsCropOrBreak());
        TCropFrame* frame = CurrentCropFrame();
        EXPECT_EQ(frame->parentWidget(), form);
        EXPECT_EQ(frame->geometry(), form->rect());

        TKeyCounter counter;
        // The counter lives on the stack and has to be unhooked before the test returns. From here
        // to the unhooking there are only EXPECT checks, since a failed ASSERT would return early
        // and skip it.
        GetRootUIManger()->HookKeyDown(&counter, &TKeyCounter::KeyDown);
        QWindow* window = form->windowHandle();
        // A small frame in the picture's top left corner leaves room on the right for the arrow
        // key's step of one.
        frame->SetCropRect(QRectF(frame->BitmapRect().topLeft(), QSizeF(20, 20)));
        const QRectF before = frame->CropRect();
        QTest::keyClick(window, Qt::Key_Right);
        EXPECT_EQ(frame->CropRect(), before.translated(1, 0)) << "an arrow moves the frame";

        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(IsCropOrBreak());
        // Neither the arrow nor Ctrl+W may have come through the hub while the frame was up; if
        // one did, the message lists it.
        EXPECT_TRUE(counter.Keys.isEmpty()) << counter.Keys.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(worker->CurrentPage(), nullptr) << "the project stays open";
        EXPECT_EQ(QRectF(image->X(), image->Y(), image->Width(), image->Height()), bounds) << "nothing cropped";
        // The next stroke is the page's again.
        QTest::keyClick(window, Qt::Key_Q);
        // Comparing the whole list shows that Q arrived exactly once and without the Ctrl prefix.
        EXPECT_EQ(counter.Keys, QStringList({QString::number(int(Qt::Key_Q))}));
        GetRootUIManger()->UnHookKeyDown(&counter, &TKeyCounter::KeyDown);
    }

} // namespace
} // namespace vantplex::test
