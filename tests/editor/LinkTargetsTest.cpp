// What marks the existing targets of a link and what tells the user a link drag hit
// nothing: the arrow's head, the command text of a target, the indicators' drawing, the
// notice after a drop on nothing and the target page's thumbnail beside a link bar.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "SelectFrameFixture.h"
#include "controls/ControlEx.h"
#include "controls/Uxlabel.h"
#include "editor/VantLinkDragButtonBar.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/links/FormSetLinkPrompt.h"
#include "editor/links/LinkArrow.h"
#include "editor/links/LinkDragManager.h"
#include "editor/links/LinkTargetIndicator.h"
#include "editor/links/LinkTargetPageThumbPanel.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"
#include "support/ModalDriver.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    TEST(LinkArrowTest, TheWingsLieTheHeadLengthBackFromTheTipTurnedByTheHeadAngle)
    {
        // The head angle is in radians: 100 - 8 * cos 0.5 = 92.979 along the line and 8 * sin 0.5
        // = 3.835 to the side. Which wing comes first is left open, so only their opposite signs
        // are checked.
        const auto [w1, w2] = ArrowWingPoints(QPointF(0, 0), QPointF(100, 0), 0.5, 8);
        EXPECT_NEAR(w1.x(), 92.979, 1e-3);
        EXPECT_NEAR(w2.x(), 92.979, 1e-3);
        EXPECT_NEAR(std::abs(w1.y()), 3.835, 1e-3);
        EXPECT_NEAR(w1.y(), -w2.y(), 1e-9);
        // Every direction, vertical ones included: the wings are 8 from the tip and turned
        // 0.5 from the way back to the start.
        const QPointF tip(50, 50);
        for (const QPointF from :
             {QPointF(50, 0), QPointF(50, 100), QPointF(0, 50), QPointF(100, 80), QPointF(10, 90)}) {
            SCOPED_TRACE(QString("%1,%2").arg(from.x()).arg(from.y()).toStdString());
            const auto [a, b] = ArrowWingPoints(from, tip, 0.5, 8);
            for (const QPointF wing : {a, b}) {
                EXPECT_NEAR(QLineF(tip, wing).length(), 8, 1e-9);
                const QLineF back(tip, from);
                // QLineF::angleTo gives degrees from 0 to 360, so a wing on one side reads 28.65
                // and on the other 331.35. Taking 360 off above 180 makes the second -28.65, and
                // the absolute value then fits both.
                EXPECT_NEAR(std::abs(QLineF(tip, wing).angleTo(back) - 360 * (QLineF(tip, wing).angleTo(back) > 180)),
                            0.5 * 180 / M_PI, 1e-6);
            }
            // The checks above would also pass if both wings lay on the same side; properly spread
            // they are 2 * 8 * sin 0.5 = 7.67 apart.
            EXPECT_GT(QLineF(a, b).length(), 1);
        }
    }

    TEST(LinkArrowTest, DrawArrowPaintsTheLineAndBothWings)
    {
        QImage image(120, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // A faint painter is handed over on purpose: the exact line colour expected below only
        // comes out if DrawArrow sets its own opacity.
        painter.setOpacity(0.2);
        DrawArrow(painter, QPointF(5, 10), QPointF(105, 10), 0.5, 8, QPen(QColor::fromRgba(0xFFFF461F), 2));
        painter.end();
        // At full opacity whatever the painter's.
        EXPECT_EQ(image.pixel(50, 10), 0xFFFF461Fu);
        // The wings run from the tip at 105 back to about 98. At x = 99 they are some 3.3 above
        // and below the line at y = 10, which puts them in pixel rows 6 to 7 and 13, while row 4
        // stays clear.
        EXPECT_GT(qAlpha(image.pixel(99, 7)), 0);
        EXPECT_GT(qAlpha(image.pixel(99, 13)), 0);
        EXPECT_EQ(qAlpha(image.pixel(50, 4)), 0);
    }

    TInteractiveTarget* AddTarget(TVantComponent* ASource, const QString& AEvent, const QString& ATargetID,
                                  const QStringList& ACommands)
    {
        TInteractiveEntries& entries = ASource->InteractiveEntries();
        // The first call for a source makes its entry and later calls reuse it, so several targets
        // of one component end up in the same entry.
        if (entries.Items.Count() == 0)
            entries.Items.Add(new TInteractiveEntry());
        TInteractiveRecord record = entries.Items[0]->CreateNewTarget(AEvent, ATargetID, true);
        for (const QString& name : ACommands)
            record.Target->CommandItems.Add(new TInteractiveCommand())->CmdName = name;
        return record.Target;
    }

    TEST_F(SelectFrameTest, TheCommandTextNamesAtMostThreeCommandsOfEachTarget)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        TVantComponent* b = Com(KIdB);
        TVantComponent* c = Com(KIdC);
        // The target is the first argument and the source the second. A null on either side gives
        // an empty text, and so does a source with no interaction for that target.
        EXPECT_EQ(GetCmdText(nullptr, a), QString());
        EXPECT_EQ(GetCmdText(b, nullptr), QString());
        EXPECT_EQ(GetCmdText(b, a), QString());
        AddTarget(a, QStringLiteral("OnClick"), KIdB, {"Move", "Scale", "Rotate", "Resize"});
        EXPECT_EQ(GetCmdText(b, a), QStringLiteral("移动 , 缩放 , 旋转..."));
        AddTarget(a, QStringLiteral("OnClick"), KIdC, {"Move"});
        // This is a second target record for the same component under another event. Each record
        // has one command, so neither is cut with dots, and the two texts are joined by the same
        // separator as commands within one record.
        AddTarget(a, QStringLiteral("OnMouseEnter"), KIdC, {"Hover"});
        // Joined across events too.
        EXPECT_EQ(GetCmdText(c, a), QStringLiteral("移动 , 悬停"));
    }

    QImage PaintIndicator(const TVantLinkTargetIndicator& AIndicator)
    {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The indicator paints straight into the image without being shown. The image is as large
        // as the form, so form coordinates are pixel coordinates in the checks.
        AIndicator.PaintIndicator(painter);
        painter.end();
        return image;
    }

    bool IsLineColour(QRgb APixel)
    {
        // The limits leave room for edges blended a little with the white ground. 0xFFFF461F, with
        // 255, 70 and 31, passes; white fails on green and blue.
        return qRed(APixel) > 200 && qGreen(APixel) < 150 && qBlue(APixel) < 120;
    }

    TEST(LinkTargetIndicatorTest, APageTargetIsPointedAtFromLeftOfTheTree)
    {
        QWidget form;
        form.resize(400, 300);
        TVantLinkTargetIndicator indicator(&form);
        indicator.SetTargetIsPage(true);
        // The tree's left top corner at (100, 50); the page's row from (110, 120), 150 x 24.
        indicator.SetLineStartPos(QPointF(100, 50));
        // The end point's y is the middle of the row, 120 + 24 / 2 = 132. The arrow starts at 100
        // - 32 = 68, so the pixel at 70 is on it and the one at 60 is not. The row's outline has
        // its top edge at 120 and its right edge at 110 + 150 = 260.
        indicator.SetLineEndPos(QPointF(110, 132));
        indicator.SetTargetBound(QRectF(110, 120, 150, 24));
        indicator.SetTargetInTreeViewMode(amContain);
        const QImage contained = PaintIndicator(indicator);
        // An arrow from 32 left of the tree at the row's middle, and the row outlined.
        EXPECT_TRUE(IsLineColour(contained.pixel(70, 133)));
        EXPECT_TRUE(IsLineColour(contained.pixel(100, 133)));
        EXPECT_FALSE(IsLineColour(contained.pixel(60, 133)));
        EXPECT_TRUE(IsLineColour(contained.pixel(200, 120)));
        EXPECT_TRUE(IsLineColour(contained.pixel(260, 130)));

        // Above the tree's visible area: a line and an upward arrow near the tree's top, no
        // outline. The end point is then the tree's top left corner.
        indicator.SetLineEndPos(QPointF(100, 50));
        // The row's rectangle is still set from the case before, so the clear pixel on its top
        // edge shows that the mode, not a missing rectangle, drops the outline.
        indicator.SetTargetInTreeViewMode(amUpOver);
        const QImage above = PaintIndicator(indicator);
        EXPECT_TRUE(IsLineColour(above.pixel(80, 75)));
        EXPECT_TRUE(IsLineColour(above.pixel(116, 65)));
        EXPECT_FALSE(IsLineColour(above.pixel(200, 120)));

        // In this mode nothing at all is painted, although the target and both points are still
        // set, so the picture must equal a blank sheet.
        indicator.SetLineMode(imShowWhole);
        const QImage whole = PaintIndicator(indicator);
        EXPECT_EQ(whole, [] {
            QImage blank(400, 300, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::white);
            return blank;
        }());
    }

    TEST(LinkTargetIndicatorTest, AComponentTargetGetsAShortArrowItsOutlineAndItsCommands)
    {
        QWidget form;
        form.resize(400, 300);
        TVantLinkTargetIndicator indicator(&form);
        indicator.SetTargetIsPage(false);
        indicator.SetInteractiveCmdText(QStringLiteral("移动 , 缩放"));
        indicator.SetLineStartPos(QPointF(200, 70));
        indicator.SetLineEndPos(QPointF(200, 100));
        indicator.SetTargetBound(QRectF(160, 100, 80, 30));
        const QImage picture = PaintIndicator(indicator);
        // The outline runs from 160 to 240 across and from 100 to 130 down. Both pixels are on it
        // but away from the arrow, whose tip meets the top edge at 200.
        EXPECT_TRUE(IsLineColour(picture.pixel(180, 100)));
        EXPECT_TRUE(IsLineColour(picture.pixel(240, 115)));
        // Some text to the right of the start.
        bool text = false;
        // Glyph shapes depend on the font, so one coloured pixel in the region is enough. The
        // region lies right of the arrow at 200 and above the outline at 100, so only the text can
        // colour it.
        for (int x = 230; x < 300 && !text; ++x)
            for (int y = 60; y < 76 && !text; ++y)
                text = IsLineColour(picture.pixel(x, y));
        EXPECT_TRUE(text);
        SaveGalleryPicture(picture, QStringLiteral("link-target-indicator-component"));
    }

    TEST(LinkTargetIndicatorTest, ShowsOnlyOverATopLevelWindowAndNeverTakesThePointer)
    {
        QWidget form;
        form.resize(320, 240);
        TVantLinkTargetIndicator indicator(&form);
        EXPECT_TRUE(indicator.testAttribute(Qt::WA_TransparentForMouseEvents));
        indicator.ShowSelf();
        EXPECT_EQ(indicator.geometry(), QRect(0, 0, 320, 240));
        // The form is never shown, so isVisible() would be false in any case; isHidden() tells
        // whether the indicator itself was shown or hidden.
        EXPECT_FALSE(indicator.isHidden());
        indicator.HideSelf();
        EXPECT_TRUE(indicator.isHidden());

        QWidget inner(&form);
        TVantLinkTargetIndicator nested(&inner);
        // The parent here is a child widget and not a window, which ShowSelf refuses with an
        // exception.
        EXPECT_THROW(nested.ShowSelf(), TVantException);
    }

    TEST(SetLinkPromptTest, OffersHelpByDragTypeAndTheBoxTurnsThePromptOff)
    {
        // These settings belong to the whole application, so the test sets what it relies on first
        // and puts the prompt switch and the interaction address back at the end for the tests
        // that follow.
        GetAppOption().SetIsDisplayBadLinkFrm(true);
        GetAppOption().SetInteractionHelpURL(QStringLiteral("https://help.example/interaction"));
        GetAppOption().SetIncludePageHelpURL(QString());
        {
            TFrmSetLinkPrompt prompt(QStringLiteral("没有选中任何目标。"));
            EXPECT_EQ(prompt.Lbl_Info()->text(), QStringLiteral("没有选中任何目标。"));
            prompt.SetLinkDragType(soInteraction);
            EXPECT_EQ(prompt.Lbl_LinkClick()->text(), QStringLiteral("查看如何设置组件交互"));
            EXPECT_FALSE(prompt.Lbl_LinkClick()->isHidden());
            // An empty address hides the link.
            prompt.SetLinkDragType(soIncludePage);
            EXPECT_EQ(prompt.Lbl_LinkClick()->text(), QStringLiteral("查看如何使用内容面板"));
            EXPECT_TRUE(prompt.Lbl_LinkClick()->isHidden());
            EXPECT_TRUE(prompt.Image1()->isHidden());
            EXPECT_EQ(TFrmSetLinkPrompt::HelpText(soComBrush), QStringLiteral("查看如何使用组件刷子"));
            EXPECT_EQ(TFrmSetLinkPrompt::HelpText(soPageLink), QStringLiteral("查看如何设置链接"));

            // Ticking the box and closing with Escape: the setting is already off.
            TOnModal answer([](QWidget* AModal) {
                auto* box = AModal->findChild<TUxCheckBox*>(QStringLiteral("Chk_DonotShowAgain"));
                ASSERT_NE(box, nullptr);
                box->SetIsChecked(true);
                PressKey(AModal, Qt::Key_Escape);
            });
            prompt.exec();
            // exec() blocks until the prompt closes, so the answer is set up before it. Done()
            // then confirms that the callback ran and the prompt did not close by some other way.
            EXPECT_TRUE(answer.Done());
        }
        EXPECT_FALSE(GetAppOption().GetIsDisplayBadLinkFrm());
        GetAppOption().SetIsDisplayBadLinkFrm(true);
        GetAppOption().SetInteractionHelpURL(QString());
    }

    TEST_F(SelectFrameTest, TheTargetPageThumbnailShowsBelowABarAndStaysInTheClient)
    {
        LoadThreeButtonsAndALine();
        Area->resize(800, 600);
        TVantPage* page = Worker->CurrentPage();
        ASSERT_NE(page, nullptr);
        TVantComponent* a = Com(KIdA);
        a->Links().Clear();
        auto* link = new TVantLink();
        link->Area.SetCoords(0, 0, 80, 30);
        link->SetTargetPageID(page->GetID());
        a->Links().Items().Add(link);
        Select({a});
        ASSERT_EQ(Worker->LinkDragButtonbarList().size(), 1);
        TVantLinkDragButtonBar* bar = Worker->LinkDragButtonbarList().first();
        QStringList jumps;
        Worker->OnSkipToTargetPage = [&](QObject*, const QString&, const QString& APageID) { jumps << APageID; };

        // Without a page no panel is made, so the accessor is still null until the next call.
        Worker->ShowLinkTargetPageThumbPanel(bar, nullptr);
        EXPECT_EQ(Worker->LinkTargetPagethumbPanel(), nullptr);
        Worker->ShowLinkTargetPageThumbPanel(bar, page);
        TVantLinkTargetPageThumbPanel* panel = Worker->LinkTargetPagethumbPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isHidden());
        EXPECT_EQ(panel->TitleLabel()->text(), page->GetTitle());
        const QRect barRect = Worker->ScrollArea()->mapFromScene(bar->mapToScene(bar->LocalRect())).boundingRect();
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge
        // and 8 more for the gap: a bar from 100 with a height of 13 has its bottom at 112 and the
        // panel at 121.
        EXPECT_EQ(panel->pos().y(), barRect.bottom() + 1 + 8);
        EXPECT_NEAR(panel->pos().x(), barRect.left(), 1);
        EXPECT_LE(panel->geometry().right(), Worker->ScrollArea()->ClientWidth());

        // A click on the panel jumps to the page it shows, and the jump arrives through the
        // worker's event.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_EQ(jumps, QStringList({page->GetID()}));

        Worker->HideLinkTargetPagePanel();
        EXPECT_TRUE(panel->isHidden());
    }

    TEST_F(SelectFrameTest, ABarFollowsTheLinksOfItsComponentWhenTheyAreReadAgain)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        a->Links().Clear();
        auto* link = new TVantLink();
        link->Area.SetCoords(0, 0, 80, 30);
        link->SetTargetPageID(QStringLiteral("P1"));
        a->Links().Items().Add(link);
        Select({a});
        ASSERT_EQ(Worker->LinkDragButtonbarList().size(), 1);
        TVantLinkDragButtonBar* bar = Worker->LinkDragButtonbarList().first();
        EXPECT_EQ(bar->Link(), link);
        EXPECT_EQ(bar->DragBtn()->Link(), link);

        // Reading the links again replaces the link objects: the bar sees the new one.
        const QString xml = a->LinkContent();
        // The content is the same, but the objects are new, so the old link pointer must not be
        // used from here on. The checks compare with the first item of the list instead.
        a->SetLinkContent(xml);
        ASSERT_EQ(a->Links().Items().Count(), 1);
        EXPECT_EQ(bar->Link(), a->Links().Items()[0]);
        EXPECT_EQ(bar->Link()->TargetPageID(), QStringLiteral("P1"));
        bar->DragBtn()->DoMouseEnter();
        EXPECT_TRUE(bar->SkipBtn()->Visible());

        // Without links the bar has none and no longer shows.
        a->Links().Clear();
        // The bar must drop its pointer when the list is cleared, as the link is gone. Layout()
        // then has to cope with a null link and treats it like one without a target: skip and
        // remove are hidden.
        EXPECT_EQ(bar->Link(), nullptr);
        bar->Layout();
        EXPECT_FALSE(bar->SkipBtn()->Visible());
        EXPECT_FALSE(bar->RemoveBtn()->Visible());
        Worker->ApplyLinkDragButtonbarsVisibility();
        EXPECT_FALSE(bar->Visible());
    }

    // The drag manager on the page worker alone (no project): resting on a handle marks the
    // link's interaction targets; remove reports the old links as the undo value; a right
    // press starts no drag.
    TEST_F(SelectFrameTest, TheDragManagerMarksTargetsAndReportsLinkChangesWithTheOldLinks)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        TVantComponent* b = Com(KIdB);
        a->Links().Clear();
        auto* link = new TVantLink();
        link->Area.SetCoords(0, 0, 80, 30);
        link->SetTargetPageID(QStringLiteral("P1"));
        link->Title = QStringLiteral("P1");
        a->Links().Items().Add(link);
        // The interaction is added before the selection, so the bar made for the selected
        // component already has its entry. Four commands make the indicator's text end in dots.
        AddTarget(a, QStringLiteral("OnClick"), KIdB, {"Move", "Scale", "Rotate", "Resize"});
        Select({a});
        ASSERT_EQ(Worker->LinkDragButtonbarList().size(), 1);
        TVantLinkDragButtonBar* bar = Worker->LinkDragButtonbarList().first();
        ASSERT_NE(bar->InteractiveEntry(), nullptr);

        QWidget* form = Area->window();
        TVantLinkDragManager manager(form);
        // The manager has to know the component and its bars before the bar events below are
        // called, because it answers them with its indicators and its change reports.
        manager.SetSource(a, Worker->LinkDragButtonbarList(), nullptr, Worker);
        int starts = 0;
        manager.OnLinkDragManagerStart = [&](QObject*) { ++starts; };
        bar->DragBtn()->OnDragMouseEnter(bar->DragBtn());
        ASSERT_EQ(manager.Indicators().size(), 1);
        TVantLinkTargetIndicator* indicator = manager.Indicators().first();
        EXPECT_FALSE(indicator->TargetIsPage());
        EXPECT_EQ(indicator->InteractiveCmdText(), QStringLiteral("移动 , 缩放 , 旋转..."));
        EXPECT_EQ(indicator->parentWidget(), form);
        // With a component as target the arrow is upright and 30 long, ending at the target. The
        // outline is as wide as the component itself, since nothing is zoomed here.
        EXPECT_NEAR(indicator->LineEndPos().y() - indicator->LineStartPos().y(), 30, 1e-6);
        EXPECT_NEAR(indicator->LineEndPos().x(), indicator->LineStartPos().x(), 1e-6);
        EXPECT_NEAR(indicator->TargetBound().width(), b->Width(), 1e-6);
        bar->OnDragMouseLeave(bar);
        EXPECT_FALSE(indicator->isVisible());

        struct TChange {
            QString Value;
            bool IsRemove = false;
            QString UndoName;
            QList<QVariant> UndoValues;
        };
        QList<TChange> changes;
        // The undo value is handed over with its ownership and dies when the handler returns, so
        // its name and values are copied out for the checks below.
        manager.OnLinkPropertyChange = [&](const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo,
                                           const QVariant& AValue, bool AIsRemove, TVantComState*,
                                           std::unique_ptr<TUndoValue> AUndo, bool AIsUpdateSelection) {
            EXPECT_EQ(ASender, QList<TVantComponent*>{a});
            EXPECT_EQ(APropInfo.Name, QStringLiteral("LinkContent"));
            EXPECT_TRUE(AIsUpdateSelection);
            changes.append({AValue.toString(), AIsRemove, AUndo->FPropName, AUndo->FValueList});
        };
        // The content has to be read before the removal, since it is what the undo value must
        // hold. By the time of the report the component already has the new content, so the
        // reported value equals LinkContent() afterwards. The link object stays in the list with
        // its target emptied.
        const QString before = a->LinkContent();
        bar->OnRemoveLink(bar);
        ASSERT_EQ(changes.size(), 1);
        EXPECT_TRUE(changes.first().IsRemove);
        EXPECT_EQ(changes.first().UndoName, QStringLiteral("LinkContent"));
        EXPECT_EQ(changes.first().UndoValues, QList<QVariant>{before});
        EXPECT_EQ(changes.first().Value, a->LinkContent());
        EXPECT_TRUE(a->Links().Items()[0]->TargetPageID().isEmpty());

        manager.DragStart(bar->DragBtn(), Qt::RightButton);
        // The count runs from where the handler was set, so it covers the hover and the removal as
        // well as this press. The press leaves no sniffer behind.
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(manager.LinkSniffer(), nullptr);
    }

} // namespace
} // namespace vantplex::test
