// The image slider on a real page worker: pictures added from the multi-image action as
// one undo step, its element with its defaults, and a page of a stack panel and a slider
// written back as it was read.
#include <QImage>
#include <QTemporaryDir>

#include "components/containers/VantImageSlider.h"
#include "components/kinds/pictures/VantImage.h"
#include "editor/containers/ContainersFixture.h"
#include "foundation/bus/MessageCenter.h"

namespace vantplex::test {
namespace {

    class ImageSliderTest : public ContainersTest {
    protected:
        void TearDown() override
        {
            // The chooser is static, so it is reset here to keep one test's choice out of the
            // next.
            TVantImageSlider::SetPictureChooser({});
            ContainersTest::TearDown();
        }
        QStringList Pictures(int ACount)
        {
            QStringList files;
            for (int i = 0; i < ACount; ++i) {
                // Each picture is one pixel wider than the one before, so its width tells which
                // file it came from. The colour parts stay within 0 to 255 for up to seven
                // pictures: the last then has red 240 and green 20.
                QImage image(30 + i, 20, QImage::Format_ARGB32);
                image.fill(qRgb(40 * i, 200 - 30 * i, 90));
                const QString path = Dir.filePath(QStringLiteral("p%1.png").arg(i));
                image.save(path);
                files << path;
            }
            return files;
        }
        int Steps() const { return Worker->UndoManager()->CurrentPage()->Count(); }
        // Counts the sub-panels that have a background image by walking the items, as a check on
        // the slider's own ExistingPictureCount.
        static int PictureCount(TVantImageSlider* ASlider)
        {
            int count = 0;
            for (TVantComponent* item : ASlider->Items())
                if (ASlider->BackgroundImageOf(qobject_cast<TVantGroup*>(item)))
                    ++count;
            return count;
        }
        QTemporaryDir Dir;
    };

    TEST_F(ImageSliderTest, FiveChosenPicturesFillTheFirstSubPanelAndAddFourAsOneUndoStep)
    {
        Load();
        auto* slider = Make<TVantImageSlider>("ImageSlider");
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->Size(), QSizeF(400, 100));
        // A new slider already holds one empty sub-panel. Five pictures therefore fill that one
        // and add four, which makes five items and not six.
        ASSERT_EQ(slider->Items().size(), 1);
        int offered = -1;
        const QStringList files = Pictures(5);
        TVantImageSlider::SetPictureChooser([&offered, files](TVantImageSlider*, int AExisting) {
            offered = AExisting;
            return files;
        });
        const int steps = Steps();
        bool changed = false;
        slider->OnAfterAssistActionKind = [&changed](bool& AChanged) { changed = AChanged; };
        slider->ExecuteAssistActionKind(asMultiImage);
        // The callback holds a reference to a local variable, so it is taken off as soon as the
        // action is done.
        slider->OnAfterAssistActionKind = nullptr;
        // The chooser is told the number of pictures, not of sub-panels: there is one sub-panel,
        // but it is still empty.
        EXPECT_EQ(offered, 0);
        EXPECT_TRUE(changed);
        ASSERT_EQ(slider->Items().size(), 5);
        EXPECT_EQ(slider->ItemCount(), 5);
        EXPECT_EQ(PictureCount(slider), 5);
        EXPECT_EQ(slider->ExistingPictureCount(), 5);
        EXPECT_EQ(Steps(), steps + 1);
        // Each picture is a copy the page may read, filling its sub-panel.
        auto* first =
            qobject_cast<TVantImage*>(slider->BackgroundImageOf(qobject_cast<TVantGroup*>(slider->Items()[0])));
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->HasPicture());
        // The width of 30 identifies the first file, so the order of the choice is kept.
        EXPECT_EQ(first->SourceBitmap().width(), 30);
        EXPECT_NE(first->URL(), files.first());
        EXPECT_EQ(first->Size(), slider->Size());
        // The image fills the whole sub-panel, so taking hits itself would put it in the way of
        // whatever the pointer is meant for there.
        EXPECT_FALSE(first->HitTest());

        Worker->UndoManager()->Undo();
        // Undo goes back to the single empty sub-panel, not to a slider without items, and the
        // index stays valid at 0.
        ASSERT_EQ(slider->Items().size(), 1);
        EXPECT_EQ(slider->ItemCount(), 1);
        EXPECT_EQ(slider->ItemIndex(), 0);
        EXPECT_EQ(PictureCount(slider), 0);
        EXPECT_EQ(slider->ExistingPictureCount(), 0);
        Worker->UndoManager()->Redo();
        EXPECT_EQ(slider->Items().size(), 5);
        EXPECT_EQ(PictureCount(slider), 5);
    }

    TEST_F(ImageSliderTest, ACancelledChoiceChangesNothing)
    {
        Load();
        auto* slider = Make<TVantImageSlider>("ImageSlider");
        ASSERT_TRUE(slider);
        // An empty list is how a cancelled choice is reported.
        TVantImageSlider::SetPictureChooser([](TVantImageSlider*, int) { return QStringList(); });
        const int steps = Steps();
        int told = 0;
        slider->OnAfterAssistActionKind = [&told](bool&) { ++told; };
        slider->ExecuteAssistActionKind(asMultiImage);
        slider->OnAfterAssistActionKind = nullptr;
        // The callback runs once even though nothing was chosen, so code that waits for the end of
        // the action still hears of it. No undo step is left behind.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(slider->Items().size(), 1);
    }

    TEST_F(ImageSliderTest, TheElementsMissingOrUnknownValuesReadTheirDefaults)
    {
        const QByteArray sub = ContainerControl("ScrollView", "S1", 0, 0, 300, 100, 0);
        // These values are attributes, where the carousel's are child elements. In the last row
        // the unknown animation and type fall back to the same values as missing ones, but the
        // unknown direction gives sidTop and a missing one sidBottom. The aniType attribute there
        // has no effect: the animation is read from animate.
        const struct {
            const char* Attrs;
            TStackPanelAniType Ani;
            bool AutoPlay;
            TImageSliderIndicatorType Type;
            TImageSliderIndicatorDirection Direction;
            int Interval;
        } cases[] = {
            {"", spaPush, false, SiCircle, sidBottom, 3000},
            {R"(animate="spaFade" isAutoPlay="True" indicatorType="SiNumber" indicatorDirection="sidRight" )"
             R"(playInterval="4500")",
             spaFade, true, SiNumber, sidRight, 4500},
            {R"(animate="spaZoom" indicatorType="SiStar" indicatorDirection="sidMiddle" aniType="spaSlide")", spaPush,
             false, SiCircle, sidTop, 3000},
        };
        for (const auto& c : cases) {
            QByteArray slider = ContainerControl("ImageSlider", "IS", 10, 10, 300, 100, 0, sub);
            // Puts the attributes into the opening tag before the slider is loaded.
            slider.replace("<controlProperties>", QByteArray("<controlProperties ") + c.Attrs + ">");
            Load(slider);
            auto* read = qobject_cast<TVantImageSlider*>(Com(QStringLiteral("IS")));
            ASSERT_TRUE(read) << c.Attrs;
            EXPECT_EQ(read->AniType(), c.Ani) << c.Attrs;
            EXPECT_EQ(read->IsAutoPlay(), c.AutoPlay) << c.Attrs;
            EXPECT_EQ(read->IndicatorType(), c.Type) << c.Attrs;
            EXPECT_EQ(read->IndicatorDirection(), c.Direction) << c.Attrs;
            EXPECT_EQ(read->PlayInterval()->FValue, c.Interval) << c.Attrs;
            EXPECT_EQ(read->PlayInterval()->FMin, 1000);
            // The upper limit is ten times the carousel's, which is 100000.
            EXPECT_EQ(read->PlayInterval()->FMax, 1000000);
            EXPECT_EQ(read->PlayInterval()->FFrequency, 500);
            const pugi::xml_node props = read->GetXmlNode().child("controlProperties");
            // What is written back is the value in use, so an unknown name such as spaZoom is
            // replaced by the default's name.
            EXPECT_STREQ(props.attribute("animate").value(), EnumValueName(c.Ani).toUtf8().constData());
            EXPECT_STREQ(props.attribute("isAutoPlay").value(), c.AutoPlay ? "True" : "False");
            EXPECT_EQ(QString::fromUtf8(props.attribute("playInterval").value()), QString::number(c.Interval));
        }
    }

    TEST_F(ImageSliderTest, APageWithAStackPanelAndASliderWritesBackWhatItRead)
    {
        Load();
        auto* stack = Make<TVantStackPanel>("StackPanel", QPointF(20, 20));
        auto* slider = Make<TVantImageSlider>("ImageSlider", QPointF(20, 400));
        ASSERT_TRUE(stack && slider);
        stack->AppendItem();
        stack->SetAniType(spaFade);
        QStringList files = Pictures(3);
        slider->AppendImage(files);
        slider->SetIndicatorType(SiNumber);
        // The ID is kept because the slider is looked up again after the reload instead of being
        // used through the old pointer.
        const QString sliderID = slider->ID();
        ASSERT_TRUE(Worker->SavePageComsData(false));
        // The text of the first save is the yardstick: after a reload, a second save has to give
        // exactly the same text, so a value lost or changed in reading shows up as a difference.
        const std::string first = ElementText(Page->GetPageDocument()->GetControlsData());
        ASSERT_TRUE(Worker->Reload());
        auto* read = qobject_cast<TVantImageSlider*>(Com(sliderID));
        ASSERT_TRUE(read);
        EXPECT_EQ(PictureCount(read), 3);
        EXPECT_EQ(read->IndicatorType(), SiNumber);
        ASSERT_TRUE(Worker->SavePageComsData(false));
        EXPECT_EQ(ElementText(Page->GetPageDocument()->GetControlsData()), first);
    }

    // Notes who sent the page editor's clear message.
    class TClearListener : public IMessageObservable {
    public:
        void DoCommand(TCommand* ACommand) override { Senders << ACommand->ParamObject(); }
        // Limits the listener to the clear message, so each entry in Senders stands for one
        // clearing.
        QStringList DoGetMessageFilter() override { return {ClearPageWorkerMessage}; }
        QList<QObject*> Senders;
    };

    TEST_F(ImageSliderTest, ClearingThePageTellsTheCommandBusFirst)
    {
        TClearListener listener;
        // Registered before the page is loaded, so a clear message sent during loading would be
        // noted too and fail the comparison at the end.
        GetMessageCenter()->RegObservable(&listener);
        Load();
        auto* slider = Make<TVantImageSlider>("ImageSlider");
        ASSERT_TRUE(slider);
        slider->AppendItem();
        Worker->SetIsPreview(true);
        Worker->Clear(false, false);
        // The listener lives on this function's stack and has to be taken off the message center
        // before it goes.
        GetMessageCenter()->UnRegObservable(&listener);
        // Exactly one message is expected, with the page worker as its sender; a second one would
        // fail as well.
        EXPECT_EQ(listener.Senders, QList<QObject*>{Worker});
    }

} // namespace
} // namespace vantplex::test
