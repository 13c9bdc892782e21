// The accordion under the property panels: items stacked without gaps, the last without a
// separator, toggled by a double click on the bar (or a single click when asked), a
// collapsed item moving the ones below up, and content sized by its visible children.
#include <QTest>
#include <gtest/gtest.h>

#include "editor/proppanels/UxAccordion.h"

namespace vantplex::test {
namespace {

    // An accordion of AHeights.size() items, item i holding one child AHeights[i] high.
    std::unique_ptr<TUxAccordion> MakeAccordion(const QList<int>& AHeights)
    {
        auto accordion = std::make_unique<TUxAccordion>();
        accordion->resize(240, 10);
        for (int i = 0; i < AHeights.size(); ++i) {
            TUxAccordionItem* item = accordion->AddAccordionItem(QStringLiteral("item%1").arg(i), false);
            item->Content()->SetPadding(QMargins(20, 6, 10, 6));
            auto* child = new QWidget;
            child->resize(10, AHeights.at(i));
            item->AddControl(child);
        }
        accordion->ReCalcLayout();
        return accordion;
    }

    bool HasSeparatorPixel(const QImage& AImage, int ARowTop, int ARowBottom)
    {
        for (int y = ARowTop; y <= ARowBottom; ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (AImage.pixelColor(x, y).rgb() == QColor(0xB9, 0xB9, 0xB9).rgb())
                    return true;
        return false;
    }

    TEST(AccordionTest, OnlyItemsAboveAnotherDrawTheirSeparator)
    {
        auto single = MakeAccordion({40});
        ASSERT_EQ(single->Items().size(), 1);
        EXPECT_TRUE(single->Items().first()->IsLast());
        const QImage one = single->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(HasSeparatorPixel(one, one.height() - 2, one.height() - 1));

        auto two = MakeAccordion({40, 40});
        TUxAccordionItem* first = two->Items().first();
        EXPECT_FALSE(first->IsLast());
        const QImage both = two->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The first item's bottom line, none at the second's bottom.
        EXPECT_TRUE(HasSeparatorPixel(both, first->height() - 2, first->height() - 1));
        EXPECT_FALSE(HasSeparatorPixel(both, both.height() - 2, both.height() - 1));
    }

    TEST(AccordionTest, ADoubleClickTogglesAnItemAndASingleClickDoesNotByDefault)
    {
        auto accordion = MakeAccordion({40, 30});
        QList<std::pair<bool, TUxAccordionItem*>> events;
        accordion->OnExpandChange = [&events](QObject*, bool AIsExpand, TUxAccordionItem* AItem) {
            events << std::make_pair(AIsExpand, AItem);
        };
        TUxAccordionItem* item = accordion->Items().first();
        const QPoint onBar(50, 10);

        QTest::mouseClick(item->Bar(), Qt::LeftButton, Qt::NoModifier, onBar);
        EXPECT_TRUE(item->IsExpand());
        EXPECT_TRUE(events.isEmpty());

        QTest::mouseDClick(item->Bar(), Qt::LeftButton, Qt::NoModifier, onBar);
        EXPECT_FALSE(item->IsExpand());
        ASSERT_EQ(events.size(), 1);
        EXPECT_FALSE(events.first().first);
        EXPECT_EQ(events.first().second, item);

        // Switched to single clicks: one click opens it again.
        accordion->SetIsDoubleClickSwitchItem(false);
        QTest::mouseClick(item->Bar(), Qt::LeftButton, Qt::NoModifier, onBar);
        EXPECT_TRUE(item->IsExpand());
        EXPECT_EQ(events.size(), 2);
    }

    TEST(AccordionTest, CollapsingAnItemMovesTheItemsBelowUpByItsContentHeight)
    {
        auto accordion = MakeAccordion({40, 30, 20});
        const QList<TUxAccordionItem*> items = accordion->Items();
        const int contentHeight = items[0]->Content()->height();
        EXPECT_EQ(contentHeight, 6 + 40 + 6);
        EXPECT_EQ(items[0]->height(), TUxAccordionItem::KBarHeight + contentHeight);
        const int y1 = items[1]->y();
        const int y2 = items[2]->y();
        const int total = accordion->height();
        EXPECT_EQ(y1, items[0]->height());

        QTest::mouseDClick(items[0]->Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
        EXPECT_EQ(items[0]->height(), TUxAccordionItem::KBarHeight);
        EXPECT_EQ(items[1]->y(), y1 - contentHeight);
        EXPECT_EQ(items[2]->y(), y2 - contentHeight);
        EXPECT_EQ(accordion->height(), total - contentHeight);

        // Writing the state raises nothing, and the owner's relayout puts them back.
        int events = 0;
        accordion->OnExpandChange = [&events](QObject*, bool, TUxAccordionItem*) { ++events; };
        items[0]->SetIsExpand(true);
        accordion->ReCalcLayout();
        EXPECT_EQ(items[1]->y(), y1);
        EXPECT_EQ(events, 0);
    }

    TEST(AccordionTest, ContentWhoseChildrenAreHiddenIsAsHighAsItsPadding)
    {
        auto accordion = MakeAccordion({40});
        TUxAccordionItem* item = accordion->Items().first();
        auto* second = new QWidget;
        second->resize(10, 22);
        SetCtrlMargins(second, QMargins(0, 0, 0, 6));
        item->AddControl(second);
        accordion->ReCalcLayout();
        EXPECT_EQ(item->Content()->height(), 6 + 40 + 22 + 6 + 6);
        // Children take the content's width less the padding.
        EXPECT_EQ(second->width(), 240 - 20 - 10);
        EXPECT_EQ(second->y(), 6 + 40);

        for (QWidget* child : item->Content()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        accordion->ReCalcLayout();
        EXPECT_EQ(item->Content()->height(), 6 + 6);
        // An item without children has no content height at all.
        TUxAccordionItem* empty = accordion->AddAccordionItem(QStringLiteral("empty"), true);
        EXPECT_EQ(empty->Content()->height(), 0);
        EXPECT_EQ(empty->height(), TUxAccordionItem::KBarHeight);
    }

} // namespace
} // namespace vantplex::test
