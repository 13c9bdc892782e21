// The icon panel's own controls: the enlarged preview under the mouse and the tag boxes
// (their layout, the more button and its menu, the choice of a tag).
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "app/libraries/IconZoomer.h"
#include "app/libraries/VantIconTagPanel.h"
#include "assets/icons/VantIconAssets.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/platform/AppUtils.h"
#include "support/IconLibraryFiles.h"

namespace vantplex::test {
namespace {

    TEST(IconZoomer, APictureSizesThePreviewAndNoPictureKeepsTheLast)
    {
        QWidget window;
        TIconZoomer zoomer(&window);
        EXPECT_TRUE(zoomer.testAttribute(Qt::WA_TransparentForMouseEvents));
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        zoomer.SetSourceData(icon, QStringLiteral("警告,提示"));
        EXPECT_EQ(zoomer.size(), QSize(144, 174));
        EXPECT_EQ(zoomer.ImageRect().size(), QSize(80, 80));
        EXPECT_EQ(zoomer.LayoutRect(), QRect(10, 5, 124, 80));
        EXPECT_TRUE(zoomer.LayoutRect().contains(zoomer.ImageRect()));
        EXPECT_GT(zoomer.TextRect().top(), zoomer.LayoutRect().bottom());
        // The preview keeps its own copy of the picture.
        icon.fill(Qt::blue);
        EXPECT_EQ(zoomer.SourceBmp().pixelColor(0, 0), QColor(Qt::red));

        // The picture is drawn at 80 x 80 in the middle of its row.
        zoomer.show();
        QImage drawn(zoomer.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        zoomer.render(&drawn);
        EXPECT_EQ(drawn.pixelColor(zoomer.ImageRect().topLeft() + QPoint(1, 1)), QColor(Qt::red));
        EXPECT_EQ(drawn.pixelColor(zoomer.ImageRect().bottomRight() - QPoint(1, 1)), QColor(Qt::red));

        // No picture: what it showed stays.
        zoomer.SetSourceData(QImage(), QStringLiteral("other"));
        EXPECT_EQ(zoomer.SourceName(), QStringLiteral("警告,提示"));
        EXPECT_EQ(zoomer.SourceBmp().size(), QSize(64, 64));
        EXPECT_EQ(zoomer.LayoutRect().height(), 80);
        // A smaller picture makes the row lower; the picture keeps its 80 x 80.
        zoomer.SetSourceData(QImage(24, 24, QImage::Format_ARGB32), QStringLiteral("s"));
        EXPECT_EQ(zoomer.LayoutRect().height(), 40);
        EXPECT_EQ(zoomer.ImageRect().size(), QSize(80, 80));
    }

    // A panel over a list of tags of its own (no group).
    class TTagListPanel : public TVantIconTagPanel {
    public:
        QList<TVantIconTagSource*> List;

    protected:
        const QList<TVantIconTagSource*>* ShowTags() const override { return &List; }
    };

    // A prefix whose titles "<prefix>00" to "<prefix>29" all make boxes AWidth wide (the
    // panel's font decides); empty when none of the candidates does.
    QString PrefixForWidth(int AWidth)
    {
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzT");
        QStringList candidates;
        for (QChar a : letters) {
            candidates << QString(a);
            for (QChar b : letters)
                candidates << QString(a) + b;
        }
        for (const QString& prefix : candidates) {
            bool all = true;
            for (int n = 0; n < 30 && all; ++n)
                all =
                    TVantIconTag::BoxWidthOf(prefix + QString::number(n).rightJustified(2, QLatin1Char('0'))) == AWidth;
            if (all)
                return prefix;
        }
        return QString();
    }

    class IconTagPanel : public ::testing::Test {
    protected:
        void SetUp() override
        {
            const QString prefix = PrefixForWidth(40);
            ASSERT_FALSE(prefix.isEmpty()) << "no title 40 wide in this font";
            for (int n = 0; n < 30; ++n)
                Sources.push_back(std::make_unique<TVantIconTagSource>(
                    prefix + QString::number(n).rightJustified(2, QLatin1Char('0'))));
            for (const auto& source : Sources)
                Panel.List << source.get();
            Panel.OnTagChange = [this](TVantIconTagPanel* APanel) { Chosen << APanel->CurrentTagTitle(); };
            Panel.OnMeasureChange = [this](TVantIconTagPanel*) { ++Measured; };
            // Shown, so that a resize reaches the panel at once.
            Panel.show();
        }

        QStringList MenuTitles() const
        {
            QStringList titles;
            if (Panel.MoreMenu())
                for (const QAction* action : Panel.MoreMenu()->actions())
                    titles << action->text();
            return titles;
        }

        std::vector<std::unique_ptr<TVantIconTagSource>> Sources;
        TTagListPanel Panel;
        QStringList Chosen;
        int Measured = 0;
    };

    TEST(IconTag, AnEmptyTitleMakesABox13Wide)
    {
        TVantIconTagSource empty{QString()};
        TVantIconTag tag;
        tag.resize(100, 20);
        tag.SetTagSource(&empty);
        EXPECT_EQ(tag.width(), 13);
        EXPECT_EQ(tag.height(), 20);
    }

    TEST_F(IconTagPanel, RowsStopAtTheLimitAndTheMoreMenuHoldsTheRest)
    {
        Panel.resize(200, 10);
        Panel.DoLayout();
        ASSERT_EQ(Panel.Tags().size(), 24);
        // Four boxes a row from x 4, rows 26 apart from 0 to 130.
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(Panel.Tags()[i]->pos(), QPoint(4 + (i % 4) * 44, (i / 4) * 26)) << i;
            EXPECT_EQ(Panel.Tags()[i]->width(), 40);
        }
        ASSERT_NE(Panel.MoreButton(), nullptr);
        EXPECT_TRUE(Panel.MoreButton()->isVisibleTo(&Panel));
        EXPECT_EQ(Panel.MoreButton()->geometry(), QRect(180, 130, 18, 20));
        QStringList rest;
        for (int i = 24; i < 30; ++i)
            rest << Sources[size_t(i)]->Title();
        EXPECT_EQ(MenuTitles(), rest);
        EXPECT_EQ(Panel.MeasureHeight(), 151);
        EXPECT_EQ(Panel.height(), 151);
        EXPECT_GE(Measured, 1);

        // Wide enough for all: no more button.
        Panel.resize(2000, Panel.height());
        EXPECT_EQ(Panel.Tags().size(), 30);
        EXPECT_FALSE(Panel.MoreButton()->isVisibleTo(&Panel));
        EXPECT_EQ(Panel.height(), 21);
        // A higher limit lets more rows start.
        Panel.resize(200, Panel.height());
        Panel.SetMaxHeight(400);
        EXPECT_EQ(Panel.Tags().size(), 30);
        EXPECT_EQ(Panel.Tags().last()->pos(), QPoint(4 + 44, 7 * 26));
    }

    TEST_F(IconTagPanel, AChosenTagStaysChosenByTitleAndTheMoreMenuClearsTheBoxes)
    {
        Panel.resize(200, 10);
        Panel.DoLayout();
        Panel.Tags()[5]->SetIsChecked(true);
        EXPECT_EQ(Chosen, QStringList({Sources[5]->Title()}));
        Panel.Tags()[7]->SetIsChecked(true);
        EXPECT_FALSE(Panel.Tags()[5]->IsChecked());
        EXPECT_EQ(Panel.CurrentTagTitle(), Sources[7]->Title());
        // A new layout ticks the chosen tag's box again without choosing anew.
        Panel.resize(300, Panel.height());
        EXPECT_EQ(Chosen.size(), 2);
        int ticked = 0;
        for (TVantIconTag* tag : Panel.Tags())
            ticked += tag->IsChecked() ? 1 : 0;
        EXPECT_EQ(ticked, 1);

        // A tag from the more menu: every box is cleared and only that item is marked.
        Panel.resize(200, Panel.height());
        ASSERT_EQ(MenuTitles().size(), 6);
        Panel.MoreMenu()->actions().at(2)->trigger();
        EXPECT_EQ(Panel.CurrentTagTitle(), Sources[26]->Title());
        EXPECT_EQ(Chosen.last(), Sources[26]->Title());
        for (TVantIconTag* tag : Panel.Tags())
            EXPECT_FALSE(tag->IsChecked());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Panel.MoreMenu()->actions().at(i)->isChecked(), i == 2);
        // The next layout ticks no box: the tag has none.
        Panel.DoLayout();
        for (TVantIconTag* tag : Panel.Tags())
            EXPECT_FALSE(tag->IsChecked());
        // A box ticked afterwards clears the menu's mark.
        Panel.Tags()[0]->SetIsChecked(true);
        for (QAction* action : Panel.MoreMenu()->actions())
            EXPECT_FALSE(action->isChecked());
    }

    TEST(IconTagPanelOverGroup, TheGroupsTagsWithAllTickedAndTheChoiceMadeCurrent)
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SetIconLibPath(dir.path());
        ASSERT_TRUE(WriteIconLibrary(
            GetSystemLibIconPath(), QStringLiteral("Basic.vki"),
            {IconLibraryItem(QStringLiteral("Alert.png"), QStringLiteral("提示"), QStringLiteral("警告")),
             IconLibraryItem(QStringLiteral("Home.png"), QStringLiteral("导航"), QStringLiteral("首页"), QString(),
                             5)}));
        {
            TVantIconAssetLibGroup group(McSketch);
            TVantIconTagPanel panel;
            panel.resize(300, 10);
            panel.SetIconGroup(&group);
            QStringList titles;
            for (TVantIconTag* tag : panel.Tags())
                titles << tag->Text();
            EXPECT_EQ(titles, QStringList({"所有", "最近使用", "导航", "提示"}));
            EXPECT_TRUE(panel.Tags().at(0)->IsChecked());
            EXPECT_EQ(group.CurrentTag(), group.AllAssetTag());
            // A click on a box makes its tag the group's current tag.
            panel.show();
            QTest::mouseClick(panel.Tags().at(3), Qt::LeftButton);
            ASSERT_NE(group.CurrentTag(), nullptr);
            EXPECT_EQ(group.CurrentTag()->Title(), QStringLiteral("提示"));
            EXPECT_EQ(group.CurrentTag()->Count(), 1);
            EXPECT_FALSE(panel.Tags().at(0)->IsChecked());
        }
        SetIconLibPath(QString());
    }

} // namespace
} // namespace vantplex::test
