/*
 * Checks a bar of tab buttons built from comma-separated text or from a list of captions with
 * data. New tabs select the first one; later selections come from code, clicks or the popup menu,
 * and the tests compare which of OnSelected, OnItemClick and OnChange each way raises. The rest
 * covers layout and drawing in the flat, old and button styles, including the arrows that scroll
 * tabs which do not fit. Most tests use a bar that is never shown, so visibility is read from the
 * hidden flag and painting from grab.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "controls/tabs/UxTabButtons.h"
#include "foundation/forms/UXSpeedButton.h"

namespace {

// Records what a bar reports, in order. The handlers hold this object's address, so it must stay
// in place while the bar can still raise events; whatever happened before Watch is not recorded.
struct TBarLog {
    std::vector<int> Selected;
    std::vector<QVariant> Clicked;
    int Changes = 0;

    void Watch(TUxTabButtonBar& ABar)
    {
        ABar.OnSelected = [this](QObject*, int AIndex) { Selected.push_back(AIndex); };
        ABar.OnItemClick = [this](QObject*, const QVariant& AData) { Clicked.push_back(AData); };
        ABar.OnChange = [this](QObject*) { ++Changes; };
    }
};

QStringList Captions(const TUxTabButtonBar& ABar)
{
    QStringList list;
    for (const TUxTabButton* tab : ABar.Items())
        list << tab->Text();
    return list;
}

// Asks isHidden and not isVisible, because in a bar that was never shown isVisible would be false
// for every tab.
QList<int> ShownTabs(const TUxTabButtonBar& ABar)
{
    QList<int> shown;
    for (int i = 0; i < ABar.Count(); ++i)
        if (!ABar.Items()[i]->isHidden())
            shown << i;
    return shown;
}

} // namespace

TEST(UxTabButtons, TheTextIsCutAtEveryCommaIntoTabsOfEqualWidth)
{
    TUxTabButtonBar bar;
    EXPECT_EQ(bar.size(), QSize(240, 30));
    struct TCase {
        const char* Text;
        QStringList Tabs;
    } cases[] = {
        {"", {}},
        {"a,,b", {"a", "", "b"}},
        {"属性,布局,链接", {"属性", "布局", "链接"}},
        {" x , y", {" x ", " y"}},
    };
    // Two commas in a row make an empty tab, blanks around a caption are kept, and an empty text
    // makes no tabs and therefore index -1.
    for (const TCase& c : cases) {
        bar.SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(Captions(bar), c.Tabs) << c.Text;
        EXPECT_EQ(bar.SelectedIndex(), c.Tabs.isEmpty() ? -1 : 0) << c.Text;
    }
    bar.SetText(QStringLiteral("属性,布局,链接"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.Items()[i]->geometry(), QRect(80 * i, 0, 80, 30)) << i;
    // Qt holds back resize events from a hidden widget, so the bar is shown first to lay out its
    // tabs at once.
    bar.show();
    bar.resize(301, 40);
    // 301 / 3 is cut to 100, so the third tab starts at 200 and one pixel stays free at the right.
    EXPECT_EQ(bar.Items()[2]->geometry(), QRect(200, 0, 100, 40));
}

TEST(UxTabButtons, SelectedIndexIsClampedAndAnUnchangedIndexRaisesNothing)
{
    TUxTabButtonBar bar;
    TBarLog log;
    log.Watch(bar);
    // A bar without tabs: nothing, and -1.
    bar.SetSelectedIndex(2);
    EXPECT_EQ(bar.SelectedIndex(), -1);
    EXPECT_TRUE(log.Selected.empty());

    bar.SetText(QStringLiteral("a,b,c"));
    // Setting the text selects the first tab and reports it, which is where the leading 0 in the
    // log comes from.
    EXPECT_EQ(log.Selected, std::vector<int>{0});
    bar.SetSelectedIndex(99);
    EXPECT_EQ(bar.SelectedIndex(), 2);
    bar.SetSelectedIndex(-5);
    EXPECT_EQ(bar.SelectedIndex(), 0);
    bar.SetSelectedIndex(0);
    // 99 was clamped to 2 and -5 to 0; the second 0 in a row added nothing. OnChange stays at zero
    // because code, not a click, made these selections.
    EXPECT_EQ(log.Selected, (std::vector<int>{0, 2, 0}));
    EXPECT_TRUE(bar.Items()[0]->Selected());
    EXPECT_FALSE(bar.Items()[2]->Selected());
    EXPECT_EQ(log.Changes, 0);
}

TEST(UxTabButtons, ClicksSelectReportTheDataAndReclickingRaisesOnlyItemClick)
{
    TUxTabButtonBar bar;
    bar.SetDataProvider({TItemData(QStringLiteral("组件"), 2), TItemData(QStringLiteral("模板"), 3),
                         TItemData(QStringLiteral("图片"), 4)});
    EXPECT_EQ(bar.Text(), QStringLiteral("组件,模板,图片"));
    TBarLog log;
    // Watching starts after the tabs exist, so the selection of the first tab is not in the log.
    log.Watch(bar);
    QTest::mouseClick(bar.Items()[1], Qt::LeftButton);
    EXPECT_EQ(log.Selected, std::vector<int>{1});
    ASSERT_EQ(log.Clicked.size(), 1u);
    EXPECT_EQ(log.Clicked[0].toInt(), 3);
    EXPECT_EQ(log.Changes, 1);
    QTest::mouseClick(bar.Items()[1], Qt::LeftButton);
    EXPECT_EQ(log.Selected.size(), 1u);
    EXPECT_EQ(log.Clicked.size(), 2u);
    EXPECT_EQ(log.Changes, 1);
    // Tabs are 80 wide, so x 200 falls in the third one, whose data is 4. y 31 is below the bar of
    // height 30 and gives an invalid QVariant.
    EXPECT_EQ(bar.GetItemWithMousePoint(200, 10).toInt(), 4);
    EXPECT_FALSE(bar.GetItemWithMousePoint(200, 31).isValid());
}

TEST(UxTabButtons, HoverColoursTheCaptionOfAnUnselectedTab)
{
    TUxTabButtonBar bar;
    bar.SetText(QStringLiteral("a,b"));
    TUxTabButton* other = bar.Items()[1];
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(other, &enter);
    EXPECT_EQ(other->LabelColor(), 0xFF2EADBCu);
    EXPECT_EQ(other->MouseState(), TTabMouseState::MsOver);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(other, &leave);
    EXPECT_EQ(other->LabelColor(), 0xFF1A1A1Au);
    // Tab 0 is the selected one, and its caption keeps the normal colour under the pointer.
    QApplication::sendEvent(bar.Items()[0], &enter);
    EXPECT_EQ(bar.Items()[0]->LabelColor(), 0xFF1A1A1Au);
}

TEST(UxTabButtons, FlatTabsDrawTheSelectedOneWithAFourPixelBar)
{
    TUxTabButtonBar bar;
    bar.SetStyle(TUxTabButtonBarStyle::tsFlat);
    bar.SetText(QStringLiteral("属性,布局,链接"));
    bar.SetSelectedIndex(1);
    // Each tab is 80 wide, so x 120 is the middle of the selected second tab and x 40 the middle
    // of the first.
    const QImage picture = bar.grab().toImage();
    const QColor accent(0x41, 0xC7, 0xD6);
    // The selected tab: rows 26 to 29 in the accent colour, row 25 not.
    for (int y = 26; y < 30; ++y)
        EXPECT_EQ(QColor(picture.pixel(120, y)), accent) << y;
    EXPECT_NE(QColor(picture.pixel(120, 25)), accent);
    // The others: the 1-pixel bottom line only.
    EXPECT_EQ(QColor(picture.pixel(40, 29)), accent);
    EXPECT_NE(QColor(picture.pixel(40, 28)), accent);
}

TEST(UxTabButtons, OldTabsThatDoNotFitScrollWithTheArrowsAndTheMenu)
{
    TUxTabButtonBar bar;
    bar.resize(240, 24);
    bar.SetStyle(TUxTabButtonBarStyle::tsOld);
    bar.SetShowAllItems(false);
    bar.SetItemWidth(60);
    bar.SetText(QStringLiteral("一,二,三,四,五,六"));
    ASSERT_NE(bar.LeftButton(), nullptr);
    EXPECT_FALSE(bar.LeftButton()->isHidden());
    EXPECT_FALSE(bar.RightButton()->isHidden());
    EXPECT_FALSE(bar.MenuButton()->isHidden());
    EXPECT_EQ(bar.MenuButton()->geometry(), QRect(216, 0, 24, 24));
    EXPECT_EQ(bar.RightButton()->geometry(), QRect(192, 0, 24, 24));
    // 24 + 60 + 59 + 59 = 202 > 192: two tabs fit after the left arrow.
    EXPECT_EQ(ShownTabs(bar), (QList<int>{0, 1}));
    // Neighbouring tabs overlap by one pixel: the first starts after the arrow at 24, the second
    // at 24 + 59 = 83.
    EXPECT_EQ(bar.Items()[1]->geometry(), QRect(83, 2, 60, 21));

    int steps = 0;
    // Each click moves the view by one tab, from 0 and 1 to 4 and 5 in four clicks. The limit of
    // 10 ends the loop if the last tab never appears.
    while (bar.Items().last()->isHidden() && steps < 10) {
        QTest::mouseClick(bar.RightButton(), Qt::LeftButton);
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ShownTabs(bar), (QList<int>{4, 5}));
    // Once the last tab shows, the right arrow does nothing more.
    QTest::mouseClick(bar.RightButton(), Qt::LeftButton);
    EXPECT_EQ(bar.StartIndex(), 4);
    QTest::mouseClick(bar.LeftButton(), Qt::LeftButton);
    EXPECT_EQ(ShownTabs(bar), (QList<int>{3, 4}));

    // The menu lists every tab; choosing a hidden one selects it and brings it into view.
    ASSERT_NE(bar.PopupMenu(), nullptr);
    ASSERT_EQ(bar.PopupMenu()->actions().size(), 6);
    EXPECT_EQ(bar.PopupMenu()->actions()[0]->text(), QStringLiteral("一"));
    // Triggering the action stands in for choosing the entry, without opening the menu. The view
    // goes back from tab 3 to tab 0, where tab 1 fits.
    bar.PopupMenu()->actions()[1]->trigger();
    EXPECT_EQ(bar.SelectedIndex(), 1);
    EXPECT_FALSE(bar.Items()[1]->isHidden());
    EXPECT_EQ(bar.StartIndex(), 0);

    // Wide enough: no arrows.
    bar.show();
    // Six tabs need 60 + 5 x 59 = 355 pixels, which fit into 400.
    bar.resize(400, 24);
    EXPECT_TRUE(bar.LeftButton()->isHidden());
    EXPECT_TRUE(bar.MenuButton()->isHidden());
}

TEST(UxTabButtons, OldTabsStayOpenTowardsTheContent)
{
    TUxTabButtonBar bar;
    bar.SetStyle(TUxTabButtonBarStyle::tsOld);
    bar.SetText(QStringLiteral("a,b"));
    bar.SetSelectedIndex(1);
    const QImage picture = bar.grab().toImage();
    const QColor border(0x60, 0x60, 0x60);
    // The bottom line runs under the unselected tab but not under the selected one.
    EXPECT_EQ(QColor(picture.pixel(60, 29)), border);
    EXPECT_NE(QColor(picture.pixel(180, 29)), border);
    // Leaving the other styles removes the arrows.
    bar.SetStyle(TUxTabButtonBarStyle::tsButton);
    EXPECT_EQ(bar.LeftButton(), nullptr);
}

TEST(UxTabButtons, IconsGoToTheTabsThatExist)
{
    TUxTabButtonBar bar;
    bar.SetText(QStringLiteral("a,b,c"));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // IconItems is the bar's own list; the tabs take their icons from it when UpdateIcons is
    // called. Two icons for three tabs leave the last tab without one.
    bar.IconItems() << red << red;
    bar.UpdateIcons();
    bar.SetIsIconOnly(true);
    EXPECT_FALSE(bar.Items()[1]->Icon().isNull());
    EXPECT_TRUE(bar.Items()[2]->Icon().isNull());
    EXPECT_TRUE(bar.Items()[0]->IsIconOnly());
    const QImage picture = bar.Items()[0]->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(40, 15)), QColor(Qt::red));
}

TEST(UxTabButtons, AClickWhoseHandlerGivesTheBarNewTabsIsReportedWhole)
{
    TUxTabButtonBar bar;
    bar.SetDataProvider({TItemData(QStringLiteral("a"), 1), TItemData(QStringLiteral("b"), 2)});
    std::vector<QVariant> clicked;
    // Replaces the tabs in the middle of a click on one of them. SetText reports a selection of
    // its own, index 0, and the test for 1 keeps the handler from calling it again.
    bar.OnSelected = [&bar](QObject*, int AIndex) {
        if (AIndex == 1)
            bar.SetText(QStringLiteral("x,y,z"));
    };
    bar.OnItemClick = [&clicked](QObject*, const QVariant& AData) { clicked.push_back(AData); };
    QTest::mouseClick(bar.Items()[1], Qt::LeftButton);
    ASSERT_EQ(clicked.size(), 1u);
    // The data belongs to the tab that was clicked, although that tab had already been replaced
    // when OnItemClick ran.
    EXPECT_EQ(clicked[0].toInt(), 2);
    EXPECT_EQ(Captions(bar), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    EXPECT_EQ(bar.SelectedIndex(), 0);
    // The old tabs are gone once the events are through.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar.findChildren<TUxTabButton*>().size(), 3);
}
