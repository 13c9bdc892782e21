// The library lists' item looks: each draws its item's picture where it says it does (the
// drag picture is measured from there), with the item's opacity and marks, and the list
// keeps its column count as it is resized.
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <gtest/gtest.h>

#include "controls/listitems/ListItemStyles.h"

namespace {

QImage FilledPicture(QColor AColour, QSize ASize = QSize(40, 40))
{
    QImage picture(ASize, QImage::Format_ARGB32);
    picture.fill(AColour);
    return picture;
}

// The item drawn by the delegate into a white picture of the item's size.
QImage RenderItem(QListWidgetItem* AItem, QListWidget& AList, QSize ASize, bool ASelected = false)
{
    QImage target(ASize, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    QStyleOptionViewItem option;
    option.initFrom(&AList);
    option.rect = QRect(QPoint(0, 0), ASize);
    option.widget = &AList;
    option.state = QStyle::State_Enabled | (ASelected ? QStyle::State_Selected : QStyle::State_None);
    TListItemStyleDelegate delegate;
    delegate.paint(&painter, option, AList.indexFromItem(AItem));
    painter.end();
    return target;
}

TEST(ListItemStyles, EachLookDrawsThePictureInsideItsImageRectangle)
{
    QListWidget list;
    const struct {
        QString Style;
        QSize Cell;
    } cases[] = {
        {ListItemStyles::LargeImage, QSize(160, 122)},
        {ListItemStyles::Icon, QSize(66, 60)},
        {ListItemStyles::Quick, QSize(200, 30)},
    };
    for (const auto& entry : cases) {
        auto* item = new QListWidgetItem(QStringLiteral("Title"), &list);
        item->setData(LrStyleLookup, entry.Style);
        item->setData(Qt::DecorationRole, FilledPicture(QColor(200, 20, 20)));
        const QRect image = ListItemImageRect(entry.Style, QRect(QPoint(0, 0), entry.Cell));
        ASSERT_FALSE(image.isEmpty()) << entry.Style.toStdString();
        ASSERT_TRUE(QRect(QPoint(0, 0), entry.Cell).contains(image)) << entry.Style.toStdString();
        const QImage drawn = RenderItem(item, list, entry.Cell);
        EXPECT_EQ(drawn.pixelColor(image.center()), QColor(200, 20, 20)) << entry.Style.toStdString();
        // Nothing red outside the picture's rectangle.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!image.contains(x, y) && drawn.pixelColor(x, y).red() > 150 && drawn.pixelColor(x, y).green() < 60)
                    FAIL() << entry.Style.toStdString() << " red at " << x << "," << y;
    }
    // Unknown looks have no picture rectangle.
    EXPECT_TRUE(ListItemImageRect(QStringLiteral("other"), QRect(0, 0, 50, 50)).isEmpty());
}

TEST(ListItemStyles, IconLookTakesTheItemsOpacityAndModifiedMark)
{
    QListWidget list;
    auto* item = new QListWidgetItem(&list);
    item->setData(LrStyleLookup, ListItemStyles::Icon);
    item->setData(Qt::DecorationRole, FilledPicture(Qt::black));
    const QSize cell(66, 60);
    const QPoint centre = ListItemImageRect(ListItemStyles::Icon, QRect(QPoint(0, 0), cell)).center();
    EXPECT_EQ(RenderItem(item, list, cell).pixelColor(centre), QColor(Qt::black));
    item->setData(LrImageOpacity, 0.5);
    const QColor half = RenderItem(item, list, cell).pixelColor(centre);
    EXPECT_NEAR(half.red(), 128, 3);
    const QPoint mark(cell.width() - 8, 7);
    EXPECT_EQ(RenderItem(item, list, cell).pixelColor(mark), QColor(Qt::white));
    item->setData(LrModifiedVisible, true);
    EXPECT_NE(RenderItem(item, list, cell).pixelColor(mark), QColor(Qt::white));
}

TEST(ListItemStyles, ItemDataAndColumnsFollowTheList)
{
    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(400, 300);
    list.show();
    QApplication::processEvents();
    int marker = 7;
    auto* item = new QListWidgetItem(&list);
    SetListItemData(item, &marker);
    EXPECT_EQ(ListItemData<int>(item), &marker);
    EXPECT_EQ(ListItemData<int>(nullptr), nullptr);

    SetListColumns(&list, 4, ListItemStyles::LargeImage);
    EXPECT_EQ(ListColumns(&list), 4);
    EXPECT_EQ(list.gridSize().width(), (list.viewport()->width() - 1) / 4);
    list.resize(240, 300);
    QApplication::processEvents();
    ASSERT_LT(list.viewport()->width(), 250);
    EXPECT_EQ(list.gridSize().width(), (list.viewport()->width() - 1) / 4);
    EXPECT_EQ(list.gridSize(), ListItemCellSize(ListItemStyles::LargeImage, (list.viewport()->width() - 1) / 4));
}

// Counts the resizes of a list's viewport.
class TViewportResizes : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        Count += AEvent->type() == QEvent::Resize;
        return false;
    }
};

TEST(ListItemStyles, AListWhoseItemsJustFitSettlesWithItsScrollBarShownOrNot)
{
    // A narrow icon list with its scroll bar as needed: the cells must not depend on
    // whether the bar shows, or the bar comes and goes for ever (the program busy, the
    // list flickering between one and two columns).
    for (const int count : {12, 15, 30}) {
        QListWidget list;
        list.setViewMode(QListView::IconMode);
        list.setMovement(QListView::Static);
        list.setResizeMode(QListView::Adjust);
        list.setUniformItemSizes(true);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list.setItemDelegate(new TListItemStyleDelegate(&list));
        list.resize(96, 520);
        for (int i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(&list);
            item->setData(LrStyleLookup, ListItemStyles::Icon);
            item->setData(Qt::DecorationRole, FilledPicture(Qt::black));
        }
        TViewportResizes resizes;
        list.viewport()->installEventFilter(&resizes);
        list.show();
        SetListColumns(&list, 2, ListItemStyles::Icon);
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents();
        const int settled = resizes.Count;
        const QSize grid = list.gridSize();
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents();
        EXPECT_EQ(resizes.Count, settled) << count << " items";
        EXPECT_EQ(list.gridSize(), grid) << count << " items";
        // Two columns: the second item beside the first.
        EXPECT_EQ(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).top()) << count;
        EXPECT_GT(list.visualItemRect(list.item(1)).left(), list.visualItemRect(list.item(0)).left()) << count;
    }
}

} // namespace
