/*
 * Builds dialogs and a plain form from two small subclasses and checks their geometry, buttons,
 * keys, closing, skins and mouse handling. Each test makes its own form, whose constructor sets
 * the designed size and then calls DoCreateInitia, which builds the chrome around it. Geometry is
 * read straight after construction, while the tests of closing, keys and dragging show the form
 * first. In() brings nested widgets into panel, band or window coordinates, so that their
 * positions can be compared with numbers worked out from the designed size.
 */
#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "foundation/forms/UXSpeedButton.h"
#include "foundation/forms/DialogForm.h"

namespace {

using Keys = TDialogShortKeyTypes;
const Keys BothKeys{TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape};

class TTestDialog : public TFrm_Dialog {
public:
    TTestDialog(TDialogButtonTypes buttons, Keys keys, bool atCenter = false, QSize designed = {400, 300})
    {
        Content = new QLabel(QStringLiteral("内容"), this);
        Content->setProperty(VantAlignProperty, QStringLiteral("Client"));
        Fixed = new QWidget(this);
        Fixed->setGeometry(20, 60, 50, 20);
        resize(designed);
        // Comes last: the children made above are moved into the panel, and the size set above is
        // taken as the panel's designed size. Called from this constructor's body and not from a
        // base constructor, it reaches the InitStringResource override below, and the counters are
        // already zero by then.
        DoCreateInitia(buttons, keys, atCenter);
    }
    int StringsLoaded = 0;
    int AdditionClicks = 0;
    QLabel* Content;
    QWidget* Fixed;

protected:
    void InitStringResource() override
    {
        ++StringsLoaded;
        setWindowTitle(QStringLiteral("导出图片"));
    }
    void DoAdditionClick() override { ++AdditionClicks; }
};

// Derives from the base form directly, so its button band is seen without the dialog's panel,
// margins and added height.
class TPlainForm : public TFrmBaseForm {
public:
    TPlainForm(TDialogButtonTypes buttons, bool atCenter)
    {
        resize(500, 300);
        DoCreateInitia(buttons, {}, atCenter);
    }
};

// Geometry of a widget in the coordinates of another (its ancestor).
QRect In(const QWidget* w, const QWidget* ancestor)
{
    // mapTo() adds up the offsets of the parents in between, so a button deep in a layout row can
    // be measured against the band or the panel.
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

} // namespace

TEST(DialogForm, WindowSizeFollowsTheDesignedPanel)
{
    TTestDialog withButtons({BtOk, BtCancel}, BothKeys);
    // The width is 36 + 400 + 36 = 472. The button row makes the panel 300 + 50 = 350 high, and 10
    // above it and 64 below give 424.
    EXPECT_EQ(withButtons.size(), QSize(472, 424));
    EXPECT_EQ(withButtons.RectBack()->geometry(), QRect(36, 10, 400, 350));
    EXPECT_EQ(withButtons.StringsLoaded, 1);
    EXPECT_EQ(withButtons.LabTitle()->text(), QStringLiteral("导出图片"));
    EXPECT_TRUE(withButtons.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(withButtons.testAttribute(Qt::WA_TranslucentBackground));

    TTestDialog noButtons({}, {});
    // Without buttons the extra 50 is not added: 10 + 300 + 64 = 374.
    EXPECT_EQ(noButtons.size(), QSize(472, 374));
    EXPECT_TRUE(noButtons.BottomLayout()->isHidden());

    // Later size changes go through the same arithmetic.
    withButtons.SetFormWidth(300);
    // The setters take the designed size, not the window's: 300 + 72 = 372 wide and 200 + 50 + 74
    // = 324 high.
    withButtons.SetFormHeight(200);
    EXPECT_EQ(withButtons.size(), QSize(372, 324));
}

TEST(DialogForm, ChromeAndContentArePlacedInThePanel)
{
    TTestDialog d({BtOk}, BothKeys);
    QWidget* panel = d.RectBack();
    EXPECT_EQ(d.RectTitleBar()->geometry(), QRect(0, 0, 400, 48));
    EXPECT_EQ(d.RectTopLine()->geometry(), QRect(12, 48, 376, 1));
    EXPECT_EQ(d.LabTitle()->pos(), QPoint(14, 15));
    EXPECT_EQ(In(d.BtnCloseWin(), panel), QRect(400 - 12 - 30, 12, 30, 24));
    EXPECT_FALSE(d.BtnCloseWin()->isHidden());
    EXPECT_TRUE(d.BtnMinWin()->isHidden());
    EXPECT_TRUE(d.BtnAddition()->isHidden());
    EXPECT_EQ(d.BottomLayout()->parentWidget(), panel);
    EXPECT_EQ(d.BottomLayout()->geometry(), QRect(18, 350 - 66, 400 - 36, 66));
    // Controls placed on the form moved into the panel, keeping their position.
    EXPECT_EQ(d.Fixed->parentWidget(), panel);
    EXPECT_EQ(d.Fixed->geometry(), QRect(20, 60, 50, 20));
    EXPECT_EQ(d.Content->parentWidget(), panel);
    // The client-aligned child gets what the chrome leaves: its top is 48 for the title bar plus 1
    // for the line, and its height is 235.
    EXPECT_EQ(d.Content->geometry(), QRect(0, 49, 400, 350 - 49 - 66));

    auto* shadow = d.ShadowEffect();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isEnabled());
    EXPECT_EQ(shadow->offset(), QPointF(0, 24));
    d.SetShadowVisible(false);
    EXPECT_FALSE(shadow->isEnabled());

    // The extra button appears left of the close button and calls the hook.
    d.BtnAddition()->show();
    d.SetSkin(DsDark);
    EXPECT_EQ(In(d.BtnAddition(), panel), QRect(400 - 12 - 30 - 4 - 30, 12, 30, 24));
    d.BtnAddition()->click();
    EXPECT_EQ(d.AdditionClicks, 1);

    d.SetTitleBarMode(tmFloat);
    EXPECT_EQ(d.Content->geometry().top(), 0); // the title bar floats over the content
}

TEST(DialogForm, ButtonRowArrangement)
{
    struct TCase {
        TDialogButtonTypes Buttons;
        bool AtCenter;
        std::vector<std::pair<const char*, int>> Shown; // object name, width, from left to right
    };
    // The band is 364 wide. Right-aligned OK and Cancel take 66 + 10 + 86 = 162 and so start at
    // 202; centred, both are 86 wide, take 182 and start near 91. A button alone is 86 wide in
    // either arrangement.
    const TCase cases[] = {
        {{BtOk}, false, {{"FBtnOk", 86}}},
        {{BtCancel}, false, {{"FBtnCancel", 86}}},
        {{BtOk, BtCancel}, false, {{"FBtnOk", 66}, {"FBtnCancel", 86}}},
        {{BtYes, BtNo, BtCancel}, false, {{"FBtnYes", 66}, {"FBtnNo", 86}, {"FBtnCancel", 86}}},
        {{BtOk, BtCancel}, true, {{"FBtnOk", 86}, {"FBtnCancel", 86}}},
        {{BtYes}, true, {{"FBtnYes", 86}}},
    };
    for (const TCase& c : cases) {
        TTestDialog d(c.Buttons, BothKeys, c.AtCenter);
        QWidget* band = d.BottomLayout();
        QList<QPushButton*> shown;
        // Listed in the expected order from left to right. isHidden() reads a button's own state;
        // isVisible() would be false for all of them, as this dialog is not shown.
        for (QPushButton* b : {d.ButtonOK(), d.ButtonYes(), d.ButtonNo(), d.ButtonCancel()})
            if (!b->isHidden())
                shown << b;
        // A wrong count ends the test here, before c.Shown is indexed or first() is taken of an
        // empty list.
        ASSERT_EQ(shown.size(), int(c.Shown.size()));
        int previousRight = -1;
        for (int i = 0; i < shown.size(); ++i) {
            const QRect g = In(shown[i], band);
            EXPECT_EQ(shown[i]->objectName(), c.Shown[i].first);
            EXPECT_EQ(g.width(), c.Shown[i].second) << c.Shown[i].first;
            EXPECT_EQ(g.top(), 18);
            EXPECT_EQ(g.height(), 30);
            if (previousRight >= 0) {
                EXPECT_EQ(g.left() - previousRight, 10) << "gap before " << c.Shown[i].first;
            }
            // This is the first pixel past the button. QRect::right() is one less and would turn
            // the gap of 10 into 11.
            previousRight = g.left() + g.width();
        }
        const QRect first = In(shown.first(), band);
        const QRect last = In(shown.last(), band);
        if (c.AtCenter) {
            const QRect row = d.ButtonsLayout()->geometry();
            // One pixel of tolerance covers the rounding when the row and the band differ by an
            // odd width.
            EXPECT_NEAR(row.left() + row.width() / 2.0, band->width() / 2.0, 1.0);
        } else if (shown.last() == d.ButtonCancel() || shown.size() == 1) {
            EXPECT_EQ(last.left() + last.width(), band->width()); // flush right
        }
        if (shown.size() == 1) {
            EXPECT_EQ(TFrmBaseForm::ButtonRightMargin(shown.first()), 0);
        }
        EXPECT_GE(first.left(), 0);
    }
}

TEST(DialogForm, ButtonTextsStylesAndResults)
{
    TTestDialog d({BtOk, BtYes, BtNo, BtCancel}, {});
    const std::tuple<QPushButton*, const char*, const char*, int> buttons[] = {
        {d.ButtonOK(), "确定", "ButtonRedstyle", mrOk},
        {d.ButtonYes(), "是", "ButtonRedstyle", mrYes},
        {d.ButtonNo(), "否", "buttonstyle", mrNo},
        {d.ButtonCancel(), "取消", "buttonstyle", mrCancel},
    };
    for (const auto& [button, text, style, result] : buttons) {
        EXPECT_EQ(button->text(), QString::fromUtf8(text));
        EXPECT_EQ(button->property("StyleLookup").toString(), style);
        // The previous click closed the dialog, so it is shown again for the next button.
        d.show();
        button->click();
        EXPECT_FALSE(d.isVisible()) << text;
        EXPECT_EQ(d.result(), result) << text;
    }
}

TEST(DialogForm, EnterAndEscapeOnlyWhenInTheKeySet)
{
    struct TCase {
        Keys KeySet;
        Qt::Key Key;
        bool Closes;
        int Result;
    };
    const TCase cases[] = {
        {{}, Qt::Key_Escape, false, 0},
        {{TDialogShortKeyType::StReturn}, Qt::Key_Escape, false, 0},
        {{TDialogShortKeyType::StEscape}, Qt::Key_Escape, true, mrCancel},
        {{TDialogShortKeyType::StEscape}, Qt::Key_Return, false, 0},
        {{TDialogShortKeyType::StReturn}, Qt::Key_Return, true, mrOk},
        {{TDialogShortKeyType::StReturn}, Qt::Key_Enter, true, mrOk},
    };
    for (const TCase& c : cases) {
        TTestDialog d({BtOk, BtCancel}, c.KeySet);
        // Starts from 0, so a key that leaves the dialog open must leave the result alone too.
        d.setResult(0);
        d.show();
        // A focused default-capable button must not take Enter either.
        d.ButtonCancel()->setFocus();
        // Were the focused Cancel button to act on Enter, the result would be mrCancel instead of
        // the mrOk or 0 in the table.
        QTest::keyClick(&d, c.Key);
        EXPECT_EQ(!d.isVisible(), c.Closes) << int(c.Key) << " keys " << c.KeySet.Bits();
        EXPECT_EQ(d.result(), c.Result) << int(c.Key) << " keys " << c.KeySet.Bits();
    }
}

TEST(DialogForm, CloseButtonAndFormCanClose)
{
    TTestDialog d({BtOk}, BothKeys);
    d.show();
    // While this is off, close(), Escape and the OK button all leave the dialog open. Both keys
    // are in the set, so Escape would otherwise close it.
    d.SetFormCanClose(false);
    EXPECT_FALSE(d.BtnCloseWin()->isEnabled());
    EXPECT_FALSE(d.close());
    QTest::keyClick(&d, Qt::Key_Escape);
    d.ButtonOK()->click();
    EXPECT_TRUE(d.isVisible());

    // Showing again makes the dialog closable.
    d.hide();
    d.show();
    EXPECT_TRUE(d.FormCanClose());
    EXPECT_TRUE(d.BtnCloseWin()->isEnabled());
    // Preset to another value, so that mrNone afterwards shows that the close button writes the
    // result.
    d.setResult(mrOk);
    d.BtnCloseWin()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mrNone);
}

TEST(DialogForm, CentredOnTheScreenWhenShown)
{
    TTestDialog d({BtOk}, BothKeys);
    d.show();
    const QRect screen = d.screen()->geometry();
    // The whole window is centred, margins included, on the full screen area and not on the part
    // left free by taskbars. On a 1920 x 1080 screen at the origin that gives (724, 328).
    EXPECT_EQ(d.pos(), QPoint(screen.left() + (screen.width() - 472) / 2, screen.top() + (screen.height() - 424) / 2));
}

TEST(DialogForm, SkinsSetPicturesAndColours)
{
    TTestDialog d({BtOk}, BothKeys);
    EXPECT_EQ(d.Skin(), DsDefault);
    EXPECT_EQ(d.TopLineColor(), 0x8041C7D6u);
    EXPECT_EQ(d.TitleColor(), 0xFF999999u);
    EXPECT_FALSE(d.BtnCloseWin()->Bitmap().isNull());
    EXPECT_EQ(d.property("VantSkin").toString(), "DsDefault");

    d.SetSkin(DsLight);
    EXPECT_EQ(d.TopLineColor(), 0xFFE7E7E7u);
    EXPECT_FALSE(d.RectTopLine()->isHidden());

    const QImage lightClose = d.BtnCloseWin()->Bitmap();
    d.SetSkin(DsDark);
    // The dark skin hides the line and does not recolour it, so the light skin's colour stays
    // stored.
    EXPECT_TRUE(d.RectTopLine()->isHidden());
    EXPECT_EQ(d.TopLineColor(), 0xFFE7E7E7u); // unchanged
    EXPECT_EQ(d.TitleColor(), 0xFFD0D0D0u);
    EXPECT_FALSE(d.BtnAddition()->Bitmap().isNull());
    EXPECT_NE(d.BtnCloseWin()->Bitmap(), lightClose);
    EXPECT_EQ(d.property("VantSkin").toString(), "DsDark");
}

TEST(DialogForm, RendersAWhitePanelOnATransparentWindow)
{
    TTestDialog d({BtOk, BtCancel}, BothKeys);
    d.show();
    QImage img(d.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // DrawChildren alone leaves out the window's own background, so pixels that no child paints
    // keep the transparent fill.
    d.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(img.pixel(2, 2)), 0);                         // outside the panel and its shadow
    EXPECT_EQ(img.pixel(36 + 200, 10 + 150), qRgb(255, 255, 255)); // panel interior
    // The panel ends at y 360, so this point is 10 below it, within the shadow cast 24 downwards.
    // The alpha bounds ask for a shadow that is there but faint.
    const QRgb shadow = img.pixel(36 + 200, 10 + 350 + 10);        // below the panel
    EXPECT_GT(qAlpha(shadow), 0);
    EXPECT_LT(qAlpha(shadow), 80);
    // The OK button carries the red style.
    const QRect ok = In(d.ButtonOK(), &d);
    const QRgb okColour = img.pixel(ok.left() + 4, ok.center().y());
    EXPECT_GT(qRed(okColour), 200);
    EXPECT_LT(qGreen(okColour), 120);
}

TEST(DialogForm, ResizeCornerCursorAndDragging)
{
    TTestDialog d({BtOk}, BothKeys);
    d.show();
    // Five pixels from both edges counts as the resize corner; 20 from the right does not, though
    // it is just as near the bottom.
    const QPoint corner(d.width() - 5, d.height() - 5);
    const QPoint inside(d.width() - 20, d.height() - 5);

    // Not resizable: nothing changes.
    QTest::mouseMove(&d, corner);
    EXPECT_NE(d.cursor().shape(), Qt::SizeFDiagCursor);

    d.SetFormResizable(true);
    // The pointer was last sent to the corner, so it goes inside first to make the next move a
    // real one.
    QTest::mouseMove(&d, inside);
    QTest::mouseMove(&d, corner);
    EXPECT_EQ(d.cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(&d, inside);
    EXPECT_EQ(d.cursor().shape(), Qt::ArrowCursor);

    // Dragging the title bar moves the window (by hand where the window system cannot).
    const QPoint start = d.pos();
    QWidget* bar = d.RectTitleBar();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 20));
    // A move during a drag reports no changed button but the left one as held. From the press at
    // (200, 20) to (230, 35) it covers (30, 15), the distance the window has to travel.
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 35), bar->mapToGlobal(QPointF(230, 35)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(230, 35));
    EXPECT_EQ(d.pos(), start + QPoint(30, 15));

    d.SetCanMove(false);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 20));
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(230, 35));
    EXPECT_EQ(d.pos(), start + QPoint(30, 15));
}

TEST(DialogForm, PlainBaseFormPlacesItsButtonBand)
{
    TPlainForm form({BtOk, BtCancel}, false);
    // Here the band is placed from the form's own size: its top is 234 and its width 464.
    EXPECT_EQ(form.BottomLayout()->geometry(), QRect(18, 300 - 66, 500 - 36, 66));
    EXPECT_EQ(form.size(), QSize(500, 300)); // the base form keeps its size
    TPlainForm empty({}, false);
    EXPECT_TRUE(empty.BottomLayout()->isHidden());
}
