#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include "controls/HintManager.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/CalloutRectangle.h"
#include "support/HoverEvents.h"

using vantplex::test::SendEnter;
using vantplex::test::SendLeave;

namespace {

// A control that counts the events it gets itself.
class TCountingControl : public QWidget {
public:
    using QWidget::QWidget;
    int Enters = 0, Leaves = 0, Presses = 0, ToolTips = 0;

protected:
    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::ToolTip)
            ++ToolTips;
        return QWidget::event(AEvent);
    }
    void enterEvent(QEnterEvent*) override { ++Enters; }
    void leaveEvent(QEvent*) override { ++Leaves; }
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
};

void AskToolTip(QWidget* AControl)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), AControl->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(AControl, &help);
}

// A form of 800 x 600 with one control in it.
struct THintForm {
    THintForm()
    {
        TVantClock::UseFakeClock();
        Form.resize(800, 600);
        Control = new TCountingControl(&Form);
        Control->setGeometry(100, 40, 80, 24);
        Form.show();
    }
    ~THintForm() { TVantClock::UseRealClock(); }
    QWidget Form;
    TCountingControl* Control;
    THintManager Hints;
};

} // namespace

TEST(HintManager, ShowTimeGrowsWithTheFirstRegisteredText)
{
    const QList<std::pair<int, int>> cases = {{0, 2500},         {10, 2500},       {11, 5000},  {25, 5000},
                                              {26, 10000},       {50, 10000},      {51, 20000}, {99, 20000},
                                              {100, 1000000000}, {400, 1000000000}};
    for (const auto& [length, time] : cases) {
        THintManager hints;
        QWidget control;
        hints.SetHint(&control, QString(length, QLatin1Char('x')));
        EXPECT_EQ(hints.TimeShow(), time) << length;
        EXPECT_EQ(THintManager::ShowTimeForLength(length), time) << length;
    }

    // A longer text for a registered control changes the text, not the time; the control
    // registered last decides it.
    THintManager hints;
    QWidget first, second;
    hints.SetHint(&first, QStringLiteral("短"));
    hints.SetHint(&first, QString(60, QLatin1Char('x')), QStringLiteral("help-1"));
    EXPECT_EQ(hints.TimeShow(), 2500);
    EXPECT_EQ(THintManager::HintText(&first), QString(60, QLatin1Char('x')));
    EXPECT_EQ(THintManager::HelpID(&first), QStringLiteral("help-1"));
    hints.SetHint(&second, QString(30, QLatin1Char('x')));
    EXPECT_EQ(hints.TimeShow(), 10000);

    // Times only when greater than 0; the flag always.
    hints.Init(0, 0, true, 0xFFFACF4Eu, 0xFF725603u, 0xFF403102u);
    EXPECT_EQ(hints.TimeBefore(), 300);
    EXPECT_EQ(hints.TimeShow(), 10000);
    EXPECT_TRUE(hints.DynamicTime());
    hints.Init(150, 700, false, 0, 0, 0);
    EXPECT_EQ(hints.TimeBefore(), 150);
    EXPECT_EQ(hints.TimeShow(), 700);
}

TEST(HintManager, CalloutShowsUnderTheControlAfterItsTime)
{
    THintForm f;
    f.Hints.Init(-1, -1, false, 0xFFFACF4Eu, 0xFF725603u, 0xFF403102u);
    f.Hints.SetHint(f.Control, QStringLiteral("保存 (Ctrl+S)"));
    EXPECT_EQ(f.Hints.Callout(), nullptr);
    SendEnter(f.Control);
    ASSERT_NE(f.Hints.Callout(), nullptr);
    TCalloutRectangle* callout = f.Hints.Callout();
    EXPECT_EQ(callout->parentWidget(), &f.Form);
    EXPECT_FALSE(callout->isVisible());
    TVantClock::Advance(299);
    EXPECT_FALSE(callout->isVisible());
    TVantClock::Advance(1);
    EXPECT_TRUE(callout->isVisible());
    EXPECT_EQ(f.Hints.Label()->Text(), QStringLiteral("保存 (Ctrl+S)"));
    EXPECT_EQ(callout->FillColor(), 0xFFFACF4Eu);
    EXPECT_EQ(callout->StrokeColor(), 0xFF725603u);
    EXPECT_EQ(f.Hints.Label()->FontColor, 0xFF403102u);
    EXPECT_EQ(callout->pos(), QPoint(100, 66));
    EXPECT_EQ(callout->CalloutPosition(), TCalloutPosition::Top);
    EXPECT_DOUBLE_EQ(callout->CalloutOffset(), 12);
    // The text fits the label, which keeps 6 pixels from the left edge.
    const QFontMetrics metrics([] {
        QFont font;
        font.setPixelSize(12);
        return font;
    }());
    EXPECT_GE(f.Hints.Label()->width(), metrics.horizontalAdvance(f.Hints.Label()->Text()));
    EXPECT_EQ(f.Hints.Label()->x(), 6);
    EXPECT_FALSE(f.Hints.HelpButton()->isVisible());

    // The hint runs its time (5000 ms for these 11 characters), then hides.
    TVantClock::Advance(4999);
    EXPECT_TRUE(callout->isVisible());
    TVantClock::Advance(1);
    EXPECT_FALSE(callout->isVisible());
}

TEST(HintManager, CalloutStaysInsideTheForm)
{
    THintForm f;
    f.Hints.SetHint(f.Control, QStringLiteral("提示文字"));

    // Near the right edge: 5 pixels inside, the arrow still at the control's left edge.
    f.Control->move(780, 40);
    SendEnter(f.Control);
    TCalloutRectangle* callout = f.Hints.Callout();
    EXPECT_EQ(callout->geometry().right() + 1, 795);
    EXPECT_DOUBLE_EQ(callout->CalloutOffset(), std::max(12, 780 - callout->x()));
    SendLeave(f.Control);

    // Near the bottom: above the control, the arrow pointing down.
    f.Control->move(100, 580);
    SendEnter(f.Control);
    EXPECT_EQ(callout->CalloutPosition(), TCalloutPosition::Bottom);
    EXPECT_EQ(callout->y(), 580 + 24 + 2 - callout->height() - 25);
    EXPECT_LT(callout->geometry().bottom(), 580 + 24);
    // The label's margins turn round: 2 on top.
    EXPECT_EQ(f.Hints.Label()->y(), 2);
    SendLeave(f.Control);

    // A very long line is cut at 600 pixels of text, never wrapped.
    f.Control->move(100, 40);
    f.Hints.SetHint(f.Control, QString(2000, QLatin1Char('W')));
    SendEnter(f.Control);
    EXPECT_LE(callout->width(), 616);
    EXPECT_EQ(callout->width(), 616);
    EXPECT_EQ(callout->height(), f.Hints.Label()->height() + 10);
}

TEST(HintManager, PressAndLeaveHideButTheControlStillGetsItsEvents)
{
    THintForm f;
    f.Hints.SetHint(f.Control, QStringLiteral("提示"));
    SendEnter(f.Control);
    TVantClock::Advance(300);
    ASSERT_TRUE(f.Hints.IsShowing());
    QTest::mousePress(f.Control, Qt::LeftButton);
    EXPECT_FALSE(f.Hints.IsShowing());
    // Waiting, then leaving: nothing shows.
    SendEnter(f.Control);
    SendLeave(f.Control);
    TVantClock::Advance(1000);
    EXPECT_FALSE(f.Hints.IsShowing());
    EXPECT_EQ(f.Control->Enters, 2);
    EXPECT_EQ(f.Control->Leaves, 1);
    EXPECT_EQ(f.Control->Presses, 1);

    // Qt's tool tip never reaches a control with a hint.
    AskToolTip(f.Control);
    EXPECT_EQ(f.Control->ToolTips, 0);

    // Cancelled: the control is on its own again, its text kept.
    f.Hints.CancelHint(f.Control);
    EXPECT_FALSE(f.Hints.HasHint(f.Control));
    AskToolTip(f.Control);
    EXPECT_EQ(f.Control->ToolTips, 1);
    SendEnter(f.Control);
    TVantClock::Advance(1000);
    EXPECT_FALSE(f.Hints.IsShowing());
    EXPECT_EQ(f.Control->Enters, 3);
    EXPECT_EQ(THintManager::HintText(f.Control), QStringLiteral("提示"));
}

TEST(HintManager, AHelpIdentifierShowsTheHelpButton)
{
    THintForm f;
    QImage up(16, 16, QImage::Format_ARGB32_Premultiplied);
    up.fill(Qt::blue);
    QImage down(16, 16, QImage::Format_ARGB32_Premultiplied);
    down.fill(Qt::red);
    f.Hints.SetHelpButtonBitmap(up);
    f.Hints.SetHelpButtonDownBitmap(down);
    auto* plain = new QWidget(&f.Form);
    plain->setGeometry(300, 40, 80, 24);
    f.Hints.SetHint(plain, QStringLiteral("提示"));
    f.Hints.SetHint(f.Control, QStringLiteral("提示"), QStringLiteral("ctx-7"));

    SendEnter(plain);
    const int plainWidth = f.Hints.Callout()->width();
    SendLeave(plain);
    SendEnter(f.Control);
    TVantClock::Advance(300);
    THelpButton* help = f.Hints.HelpButton();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->ContextID(), QStringLiteral("ctx-7"));
    // The button and its margin widen the callout; the label moves right of it.
    EXPECT_EQ(f.Hints.Callout()->width(), plainWidth + 20 + 6);
    EXPECT_EQ(help->x(), 6);
    EXPECT_EQ(f.Hints.Label()->x(), 6 + 20 + 6);
    // Hover falls back to the normal picture; pressing shows the pressed one; a release
    // over it asks for the context's help.
    QString asked;
    help->OnHelp = [&](const QString& AContext) { asked = AContext; };
    const QPoint centre = help->geometry().center();
    QTest::mouseMove(f.Hints.Callout(), centre);
    EXPECT_EQ(help->CurrentIcon().pixel(8, 8), up.pixel(8, 8));
    QTest::mousePress(f.Hints.Callout(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(help->CurrentIcon().pixel(8, 8), down.pixel(8, 8));
    QTest::mouseRelease(f.Hints.Callout(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(help->CurrentIcon().pixel(8, 8), up.pixel(8, 8));
    EXPECT_EQ(asked, QStringLiteral("ctx-7"));
}

TEST(HintManager, ADestroyedControlIsForgotten)
{
    THintForm f;
    auto* control = new QWidget(&f.Form);
    control->setGeometry(10, 10, 30, 20);
    f.Hints.SetHint(control, QStringLiteral("提示"));
    SendEnter(control);
    delete control;
    TVantClock::Advance(1000);
    EXPECT_FALSE(f.Hints.IsShowing());
    // The others stay registered; ClearHint takes them all out.
    f.Hints.SetHint(f.Control, QStringLiteral("提示"));
    EXPECT_TRUE(f.Hints.HasHint(f.Control));
    f.Hints.ClearHint();
    EXPECT_FALSE(f.Hints.HasHint(f.Control));
}

namespace {

void MoveOver(QWidget* AViewport, const QPoint& AAt)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(AAt), AViewport->mapToGlobal(QPointF(AAt)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(AViewport, &move);
}

} // namespace

TEST(HintManager, TheRowsOfAViewShowTheirOwnHintsUnderTheRow)
{
    THintForm f;
    auto* list = new QListWidget(&f.Form);
    list->setGeometry(300, 100, 200, 120);
    list->show();
    for (const char* text : {"甲", "", "第三行"}) {
        auto* item = new QListWidgetItem(QStringLiteral("row"), list);
        item->setData(THintManager::KItemHintRole, QString::fromUtf8(text));
    }
    f.Hints.SetItemHints(list);
    EXPECT_TRUE(f.Hints.HasItemHints(list));
    QWidget* viewport = list->viewport();
    const QRect third = list->visualItemRect(list->item(2));
    MoveOver(viewport, third.center());
    TVantClock::Advance(299);
    EXPECT_FALSE(f.Hints.IsShowing());
    TVantClock::Advance(1);
    ASSERT_TRUE(f.Hints.IsShowing());
    EXPECT_EQ(f.Hints.Label()->Text(), QStringLiteral("第三行"));
    EXPECT_EQ(f.Hints.Callout()->pos(), viewport->mapTo(&f.Form, third.bottomLeft() + QPoint(0, 3)));
    // It runs the usual show time, then hides and stays hidden over that row.
    TVantClock::Advance(f.Hints.TimeShow());
    EXPECT_FALSE(f.Hints.IsShowing());
    MoveOver(viewport, third.center() + QPoint(1, 0));
    TVantClock::Advance(1000);
    EXPECT_FALSE(f.Hints.IsShowing());

    // A row without text and the space below the rows show nothing.
    for (const QPoint& at : {list->visualItemRect(list->item(1)).center(), QPoint(100, 110)}) {
        MoveOver(viewport, list->visualItemRect(list->item(0)).center());
        MoveOver(viewport, at);
        TVantClock::Advance(1000);
        EXPECT_FALSE(f.Hints.IsShowing()) << at.x() << "," << at.y();
    }

    // A view gone while its row waits is forgotten.
    MoveOver(viewport, list->visualItemRect(list->item(0)).center());
    delete list;
    TVantClock::Advance(1000);
    EXPECT_FALSE(f.Hints.IsShowing());
}
