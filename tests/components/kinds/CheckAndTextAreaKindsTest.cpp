// The check box and the radio button (sizes, status pictures, presses in preview on a fake
// clock with a recording interaction player, events offered, stored statuses) and the text
// area with its demo-text filler and auto-fill dialog.
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "KindsFixture.h"
#include "components/InteractionServices.h"
#include "components/kinds/text/FormTextAreaAutoFillDlg.h"
#include "components/kinds/forms/VantCheckBox.h"
#include "components/kinds/text/VantTextArea.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/GraphicsUtils.h"

using namespace vantplex::test;

namespace {

// Fixture for the form and text kinds. It replaces two global services for the length of a test:
// the clock, which moves only when told to, and the interaction player, which notes the event type
// in Started instead of playing anything. Press and SetPreview drive components as a user would in
// preview.
class CheckAndTextAreaKindsTest : public KindsTestBase {
protected:
    void SetUp() override
    {
        KindsTestBase::SetUp();
        TVantClock::UseFakeClock(1000);
        // The player is handed a behaviour, not an event, so the event is found by searching the
        // source's entries for the one whose first behaviour is that very object. An event without
        // behaviours therefore never shows up in Started.
        SetInteractionStartProc([this](TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent*) {
            for (TInteractiveEntry* entry : ASource->InteractiveEntries().Items)
                for (TInteractiveEvent* event : entry->Data.EventItems)
                    if (event->FirstBehaviour() == ABehaviour)
                        Started << event->EventType;
        });
    }
    void TearDown() override
    {
        // The installed callback captures this fixture, so it must be removed before the fixture
        // is destroyed. The services are restored before the base class tears down the page.
        SetInteractionStartProc({});
        TVantClock::UseRealClock();
        KindsTestBase::TearDown();
    }
    // Preview on or off for every component of the page.
    void SetPreview(bool AValue)
    {
        // The worker and the components each hold a preview flag, and both are set here. A
        // component made afterwards does not get the call, so create the components first.
        Worker.Preview = AValue;
        for (TVantComponent* com : Root->Items())
            com->SetIsPreview(AValue);
    }
    static void Press(TVantComponent* ACom)
    {
        // The pointer first moves over the component, then presses and releases at the same point.
        // The shift state is empty on release because the button is no longer down.
        ACom->MouseMove({}, 5, 5);
        ACom->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 5, 5);
        ACom->MouseUp(Qt::LeftButton, {}, 5, 5);
        // Puts a full second of fake time between one press and the next.
        TVantClock::Advance(1000);
    }
    static qreal LineHeight(const QFont& AFont) { return QFontMetricsF(AFont).height(); }
    // The left-most and right-most columns with ink.
    static std::pair<int, int> InkColumns(const QImage& AImage)
    {
        // Starting values beyond both edges make a blank image return {width, -1}, so left is
        // greater than right when nothing dark was found.
        int left = AImage.width(), right = -1;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (qGray(AImage.pixel(x, y)) < 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
    // Answers the next modal dialog by clicking its OK or Cancel button, once it shows.
    static void AnswerNextDialog(bool AOk)
    {
        // Call this before opening the dialog, because the opening call does not return until the
        // dialog closes. The timer then fires inside the dialog's own event loop, and it queues
        // itself again if the dialog is not yet the active modal window.
        QTimer::singleShot(0, [AOk] {
            auto* dialog = qobject_cast<TFrm_TextAreaAutoFillDlg*>(QApplication::activeModalWidget());
            if (!dialog) {
                AnswerNextDialog(AOk);
                return;
            }
            (AOk ? dialog->ButtonOK() : dialog->ButtonCancel())->click();
        });
    }

    QStringList Started;
};

// ---------------------------------------------------------------------------------------
// check box

TEST_F(CheckAndTextAreaKindsTest, CheckBoxSizesItselfToPictureAndCaption)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        // Set before the box is made, since the default caption is taken from the interface
        // language at creation.
        Language = QStringLiteral("中文简体");
        auto* box = Make<TVantCheckBox>("CheckBox");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->CheckBoxStatus(), MfSelected);
        EXPECT_EQ(box->Text(), QStringLiteral("复选框"));
        const QFont font = box->TextFont();
        EXPECT_EQ(box->Width(), std::ceil(CalSingleLineTextWidth(box->Text(), font)) + 23);
        // The taller of text line and 15 pixel picture decides, plus 12: a line of 17.2 gives 18 +
        // 12 = 30, a line of 12 gives 15 + 12 = 27.
        EXPECT_EQ(box->Height(), std::max<qreal>(std::ceil(LineHeight(font)), 15) + 12);
        // Even with auto size off, a new caption still resizes the box, as the next expectations
        // show.
        box->SetIsAutoSize(false);
        box->SetText(QStringLiteral("Remember me"));
        EXPECT_EQ(box->Width(), std::ceil(CalSingleLineTextWidth("Remember me", font)) + 23);
        box->SetText(QString());
        EXPECT_EQ(box->Text(), "");
        // Without a caption the usual additions of 23 and 12 are dropped and a fixed size remains.
        EXPECT_EQ(box->Size(), QSizeF(18, 15));
        ClearPage();
    }
}

TEST_F(CheckAndTextAreaKindsTest, CheckBoxDrawsThePictureOfItsStatusAndPalesDisabledCaptions)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* box = Make<TVantCheckBox>("CheckBox");
        box->SetText(QStringLiteral("WWW"));
        QList<QImage> renders;
        for (TVantComStatus status : {MfEnabled, MfSelected, MfDisabled, MfSelectedAndDisabled}) {
            box->SetCheckBoxStatus(status);
            renders << Render(box);
        }
        // All six pairs of statuses are compared, on the left 16 columns only, so that a
        // difference in caption colour cannot stand in for a difference in the picture.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_NE(renders[i].copy(0, 0, 16, renders[i].height()),
                          renders[j].copy(0, 0, 16, renders[j].height()))
                    << EnumValueName(look).toStdString() << " " << i << " " << j;
        // The caption: black while enabled, pale while disabled.
        const auto darkest = [](const QImage& AImage) {
            int gray = 255;
            for (int y = 0; y < AImage.height(); ++y)
                for (int x = 24; x < AImage.width(); ++x)
                    gray = std::min(gray, qGray(AImage.pixel(x, y)));
            return gray;
        };
        // The indexes follow the order of the status list above: 1 is selected, 2 disabled, 3
        // selected and disabled.
        EXPECT_LT(darkest(renders[1]), 80);
        EXPECT_GT(darkest(renders[2]), 170);
        EXPECT_GT(darkest(renders[3]), 170);
        ClearPage();
    }
}

TEST_F(CheckAndTextAreaKindsTest, CheckBoxPressedInPreviewTogglesAndFiresItsEvents)
{
    auto* box = Make<TVantCheckBox>("CheckBox");
    TInteractiveEntry* entry = box->InteractiveEntries().Items[0];
    // Each event gets an action because the recorder recognises an event by its first behaviour.
    // The box is its own target here.
    for (const QString& event : {EventCheckedChangeTrue, EventCheckedChangeFalse})
        box->AddInteractiveCmd(entry, event, box, "Move", true);
    Render(box);
    SetPreview(true);
    Press(box);
    // A new box starts as MfSelected, so the first press unchecks it and fires the false event,
    // and the second one reverses that.
    EXPECT_EQ(box->CheckBoxStatus(), MfEnabled);
    EXPECT_EQ(Started, QStringList({"atCheckedChangeFalse"}));
    Press(box);
    EXPECT_EQ(box->CheckBoxStatus(), MfSelected);
    EXPECT_EQ(Started, QStringList({"atCheckedChangeFalse", "atCheckedChangeTrue"}));
    // Disabled check boxes neither change nor fire.
    for (TVantComStatus status : {MfDisabled, MfSelectedAndDisabled}) {
        box->SetCheckBoxStatus(status);
        Press(box);
        EXPECT_EQ(box->CheckBoxStatus(), status);
    }
    // Still the two entries from the enabled presses, so the presses on the disabled boxes added
    // nothing.
    EXPECT_EQ(Started.size(), 2);
    SetPreview(false);
    // In the editor a press only selects.
    box->SetCheckBoxStatus(MfEnabled);
    Press(box);
    EXPECT_EQ(box->CheckBoxStatus(), MfEnabled);
}

TEST_F(CheckAndTextAreaKindsTest, CheckBoxOffersItsTwoEventsAsTriggersAndTheBasicOnesAsTarget)
{
    auto* box = Make<TVantCheckBox>("CheckBox");
    TEventRecoList events;
    // The order matters to the checks below: the checked event comes first, the unchecked one
    // second.
    box->GetInteractiveEventsSupported(events);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].EventType, "atCheckedChangeTrue");
    EXPECT_EQ(events[0].EventCaption, QStringLiteral("勾选时"));
    EXPECT_EQ(events[1].EventType, "atCheckedChangeFalse");
    EXPECT_EQ(events[1].EventCaption, QStringLiteral("不勾选时"));
    for (const TEventReco& event : events) {
        EXPECT_EQ(event.EventCategory, ecExtand);
        EXPECT_TRUE(event.IsMust);
    }
    TEventRecoList target;
    box->GetEventsSupportedAsTarget(target);
    QStringList types;
    for (const TEventReco& event : target)
        types << event.EventType;
    EXPECT_TRUE(types.contains("atClick"));
    EXPECT_FALSE(types.contains("atCheckedChangeTrue"));
    // Another component's interaction offers the check events (they are must) even though
    // a button takes only basic events as a target.
    TVantComponent* button = Make("Button");
    // The list is passed in still holding the two events from before, so a count of 2 also means
    // that they are not appended a second time.
    box->QueryInteractiveEventsSupported(events, button);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(CheckAndTextAreaKindsTest, StoredStatusesAndDirections)
{
    auto* box = Make<TVantCheckBox>("CheckBox");
    box->SetCheckBoxStatus(MfDisabled);
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(box->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_STREQ(props.child("state").text().get(), "MfDisabled");
    auto* copy = Make<TVantCheckBox>("CheckBox");
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->CheckBoxStatus(), MfDisabled);
    // A missing or unknown status keeps the status.
    copy->SetCheckBoxStatus(MfEnabled);
    props.child("state").text().set("MfHalfChecked");
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->CheckBoxStatus(), MfEnabled);
    props.remove_child("state");
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->CheckBoxStatus(), MfEnabled);

    auto* radio = Make<TVantRadioButton>("RadioButton");
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->CheckBoxStatus(), MfSelected);
    EXPECT_EQ(radio->RadioDirection(), rdRadioLeft);
    EXPECT_EQ(radio->Text(), "RadioButton"); // the catalogue name under an English interface
    radio->SetRadioDirection(rdRadioRight);
    radio->SetCheckBoxStatus(MfSelectedAndDisabled);
    pugi::xml_node radioElement = doc.append_copy(radio->GetXmlNode());
    pugi::xml_node radioProps = radioElement.child("controlProperties");
    EXPECT_STREQ(radioProps.child("state").text().get(), "MfSelectedAndDisabled");
    EXPECT_STREQ(radioProps.child("radioDirection").text().get(), "rdRadioRight");
    auto* radioCopy = Make<TVantRadioButton>("RadioButton");
    radioCopy->SetXmlNode(radioElement);
    EXPECT_EQ(radioCopy->RadioDirection(), rdRadioRight);
    EXPECT_EQ(radioCopy->CheckBoxStatus(), MfSelectedAndDisabled);
    // Unlike the status, an unknown direction is not kept: the copy stood at rdRadioRight and
    // falls back to rdRadioLeft.
    radioProps.child("radioDirection").text().set("rdBogus");
    radioCopy->SetXmlNode(radioElement);
    EXPECT_EQ(radioCopy->RadioDirection(), rdRadioLeft);
}

TEST_F(CheckAndTextAreaKindsTest, RadioButtonCircleOnEitherSideCaptionFromTheLeft)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* radio = Make<TVantRadioButton>("RadioButton");
        radio->SetText(QStringLiteral("WWWW"));
        const QFont font = radio->TextFont();
        const qreal tw = std::ceil(CalSingleLineTextWidth("WWWW", font));
        EXPECT_EQ(radio->Size(), QSizeF(tw + 20, std::max<qreal>(std::ceil(LineHeight(font)), 15) + 12));
        radio->SetIsAutoSize(false);
        // Forty pixels more than the fitted tw + 20 open a gap, so a circle at the right edge is
        // clearly apart from a caption that starts at the left.
        radio->SetWidth(static_cast<float>(tw + 60));
        const QRectF content = radio->GetContentRect();
        // Only the outermost ink is measured. With the circle on the left, the right-most ink is
        // the end of the caption, which must come within 20 + tw of the content's start, give or
        // take two pixels.
        auto [left, right] = InkColumns(Render(radio));
        EXPECT_LE(left, content.left() + 2);            // the circle
        EXPECT_LT(right, content.left() + 20 + tw + 2); // the caption after it

        radio->SetRadioDirection(rdRadioRight);
        std::tie(left, right) = InkColumns(Render(radio));
        EXPECT_LE(left, content.left() + 3);   // the caption from the left
        EXPECT_GE(right, content.right() - 3); // the circle at the right
        // The size follows the text even when auto size is off.
        radio->SetText(QString());
        EXPECT_EQ(radio->Size(), QSizeF(15, 15));
        ClearPage();
    }
}

// ---------------------------------------------------------------------------------------
// text area and demo text

TEST_F(CheckAndTextAreaKindsTest, NewTextAreaShowsOneDemoParagraph)
{
    for (const auto& [platform, size] :
         {std::pair{MtDesktop, QSizeF(240, 72)}, std::pair{MtMobile, QSizeF(240, 150)}}) {
        // The platform is chosen before the area is made, because the initial height depends on
        // it: 72 on the desktop, 150 on mobile.
        UsePlatform(platform);
        auto* area = Make<TVantTextArea>("TextArea");
        ASSERT_TRUE(area);
        EXPECT_EQ(area->Size(), size);
        EXPECT_FALSE(area->BorderVisible());
        EXPECT_TRUE(area->GetIsAutoFillState());
        ASSERT_TRUE(area->Text().endsWith("\r\n"));
        // The generated text ends in a line break that the paragraph list does not contain, so its
        // two characters are cut before the lookup.
        const QString paragraph = area->Text().chopped(2);
        EXPECT_TRUE(area->AutoFiller()->ParagraphList().contains(paragraph)) << paragraph.toStdString();
        // The cast starts from the base class pointer, the way code that knows only components
        // would find out whether one can be filled.
        EXPECT_TRUE(dynamic_cast<IAutoFill*>(static_cast<TVantComponent*>(area)));
    }
}

TEST_F(CheckAndTextAreaKindsTest, FillerPicksParagraphsAndEveryOneOfThem)
{
    TVantAutoFillTexter demo;
    ASSERT_EQ(demo.ParagraphList().size(), 15);
    for (const QString& paragraph : demo.ParagraphList())
        EXPECT_FALSE(paragraph.isEmpty());
    // A fixed seed makes the draws repeatable. With 15 paragraphs, 300 draws leave a given one out
    // with a chance of about one in a billion.
    demo.Generator().seed(2024);
    QSet<QString> seen;
    for (int i = 0; i < 300; ++i) {
        const QString text = demo.MakeText(1);
        ASSERT_TRUE(text.endsWith("\r\n"));
        seen.insert(text.chopped(2));
    }
    EXPECT_EQ(seen.size(), 15); // the last paragraph too
    // Several paragraphs are separated by an empty line.
    const QStringList three = demo.MakeText(3).chopped(2).split("\r\n\r\n");
    EXPECT_EQ(three.size(), 3);

    TVantAutoFillTexter missing(QStringLiteral("/nonexistent/paraDemo.dat"));
    EXPECT_TRUE(missing.ParagraphList().isEmpty());
    EXPECT_EQ(missing.MakeText(1), "");
    // A count of 0 asks for all paragraphs. With none loaded only the closing line break is left,
    // while asking for 1 is more than there are and gives an empty text.
    EXPECT_EQ(missing.MakeText(0), "\r\n");

    QTemporaryDir dir;
    const QString path = dir.filePath("paraDemo.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixed line ends on purpose: both CRLF and LF separate paragraphs, and the final line break
    // does not produce an empty fourth one.
    file.write("Eins\r\nZwei\nDrei\n");
    file.close();
    TVantAutoFillTexter small(path);
    EXPECT_EQ(small.ParagraphList(), QStringList({"Eins", "Zwei", "Drei"}));
    EXPECT_EQ(small.MakeText(4), "");
    // With three paragraphs loaded, 0 returns all three, while 4 exceeds the supply and returns
    // nothing instead of repeating any.
    EXPECT_EQ(small.MakeText(0).chopped(2).split("\r\n\r\n").size(), 3);
}

TEST_F(CheckAndTextAreaKindsTest, TextAreaShowsItsTextWithoutMarkupAndClearsForGood)
{
    auto* area = Make<TVantTextArea>("TextArea");
    area->SetText(QStringLiteral("a *b* c"));
    // The asterisks disappear together with the space before the opening one, while the space
    // after the closing one stays.
    EXPECT_EQ(area->ShownText(), "ab c");
    area->ClearFill();
    EXPECT_EQ(area->Text(), "");
    // Setting an empty text after clearing must not bring a demo paragraph back.
    area->SetText(QString());
    EXPECT_EQ(area->Text(), "");
    Render(area); // nothing to draw, nothing fails
    area->AutoFiller()->Generator().seed(7);
    area->AutoFill(1);
    EXPECT_TRUE(area->AutoFiller()->ParagraphList().contains(area->Text().chopped(2)));
    // Asking for more paragraphs than there are leaves no text.
    area->AutoFill(99);
    EXPECT_EQ(area->Text(), "");
    // The area was left empty just before, so the text found afterwards was put there by switching
    // the auto-fill state off.
    area->SetIsAutoFillState(false);
    EXPECT_FALSE(area->GetIsAutoFillState());
    EXPECT_FALSE(area->Text().isEmpty());
}

TEST_F(CheckAndTextAreaKindsTest, AutoFillDialogOkFillsOneParagraphCancelNothing)
{
    auto* area = Make<TVantTextArea>("TextArea");
    area->SetText(QStringLiteral("Mine"));
    // The answer is queued before each opening. Cancel comes first so that the user's own text is
    // still there to be compared.
    AnswerNextDialog(false);
    area->ShowAutoFillDlg();
    EXPECT_EQ(area->Text(), "Mine");
    AnswerNextDialog(true);
    area->ShowAutoFillDlg();
    ASSERT_TRUE(area->Text().endsWith("\r\n"));
    EXPECT_TRUE(area->AutoFiller()->ParagraphList().contains(area->Text().chopped(2)));

    TFrm_TextAreaAutoFillDlg dialog;
    EXPECT_EQ(dialog.Title(), "Auto Fill");
    EXPECT_EQ(dialog.GroupMode()->title(), "Mode");
    EXPECT_EQ(dialog.RadioParagraphs()->text(), "Paragraphs");
    EXPECT_EQ(dialog.RadioLists()->text(), "Lists");
}

TEST_F(CheckAndTextAreaKindsTest, TextAreaBorderTakesTheScrollBarAlong)
{
    auto* area = Make<TVantTextArea>("TextArea");
    area->SetBorderVisible(true);
    area->SetShowVerticalScrollBar(true);
    // Emptied here and again before the border returns, so each row message is known to come from
    // the border change next to it.
    Worker.Log.clear();
    area->SetBorderVisible(false);
    EXPECT_FALSE(area->ShowVerticalScrollBar());
    EXPECT_TRUE(Worker.Log.contains("visible ShowVerticalScrollBar 0"));
    EXPECT_TRUE(Worker.Log.contains("visible VScrollProgress 0"));
    Worker.Log.clear();
    area->SetBorderVisible(true);
    EXPECT_FALSE(area->ShowVerticalScrollBar()); // not back by itself
    EXPECT_TRUE(Worker.Log.contains("visible ShowVerticalScrollBar 1"));
}

TEST_F(CheckAndTextAreaKindsTest, TextAreaWrapsItsLinesWithTheirSpacing)
{
    auto* area = Make<TVantTextArea>("TextArea");
    area->SetText(QStringLiteral("first line of the area\r\nsecond\r\nthird"));
    area->SetHeight(200);
    const auto lowestInk = [](const QImage& AImage) {
        // Rows are scanned from top to bottom, so the last assignment holds the lowest inked row.
        // A blank image returns -1.
        int lowest = -1;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (qGray(AImage.pixel(x, y)) < 140)
                    lowest = y;
        return lowest;
    };
    // With the text anchored at the top, extra spacing can only push ink downwards, which makes
    // the two measurements comparable.
    area->SetTextVAlign(VaTop);
    const int single = lowestInk(Render(area));
    TRange spacing = *area->LineSpacingMultiple();
    spacing.FValue = 2;
    area->SetLineSpacingMultiple(&spacing);
    const int doubled = lowestInk(Render(area));
    const qreal line = QFontMetricsF(area->TextFont()).size(Qt::TextSingleLine, "YLk").height();
    // Doubling the spacing moves the third line by two line heights, not three, so the first line
    // stays where it was and the extra space goes in after it.
    EXPECT_NEAR(doubled - single, 2 * line, 3);
    // A narrow area wraps the first line: its ink reaches further down.
    spacing.FValue = 1;
    area->SetLineSpacingMultiple(&spacing);
    area->SetWidth(60);
    // One more wrapped line lowers the ink by about a full line, so half a line is a threshold
    // that rounding cannot reach.
    EXPECT_GT(lowestInk(Render(area)), single + line / 2);
    // Hidden, it draws nothing in the preview.
    Worker.Preview = true;
    // Both the worker and the area are put in preview, as hiding is checked there and not in the
    // editor.
    area->SetIsPreview(true);
    area->SetIsShow(false);
    EXPECT_EQ(lowestInk(Render(area)), -1);
}

} // namespace
