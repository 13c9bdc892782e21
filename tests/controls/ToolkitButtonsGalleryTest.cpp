// Draws the toolkit's buttons, the drawer accordion and hint callouts into one sheet,
// build/gallery/toolkit-buttons.png, for a reviewer to look at, and compares it with its
// committed reference (tests/fixtures/gallery/toolkit-buttons.png); a deliberate change
// updates it with VANTPLEX_UPDATE_REFERENCES=1.
#include <gtest/gtest.h>

#include <QDir>
#include <QEnterEvent>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include "controls/HintManager.h"
#include "controls/drawer/VantDrawer.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "support/GallerySheet.h"
#include "support/HoverEvents.h"
#include "support/PictureCompare.h"

using vantplex::test::SendEnter;
using vantplex::test::TGallerySheet;

namespace {

// Lays out real controls on one sheet, puts some into hover, pressed or checked states with
// synthetic events and setters, then grabs the sheet as an image and compares it with the
// reference. Buttons are children of the sheet, so they are painted with it and freed with it.
// Time stands still under the fake clock, so the hints appear only when the test advances it. The
// states, the clock step and the opened drawer section must all come before the grab. The image is
// saved before the comparison, so a mismatch still leaves a file to look at.
QImage Picture(const char* AName)
{
    const QImage* picture = TResourceManager::GetPicRes(QLatin1String(AName));
    // The lookup can give null. A null image is returned then, so a missing resource shows up as a
    // button without a picture instead of a crash.
    return picture ? *picture : QImage();
}

// The parent owns the button, so callers may drop the returned pointer when they have nothing more
// to set.
TUXSpeedButton* Button(QWidget* AParent, const QRect& AGeometry, const char* APicture)
{
    auto* button = new TUXSpeedButton(AParent);
    button->setGeometry(AGeometry);
    button->SetBitmap(Picture(APicture));
    return button;
}

} // namespace

TEST(ToolkitButtonsGallery, WritesToolkitButtonsPicture)
{
    TVantClock::UseFakeClock();
    // The destructor puts the real clock back even when an ASSERT leaves the test early; otherwise
    // later tests in the process would run on a stopped clock. Declared before the sheet, it is
    // destroyed after it, so the controls go while the fake clock is still in use.
    struct TRealClockAtEnd {
        ~TRealClockAtEnd() { TVantClock::UseRealClock(); }
    } realClockAtEnd;
    TGallerySheet sheet(QSize(760, 520));

    // Speed buttons in their states.
    sheet.Captions << std::pair{QPoint(20, 24),
                                QStringLiteral("TUXSpeedButton: normal, hover, pressed, checked, "
                                               "border, disabled, arrow")};
    int x = 20;
    // Hands out cells from left to right, moving x on by the width plus a gap of 12: widths of 32
    // start at 20, 64, 108 and so on. The order of the calls must therefore follow the order of
    // states in the caption.
    const auto next = [&](int AWidth) {
        const QRect r(x, 34, AWidth, 32);
        x += AWidth + 12;
        return r;
    };
    Button(&sheet, next(32), "bold_d");
    SendEnter(Button(&sheet, next(32), "bold_d"), QPointF(2, 2), true);
    // No release follows, so the button is still down when the sheet is grabbed.
    QTest::mousePress(Button(&sheet, next(32), "bold_d"), Qt::LeftButton);
    TUXSpeedButton* checked = Button(&sheet, next(32), "bold_d");
    checked->SetCanChecked(true);
    checked->SetIsChecked(true);
    Button(&sheet, next(32), "bold_d")->SetBorderVisible(true);
    Button(&sheet, next(32), "bold_d")->setEnabled(false);
    Button(&sheet, next(44), "rectangle_d")->SetArrowVisible(true);

    // Text under and beside the picture, and text alone.
    sheet.Captions << std::pair{QPoint(20, 92), QStringLiteral("text under, beside (centred and left), alone")};
    TUXSpeedButton* under = Button(&sheet, QRect(20, 102, 64, 48), "ellipse");
    under->SetBitmapSize(20);
    under->SetText(QStringLiteral("椭圆"));
    under->SetTextVisible(true);
    TUXSpeedButton* beside = Button(&sheet, QRect(96, 110, 96, 30), "star");
    beside->SetText(QStringLiteral("星形"));
    beside->SetTextVisible(true);
    beside->SetLayoutVert(false);
    beside->SetBorderVisible(true);
    TUXSpeedButton* left = Button(&sheet, QRect(204, 110, 110, 30), "diamound");
    left->SetText(QStringLiteral("菱形"));
    left->SetTextVisible(true);
    left->SetLayoutVert(false);
    // Differs from the button before it in that picture and text start at the left instead of
    // being centred.
    left->SetLayoutForceLeft(true);
    left->SetBorderVisible(true);
    SendEnter(left, QPointF(2, 2), true);
    TUXSpeedButton* textOnly = Button(&sheet, QRect(326, 110, 80, 30), "");
    textOnly->SetText(QStringLiteral("确定"));
    textOnly->SetTextVisible(true);
    textOnly->SetTextColor(0xFF2F80EDu);
    textOnly->SetBorderVisible(true);

    // A button group, single-select, and the dark top bar of the main window.
    sheet.Captions << std::pair{QPoint(20, 178), QStringLiteral("TUxButtonGroup")};
    auto* group = new TUxButtonGroup(&sheet);
    group->setGeometry(20, 186, 140, 30);
    group->ButtonSize = 28;
    // Creates the items, so it must come before Items() is indexed. The count also has to match
    // the four names below.
    group->SetItemCount(4);
    const char* const alignments[] = {"textAlignLeft_d", "textalignCenter_d", "textAlignRight_d", "textAlignTop_d"};
    for (int i = 0; i < 4; ++i)
        group->Items()[i]->SetBitmap(Picture(alignments[i]));
    // Indexes start at 0, so this selects the button with textalignCenter_d.
    group->SetSelectedIndex(1);

    sheet.Captions << std::pair{QPoint(240, 178), QStringLiteral("top bar, one under the pointer")};
    sheet.DarkBands << QRect(240, 186, 220, 40);
    // Five buttons 36 wide at steps of 40 start at 246 and end at 442, inside the dark band that
    // runs from 240 to 460.
    x = 246;
    for (const char* name : {"shell_new", "shell_open", "shell_save", "shell_undo", "shell_redo"}) {
        TUXSpeedButton* bar = Button(&sheet, QRect(x, 190, 36, 32), name);
        bar->SetBitmapSize(20);
        bar->SetHoverAlpha(0.18);
        bar->SetBackgroundColor(0xFFFFFFFFu);
        // Compares the text; == on the two char pointers would compare addresses.
        if (QLatin1String(name) == QLatin1String("shell_save"))
            SendEnter(bar, QPointF(2, 2), true);
        x += 40;
    }

    // Hints: plain, with a help button, and turned above a control near the bottom.
    sheet.Captions << std::pair{QPoint(20, 254), QStringLiteral("THintManager callouts")};
    // One manager per callout: a manager shows one at a time.
    THintManager plainHints, helpHints, lowHints;
    for (THintManager* hints : {&plainHints, &helpHints, &lowHints}) {
        hints->Init(-1, -1, false, 0xFFFACF4Eu, 0xFF725603u, 0xFF403102u);
        hints->SetHelpButtonBitmap(Picture("helpButton"));
        hints->SetHelpButtonHoverBitmap(Picture("helpButton_hover"));
        hints->SetHelpButtonDownBitmap(Picture("helpButton_down"));
    }
    TUXSpeedButton* saveButton = Button(&sheet, QRect(20, 264, 32, 32), "bold_d");
    plainHints.SetHint(saveButton, QStringLiteral("保存 (Ctrl+S)"));
    TUXSpeedButton* helpButton = Button(&sheet, QRect(200, 264, 32, 32), "italics_d");
    // The extra argument gives this callout its help button; the other two hints go without it.
    helpHints.SetHint(helpButton, QStringLiteral("倾斜：文字向右倾斜"), QStringLiteral("text-italic"));
    // The button ends at 480 + 32 = 512 on a sheet 520 high. The 8 pixels left below have no room
    // for a callout, which forces it above.
    TUXSpeedButton* low = Button(&sheet, QRect(430, 480, 32, 32), "deleteLine_d");
    lowHints.SetHint(low, QStringLiteral("删除线"));
    // The pointer enters after SetHint and before the clock moves, so a single step brings up all
    // three callouts.
    for (TUXSpeedButton* control : {saveButton, helpButton, low})
        SendEnter(control, QPointF(2, 2), true);
    TVantClock::Advance(300);
    // Stops before the grab if a callout is missing, which names the cause more clearly than a
    // picture mismatch would.
    ASSERT_TRUE(plainHints.IsShowing() && helpHints.IsShowing() && lowHints.IsShowing());

    // The drawer of the component panel, its third section open.
    sheet.Captions << std::pair{QPoint(520, 24), QStringLiteral("TVantDrawerGroup")};
    auto* drawerBack = new QWidget(&sheet);
    drawerBack->setGeometry(520, 34, 220, 330);
    drawerBack->setStyleSheet(QStringLiteral("background: #FAFAFA;"));
    auto* drawer = new TVantDrawerGroup(drawerBack);
    drawer->setGeometry(0, 0, 220, 330);
    for (const char* title : {"交互", "扩展", "布局", "移动", "静态", "批注"}) {
        auto* list = new QListWidget();
        list->setFrameShape(QFrame::NoFrame);
        list->addItems({QStringLiteral("图片"), QStringLiteral("图标"), QStringLiteral("视频")});
        TVantDrawerItem* item = drawer->AddItem(QString::fromUtf8(title), list);
        item->SetTitleHeight(25);
        item->SetSides(TSides{TSide::Top});
        // The top byte is the alpha, here zero, so the title has no fill of its own over the
        // drawer's background.
        item->SetTitleBgColor(0x00FFFFFFu);
        item->SetTitleBorderColor(0xFFB9B9B9u);
    }
    // Set before OpenItem so the section opens at once; an animation could be caught partway by
    // the grab, as the clock isn't advanced again.
    drawer->SetAnimationDuration(0);
    drawer->OpenItem(drawer->Items()[2]);

    const QImage picture = vantplex::test::GrabWindow(&sheet);
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    // QImage::save doesn't create folders, so the directory has to exist first; mkpath also
    // succeeds when it already does.
    QDir().mkpath(dir);
    ASSERT_TRUE(picture.save(dir + "/toolkit-buttons.png"));
    // A few plain facts before the whole picture.
    EXPECT_EQ(QColor(picture.pixel(22, 36)), QColor(0xF7, 0xF8, 0xFA));
    // With the third section open, the three titles after it are stacked at the bottom, 25 high
    // each, so the fourth starts at 330 - 75 = 255.
    EXPECT_EQ(drawer->Items()[3]->y(), 330 - 3 * 25);
    const QString difference =
        vantplex::test::CheckAgainstReference(picture, QStringLiteral("gallery/toolkit-buttons"));
    // An empty text means the pictures match; otherwise it is printed as the reason for the
    // failure.
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
