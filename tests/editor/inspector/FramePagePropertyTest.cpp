// The page property panel: its rows and limits per platform, when Apply is enabled, what
// Apply hands on, the remark written on leaving its memo, the resets and the row toggles.
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "components/VantComModels.h"
#include "controls/ClipboardText.h"
#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "controls/small/SmallControls.h"
#include "editor/inspector/FramePageProperty.h"
#include "editor/inspector/VantColorsManager.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "support/PictureCompare.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // Checks the page property panel against real pages of a project, with no main window around
    // it. A test makes a document with a page of some platform, hands the page to the panel, works
    // the controls as a user would and reads the result from the panel or the page. Apply reaches
    // the test through the OnApply callback, which stands where the main window's handler would
    // be. The page belongs to the document held by the fixture; the panel only refers to it, so
    // the panel is destroyed first and must cope with a page that disappears.
    class FramePagePropertyTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            InstallProjectServices();
            TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
            GetAppFonts()->LoadSysFontList();
            // Made last, once the services, the project factory and the system's font list are in
            // place.
            Frame = std::make_unique<TFrame_PageProperty>();
            Frame->resize(280, 520);
        }
        void TearDown() override
        {
            // The panel goes while its page still exists; the page is destroyed with the document.
            Frame.reset();
            Document.reset();
        }

        // A page of a new project of the platform, of that size.
        TVantPage* MakePage(TVantPlatform APlatform, const QSize& ASize)
        {
            // Replacing the document destroys the former one with its pages, so a page returned by
            // an earlier call must not be used after this.
            Document = std::make_unique<TVantDocument>();
            Document->ProjectParam.Params.Create(APlatform, QSizeF(ASize));
            Document->MakeNewIndex();
            TVantPage* page = Document->AddPage(QStringLiteral("首页"), Document->MainModule());
            page->GetPageDocument()->SetPageSize(ASize);
            // Making the page and setting its size may count as changes. Clearing the flag lets a
            // test see only what the panel modified.
            page->SetIsModified(false);
            return page;
        }

        // Types the text into a number edit and commits it (Enter).
        static void Commit(TNumberEdit* AEdit, const QString& AText)
        {
            AEdit->setText(AText);
            // Setting the text alone leaves it as typed. Enter makes the edit enforce its limits,
            // so that 4000 becomes 3000 for the width of a web page.
            QTest::keyClick(AEdit, Qt::Key_Return);
        }

        // Declared before the panel, so that the members' reverse order of destruction also takes
        // the panel first.
        std::unique_ptr<TVantDocument> Document;
        std::unique_ptr<TFrame_PageProperty> Frame;
    };

    TEST_F(FramePagePropertyTest, RowsAndLimitsFollowThePlatform)
    {
        // What the panel must show for a new page of one platform: visible rows, enabled edits,
        // the state of the box that applies the size to all pages, and the font size.
        struct TCase {
            TVantPlatform Platform;
            bool SizeRow;
            bool WidthEnabled;
            bool HeightEnabled;
            bool SizeApplyEnabled;
            bool SizeApplyChecked;
            bool CentreRow;
            int FontSize;
        };
        // Only desktop and web have a size row. Web alone locks the height, has the size box
        // checked and locked, and offers the centring row. The font size is 14 for mobile and pad
        // and 12 for the others.
        const TCase cases[] = {
            {MtMobile, false, false, false, false, false, false, 14},
            {MtPad, false, false, false, false, false, false, 14},
            {MtDesktop, true, true, true, true, false, false, 12},
            {MtWeb, true, true, false, false, true, true, 12},
            {MtBlank, false, false, false, false, false, false, 12},
        };
        for (const TCase& test : cases) {
            // Goes into each message, since one loop runs all platforms and a failure has to name
            // its own.
            const std::string name = EnumValueName(test.Platform).toStdString();
            Frame->SetPage(MakePage(test.Platform, QSize(1024, 768)));
            // The panel is never shown in this test, so isVisible would be false for every row.
            // isVisibleTo tells whether the row would appear if the panel were shown.
            EXPECT_EQ(Frame->Lyt_PageSize->isVisibleTo(Frame.get()), test.SizeRow) << name;
            EXPECT_EQ(Frame->Edt_W->isEnabled(), test.WidthEnabled) << name;
            EXPECT_EQ(Frame->Edt_H->isEnabled(), test.HeightEnabled) << name;
            EXPECT_EQ(Frame->Chk_Apply_PageSize->isEnabled(), test.SizeApplyEnabled) << name;
            EXPECT_EQ(Frame->Chk_Apply_PageSize->IsChecked(), test.SizeApplyChecked) << name;
            EXPECT_EQ(Frame->Lay_IsCenterTheme->isVisibleTo(Frame.get()), test.CentreRow) << name;
            EXPECT_EQ(int(Frame->Sb_FontSize->value()), test.FontSize) << name;
            EXPECT_EQ(Frame->Edt_W->text(), QStringLiteral("1024")) << name;
            // A web page's size always goes to all pages, so Apply is always open there.
            EXPECT_EQ(Frame->Btn_Apply->isEnabled(), test.SizeApplyChecked) << name;
            // Lets go of the page before the next round's MakePage destroys its document.
            Frame->SetPage(nullptr);
        }
    }

    TEST_F(FramePagePropertyTest, WebWidthsStayWithin500And3000AndDesktopSizesFrom200)
    {
        Frame->SetPage(MakePage(MtWeb, QSize(1200, 900)));
        // One value beyond each end of the range: 4000 falls to 3000, and 100 rises to 500.
        Commit(Frame->Edt_W, QStringLiteral("4000"));
        EXPECT_EQ(Frame->Edt_W->text(), QStringLiteral("3000"));
        Commit(Frame->Edt_W, QStringLiteral("100"));
        EXPECT_EQ(Frame->Edt_W->text(), QStringLiteral("500"));

        // The new document replaces the old one while the panel still refers to the old page, so
        // this also relies on the panel forgetting a page that is destroyed.
        Frame->SetPage(MakePage(MtDesktop, QSize(1200, 900)));
        Commit(Frame->Edt_H, QStringLiteral("50"));
        EXPECT_EQ(Frame->Edt_H->text(), QStringLiteral("200"));
        // The desktop's upper limit is 6000, twice that of a web page.
        Commit(Frame->Edt_W, QStringLiteral("7000"));
        EXPECT_EQ(Frame->Edt_W->text(), QStringLiteral("6000"));
    }

    TEST_F(FramePagePropertyTest, AValueSetBackClosesApplyUnlessAnApplyBoxIsChecked)
    {
        // The page is 1200 wide and has the desktop's font size of 12. These are the values set
        // back below, after which Apply has to close again.
        Frame->SetPage(MakePage(MtDesktop, QSize(1200, 800)));
        EXPECT_FALSE(Frame->Btn_Apply->isEnabled());
        // Typing is enough: Apply follows the text as it changes.
        Frame->Edt_W->setText(QStringLiteral("1300"));
        EXPECT_TRUE(Frame->Btn_Apply->isEnabled());
        Frame->Edt_W->setText(QStringLiteral("1200"));
        EXPECT_FALSE(Frame->Btn_Apply->isEnabled());

        Frame->Sb_FontSize->setValue(20);
        EXPECT_TRUE(Frame->Btn_Apply->isEnabled());
        Frame->Sb_FontSize->setValue(12);
        EXPECT_FALSE(Frame->Btn_Apply->isEnabled());

        Frame->Cob_BgColor->SetSolidColor(0xFF336699u);
        EXPECT_TRUE(Frame->Btn_Apply->isEnabled());
        // The page's own background is read back, so the test doesn't depend on what the default
        // colour is.
        Frame->Cob_BgColor->SetSolidColor(Frame->Page()->GetPageDocument()->GetBackgroundColor());
        EXPECT_FALSE(Frame->Btn_Apply->isEnabled());

        // No value differs at this point: the checked box alone opens Apply, because the page's
        // present value could still go to all pages.
        Frame->Chk_Apply_FontFamily->SetIsChecked(true);
        EXPECT_TRUE(Frame->Btn_Apply->isEnabled());
        Frame->Chk_Apply_FontFamily->SetIsChecked(false);
        EXPECT_FALSE(Frame->Btn_Apply->isEnabled());
    }

    TEST_F(FramePagePropertyTest, ApplyHandsTheShownValuesAndFlagsThenShowsThePageAgain)
    {
        TVantPage* page = MakePage(MtDesktop, QSize(1200, 800));
        Frame->SetPage(page);
        TPageProperties handed;
        TApplyRec flags;
        int calls = 0;
        // The handler copies what it gets, so that the checks can run after the call. AIsApply
        // must arrive as false, and the handler sets it to tell the panel that the values were
        // taken.
        Frame->OnApply = [&](TPageProperties* AOption, const TApplyRec& ARec, bool& AIsApply) {
            ++calls;
            handed = *AOption;
            flags = ARec;
            EXPECT_FALSE(AIsApply);
            // The handler writes the size into the page, as the main window does.
            page->GetPageDocument()->SetPageSize(AOption->PageSize);
            AIsApply = true;
        };
        // Calling Apply directly gets past the disabled button, so the panel itself must refuse
        // when nothing has changed.
        Frame->Apply();
        EXPECT_EQ(calls, 0) << "nothing differs: Apply is closed";

        Frame->Edt_W->setText(QStringLiteral("1300"));
        Frame->Sb_FontSize->setValue(16);
        Frame->Cob_BgColor->SetSolidColor(0xFF102030u);
        Frame->Chk_Apply_BgColor->SetIsChecked(true);
        QTest::mouseClick(Frame->Btn_Apply, Qt::LeftButton);
        ASSERT_EQ(calls, 1);
        // The height wasn't edited and comes along as the page's 800.
        EXPECT_EQ(handed.PageSize, QSize(1300, 800));
        EXPECT_EQ(handed.BackgroundColor, 0xFF102030u);
        EXPECT_EQ(handed.Font.pixelSize(), 16);
        EXPECT_EQ(handed.Font.family(), Frame->Cmb_FontFamily->currentText());
        EXPECT_TRUE(flags.ApplyBackground);
        // A changed value doesn't set its flag: size and font size were changed too, but only the
        // background's box was checked.
        EXPECT_FALSE(flags.ApplyFontSize || flags.ApplyPageSize || flags.ApplyFontFamily);
        // The page's values are shown again: the new width, the old font size, no box checked.
        EXPECT_EQ(Frame->Edt_W->text(), QStringLiteral("1300"));
        // 16 was handed on, but the handler stored only the size. The panel reads the page again
        // and so returns to 12.
        EXPECT_EQ(int(Frame->Sb_FontSize->value()), 12);
        EXPECT_FALSE(Frame->Chk_Apply_BgColor->IsChecked());
    }

    TEST_F(FramePagePropertyTest, ApplyHandsOnlySizesWithinThePlatformsLimits)
    {
        // Apply may run before a typed size is committed (the panel's own click runs it):
        // what it hands on is still a size the page may take.
        struct TCase {
            TVantPlatform Platform;
            QString Width;
            QString Height;
            QSize Handed;
        };
        // Every page starts at 1200 x 800. An empty width or a lone minus sign is no number, so
        // the page's own 1200 is handed on. Numbers outside the limits move to the nearest one: 50
        // to 200, 9000 to 6000, and for web 100 to 500 and 4000 to 3000.
        const TCase cases[] = {
            {MtDesktop, QString(), QStringLiteral("800"), QSize(1200, 800)},
            {MtDesktop, QStringLiteral("-"), QStringLiteral("50"), QSize(1200, 200)},
            {MtDesktop, QStringLiteral("9000"), QStringLiteral("800"), QSize(6000, 800)},
            {MtWeb, QStringLiteral("100"), QStringLiteral("800"), QSize(500, 800)},
            {MtWeb, QStringLiteral("4000"), QStringLiteral("800"), QSize(3000, 800)},
        };
        for (const TCase& test : cases) {
            Frame->SetPage(MakePage(test.Platform, QSize(1200, 800)));
            // An empty QSize is -1 x -1, so a round in which the handler isn't called fails the
            // comparison.
            QSize handed;
            // Installed again in each round, because it refers to that round's local variable.
            Frame->OnApply = [&](TPageProperties* AOption, const TApplyRec&, bool&) { handed = AOption->PageSize; };
            // The texts are set without Enter, so the edits haven't enforced their limits yet and
            // Apply has to do it itself.
            Frame->Edt_W->setText(test.Width);
            Frame->Edt_H->setText(test.Height);
            Frame->Apply();
            EXPECT_EQ(handed, test.Handed) << test.Width.toStdString() << " x " << test.Height.toStdString();
            Frame->SetPage(nullptr);
        }
    }

    TEST_F(FramePagePropertyTest, LeavingAChangedRemarkSavesItAndAnUnchangedOneNothing)
    {
        TVantPage* page = MakePage(MtMobile, QSize(360, 640));
        page->GetPageDocument()->SetRemark(QStringLiteral("old"));
        // Setting the remark above is a change of its own. The flag is cleared so that the checks
        // below see only what leaving the memo does.
        page->SetIsModified(false);
        Frame->SetPage(page);
        QPlainTextEdit* memo = Frame->Mem_Remark;
        // The memo is read-only until it is pressed. With a remark in it, the placeholder Text1 is
        // hidden.
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_FALSE(Frame->Text1->isVisibleTo(Frame.get()));

        // One round of editing: a press opens the memo, the text is replaced if one is given, and
        // losing the focus closes the memo and saves. A null pointer stands for leaving without a
        // change.
        const auto pressAndLeave = [&](const QString* AText) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // A text edit gets its mouse events through its viewport, whereas the focus event
            // below goes to the memo itself.
            QApplication::sendEvent(memo->viewport(), &press);
            EXPECT_FALSE(memo->isReadOnly());
            if (AText)
                memo->setPlainText(*AText);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(memo, &out);
            EXPECT_TRUE(memo->isReadOnly());
        };
        pressAndLeave(nullptr);
        // The page must stay unmodified when the text is the same, otherwise a mere click into the
        // memo would count as a change to the project.
        EXPECT_FALSE(page->GetIsModified());
        EXPECT_EQ(page->GetPageDocument()->GetRemark(), QStringLiteral("old"));

        const QString text = QStringLiteral("登录后显示");
        pressAndLeave(&text);
        EXPECT_TRUE(page->GetIsModified());
        EXPECT_EQ(page->GetPageDocument()->GetRemark(), text);

        // An emptied memo shows the placeholder again; the memo keeps at most 5000 characters.
        memo->setPlainText(QString());
        EXPECT_TRUE(Frame->Text1->isVisibleTo(Frame.get()));
        memo->setPlainText(QString(6000, QLatin1Char('x')));
        // The cut from 6000 to 5000 may come only when events run, so the test waits up to two
        // seconds instead of checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return memo->toPlainText().size() == 5000; }, 2000));
        // A long text pasted into the memo is cut after the paste (not inside it).
        memo->clear();
        // What a cut of components leaves there: the component sheet and its text.
        SetClipboardTypedText(QStringLiteral("application/x-vantplex-coms-sheet"), QString(7000, QLatin1Char('y')));
        // The last leaving made the memo read-only, and a paste would be ignored; this press opens
        // it again.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &press);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        // The second paste follows at once and may arrive before the first has been cut. Two
        // pastes bring 14000 characters, and the memo must still settle at 5000.
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return memo->toPlainText().size() == 5000; }, 2000))
            << memo->toPlainText().size();
    }

    TEST_F(FramePagePropertyTest, ARemarkBeingTypedGoesToItsPageWhenThePanelTurnsAway)
    {
        // The panel may turn to another page, or to none, before the memo loses the focus
        // (a project closed while the remark is typed): the text still reaches its page.
        TVantPage* first = MakePage(MtDesktop, QSize(1200, 800));
        // Both pages belong to the same document, so they stay alive while the panel moves from
        // one to the other.
        TVantPage* second = Document->AddPage(QStringLiteral("第二页"), Document->MainModule());
        second->SetIsModified(false);
        QPlainTextEdit* memo = Frame->Mem_Remark;
        // Types without leaving the memo, so no focus event can save the text. ASSERT_FALSE
        // returns from the lambda only; the test itself would go on.
        const auto typeRemark = [&](const QString& AText) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(memo->viewport(), &press);
            ASSERT_FALSE(memo->isReadOnly());
            memo->setPlainText(AText);
        };
        Frame->SetPage(first);
        typeRemark(QStringLiteral("首页备注"));
        // The panel must write the pending text before it takes the new page. Otherwise the text
        // would be lost or end up in the second page's remark.
        Frame->SetPage(second);
        EXPECT_EQ(first->GetPageDocument()->GetRemark(), QStringLiteral("首页备注"));
        EXPECT_TRUE(first->GetIsModified());
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->toPlainText(), QString());
        EXPECT_EQ(second->GetPageDocument()->GetRemark(), QString());
        // Showing a page isn't a change to it, although the memo's text was replaced for it.
        EXPECT_FALSE(second->GetIsModified());

        typeRemark(QStringLiteral("第二页备注"));
        // With no page to follow, the pending remark still has to reach the second page, and the
        // first page's remark must stay as it was.
        Frame->SetPage(nullptr);
        EXPECT_EQ(second->GetPageDocument()->GetRemark(), QStringLiteral("第二页备注"));
        EXPECT_EQ(first->GetPageDocument()->GetRemark(), QStringLiteral("首页备注"));
    }

    TEST_F(FramePagePropertyTest, TheBackgroundBoxOffersTheUsersOwnColours)
    {
        // The colour manager is shared by the whole test program, so it is emptied before and
        // after the test; colours of other tests would break the count below, and this one's would
        // stay behind.
        GetColorsManager()->Clear();
        GetColorsManager()->SetExpandModes({emGlobalFavorite});
        TUxComboColorBox* box = Frame->Cob_BgColor;
        EXPECT_EQ(box->LocalFavoriteColors(), GetColorsManager()->FavoriteColors());
        // The recent colours are held by pointer, so this asks for the very same list and not
        // merely for equal contents.
        EXPECT_EQ(box->LocalRecentColors(), GetColorsManager()->RecentColors());
        // The drop-down opens with the sections the user left open, and keeps a change.
        box->PopupBox();
        EXPECT_EQ(box->ExpandModes(), TUxColorBoxExpandModes({emGlobalFavorite}));
        box->SetExpandModes({emAdvance, emGlobalFavorite});
        // The change goes back to the manager, so the sections left open here are the ones it
        // hands out next time.
        EXPECT_EQ(GetColorsManager()->ExpandModes(), TUxColorBoxExpandModes({emAdvance, emGlobalFavorite}));
        // A colour chosen there is one of the user's recent colours.
        box->UpdateColor(nullptr, 0xFF112233u, cmChanged, false);
        // An assertion, because taking the first entry of an empty list below would be invalid.
        ASSERT_EQ(GetColorsManager()->RecentColors()->size(), 1);
        EXPECT_EQ(GetColorsManager()->RecentColors()->first().Color, 0xFF112233u);
        box->Close();
        GetColorsManager()->Clear();
    }

    TEST_F(FramePagePropertyTest, TheResetsShowTheDefaults)
    {
        TVantPage* page = MakePage(MtPad, QSize(768, 1024));
        // Both values are written before the page is shown, so the panel starts with a background
        // of 0 and a font size of 20, neither of them a default.
        page->GetPageDocument()->SetBackgroundColor(0);
        page->GetPageDocument()->SetFontSize(20);
        Frame->SetPage(page);
        EXPECT_EQ(int(Frame->Sb_FontSize->value()), 20);

        // Moves the box away from white first, since otherwise the reset would have nothing
        // visible to do.
        Frame->Cob_BgColor->SetSolidColor(0xFF00FF00u);
        QTest::mouseClick(Frame->UXSBtn_BGColor, Qt::LeftButton);
        EXPECT_EQ(Frame->Cob_BgColor->Color(), 0xFFFFFFFFu) << "a background of 0 shows white";

        QTest::mouseClick(Frame->UXSBtn_DefaultFontSize, Qt::LeftButton);
        // The reset goes to the platform's default, 14 for a pad, and not back to the page's own
        // 20.
        EXPECT_EQ(int(Frame->Sb_FontSize->value()), 14);

        // Picks the last family in the box, so that the reset usually has something to undo. The
        // expected name comes from the model manager, as it depends on the system's fonts.
        Frame->Cmb_FontFamily->setCurrentIndex(Frame->Cmb_FontFamily->count() - 1);
        QTest::mouseClick(Frame->Btn_DefaultFontFamily, Qt::LeftButton);
        EXPECT_EQ(Frame->Cmb_FontFamily->currentText(), ComModelManager()->FontFamily());
    }

    TEST_F(FramePagePropertyTest, TogglesFoldTheApplyRowsAndTheFrameForgetsAPageThatGoes)
    {
        Frame->SetPage(MakePage(MtDesktop, QSize(1200, 800)));
        // Index 1 is the background's row, the one that UXSpeedButton2 folds.
        EXPECT_TRUE(Frame->IsApplyRowShown(1));
        EXPECT_EQ(Frame->Lyt_BG->height(), 50);
        QTest::mouseClick(Frame->UXSpeedButton2, Qt::LeftButton);
        EXPECT_FALSE(Frame->IsApplyRowShown(1));
        EXPECT_FALSE(Frame->Lay_ApplyColorToAllPage->isVisibleTo(Frame.get()));
        // Folding takes 28 off the section, from 50 to 22, so the height has to follow the hidden
        // row.
        EXPECT_EQ(Frame->Lyt_BG->height(), 22);
        // The button keeps the state in its tag property: 0 while the row is folded, 1 while it is
        // shown.
        EXPECT_EQ(Frame->UXSpeedButton2->property("tag").toInt(), 0);
        QTest::mouseClick(Frame->UXSpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(Frame->IsApplyRowShown(1));
        EXPECT_EQ(Frame->UXSpeedButton2->property("tag").toInt(), 1);

        // The panel isn't told beforehand. It has to notice by itself that its page is gone and
        // close Apply, or a later click would work on a destroyed page.
        Document.reset();
        EXPECT_EQ(Frame->Page(), nullptr);
        EXPECT_FALSE(Frame->Btn_Apply->isEnabled());
    }

    TEST_F(FramePagePropertyTest, Gallery)
    {
        // A web page is the one platform that shows both the size row and the centring row, so the
        // picture covers the most rows.
        Frame->SetPage(MakePage(MtWeb, QSize(1200, 900)));
        Frame->Mem_Remark->setPlainText(QStringLiteral("首页：登录后显示欢迎语。"));
        const QImage picture = GrabWindow(Frame.get());
        EXPECT_EQ(SaveGalleryPicture(picture, QStringLiteral("inspector-page-properties")), QString());
    }

} // namespace
} // namespace vantplex::test
