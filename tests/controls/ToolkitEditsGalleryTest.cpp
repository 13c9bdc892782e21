// Draws the toolkit's number edits, tab bars, splitters, image select group, spin box,
// lines, bitmap control and the link animation picker into one sheet,
// build/gallery/toolkit-edits.png, for a reviewer to look at, and compares it with its
// committed reference (tests/fixtures/gallery/toolkit-edits.png); a deliberate change
// updates it with VANTPLEX_UPDATE_REFERENCES=1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/animate/AniSelector.h"
#include "controls/edits/NumberEdits.h"
#include "controls/imageselect/ImageSelectGroup.h"
#include "controls/small/SmallControls.h"
#include "controls/splitter/UXSplitter.h"
#include "controls/tabs/UxTabButtons.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/DialogForm.h"
#include "support/GallerySheet.h"
#include "support/HoverEvents.h"
#include "support/FakeClockAnimationDriver.h"
#include "support/PictureCompare.h"

using vantplex::test::SendEnter;
using vantplex::test::TGallerySheet;

namespace {

// A picture of a phone, a tablet or a desktop for the image select group.
QImage Platform(int AKind)
{
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(QColor(0x3B, 0x42, 0x4C));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF shapes[] = {{22, 10, 16, 40}, {15, 12, 30, 36}, {8, 14, 44, 28}};
    p.drawRoundedRect(shapes[AKind], 3, 3);
    return image;
}

} // namespace

TEST(ToolkitEditsGallery, WritesToolkitEditsPicture)
{
    vantplex::test::TFakeClockAnimationDriver clock;
    TGallerySheet sheet(QSize(780, 560));
    // The toolkit's style sheet, as the dialogs have it.
    sheet.setStyleSheet(DialogStyleSheet());

    // Number edits: a plain one, one corrected after a wrong entry, the font-size combo.
    sheet.Captions << std::pair{QPoint(20, 24), QStringLiteral("TNumberEdit, TNumberComboEdit")};
    auto* edit = new TNumberEdit(&sheet);
    edit->setGeometry(20, 34, 90, 30);
    edit->SetText(QStringLiteral("42"));
    auto* corrected = new TNumberEdit(&sheet);
    corrected->setGeometry(120, 34, 90, 30);
    corrected->SetNumberType(TNumberType::Float);
    corrected->SetText(QStringLiteral("12.5"));
    auto* combo = new TNumberComboEdit(&sheet);
    combo->setGeometry(220, 34, 90, 30);
    for (int size : {8, 9, 10, 12, 14, 16, 18, 24, 36, 48, 72})
        combo->addItem(QString::number(size));
    combo->SetText(QStringLiteral("14"));

    // Spin boxes.
    sheet.Captions << std::pair{QPoint(340, 24), QStringLiteral("TUxSpinBox")};
    auto* spin = new TUxSpinBox(&sheet);
    spin->setGeometry(340, 34, 110, 30);
    spin->SetNumberType(TNumberType::Integer);
    spin->SetValue(16);
    auto* spinFloat = new TUxSpinBox(&sheet);
    spinFloat->setGeometry(460, 34, 110, 30);
    spinFloat->SetValue(0.75f);

    // Tab bars in their three looks.
    sheet.Captions << std::pair{QPoint(20, 94), QStringLiteral("TUxTabButtonBar: tsButton, tsFlat, tsOld")};
    auto* buttons = new TUxTabButtonBar(&sheet);
    buttons->setGeometry(20, 104, 240, 28);
    buttons->SetRadius(4);
    buttons->SetText(QStringLiteral("组件,模板,图片"));
    buttons->SetSelectedIndex(1);
    auto* flat = new TUxTabButtonBar(&sheet);
    flat->setGeometry(280, 104, 240, 30);
    flat->SetStyle(TUxTabButtonBarStyle::tsFlat);
    flat->SetText(QStringLiteral("属性,布局,链接"));
    SendEnter(flat->Items()[2], QPointF(2, 2), true);
    auto* old = new TUxTabButtonBar(&sheet);
    old->setGeometry(540, 104, 220, 26);
    old->SetStyle(TUxTabButtonBarStyle::tsOld);
    old->SetShowAllItems(false);
    old->SetItemWidth(64);
    old->SetRadius(3);
    old->SetColor(0xFFFFFFFFu);
    old->SetSelColor(0xFFE3F5F8u);
    old->SetText(QStringLiteral("单击,双击,长按,悬停,载入"));
    old->SetSelectedIndex(1);
    SendEnter(old->Items()[0], QPointF(2, 2), true);

    // A row of panels with bars, the left grip under the pointer.
    sheet.Captions << std::pair{QPoint(20, 164), QStringLiteral("TUXSplitter: left and right bars with grips")};
    auto* host = new TUXSplitterHost(Qt::Horizontal, &sheet);
    host->setGeometry(20, 174, 360, 150);
    host->setHandleWidth(5);
    host->setStyleSheet(QStringLiteral("TUXSplitterHost::handle { background: #F3F3F3; }"));
    for (const char* color : {"#FAFAFA", "#FFFFFF", "#FAFAFA"}) {
        auto* panel = new QLabel(host);
        panel->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #D6D6D6;").arg(QLatin1String(color)));
        host->addWidget(panel);
    }
    host->Splitter(2)->SetAlign(TSplitterAlign::Right);
    for (int i : {1, 2}) {
        host->Splitter(i)->SetGripHeight(70);
        host->Splitter(i)->SetGripHoverColor(0xFF249BA8u);
    }
    host->setSizes({90, 170, 90});
    {
        TUXSplitter* bar = host->Splitter(1);
        const QPointF at = bar->GripRect().center();
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }

    // The image select group: one picked, one under the pointer.
    sheet.Captions << std::pair{QPoint(400, 164), QStringLiteral("TUXImageSelectedGroup")};
    auto* group = new TUXImageSelectedGroup(&sheet);
    group->setGeometry(400, 174, 220, 60);
    for (int i = 0; i < 3; ++i)
        group->AddImage(Platform(i))->setGeometry(i * 72, 0, 60, 60);
    group->SetItemIndex(0);
    SendEnter(group->Items()[2], QPointF(2, 2), true);

    // Lines.
    sheet.Captions << std::pair{QPoint(640, 164), QStringLiteral("TUxLine")};
    const TLineType lineTypes[] = {TLineType::Diagonal, TLineType::Top, TLineType::Left};
    for (int i = 0; i < 3; ++i) {
        auto* line = new TUxLine(&sheet);
        line->setGeometry(640 + i * 40, 176, 30, 50);
        line->SetStrokeColor(0xFF606060u);
        line->SetLineType(lineTypes[i]);
    }

    // Bitmap controls: a picture smaller than the control, and one shrunk to fit.
    sheet.Captions << std::pair{QPoint(400, 264), QStringLiteral("TBitmapControl")};
    auto* small = new TBitmapControl(&sheet);
    small->setGeometry(400, 274, 170, 90);
    small->SetBitmap(Platform(1));
    auto* large = new TBitmapControl(&sheet);
    large->setGeometry(580, 274, 170, 90);
    QImage wide = Platform(2).scaled(360, 240);
    large->SetBitmap(wide);

    // The link animation picker: every tile, one selected, one playing its preview.
    sheet.Captions << std::pair{QPoint(20, 354), QStringLiteral("TAniSelector: fade selected, push up half played")};
    auto* picker = new TAniSelector(&sheet);
    picker->setGeometry(20, 364, 360, 90);
    picker->SetData({AmNone, AmPushLeft, AmPushRight, AmPushUp, AmPushDown, AmSlideLeft, AmSlideRight, AmSlideUp,
                     AmSlideDown, AmFade});
    picker->SetAniType(AmFade);
    for (TAniSelectorItem* item : picker->Items())
        if (item->AniType() == AmPushUp)
            SendEnter(item, QPointF(2, 2), true);
    TVantClock::Advance(375);

    // The picker's tiles one by one, larger, for the pictures.
    sheet.Captions << std::pair{QPoint(20, 484), QStringLiteral("tile pictures")};
    int x = 20;
    for (TVantLinkAnimateType type : {AmPushLeft, AmPushRight, AmPushUp, AmPushDown, AmSlideLeft, AmSlideRight,
                                      AmSlideUp, AmSlideDown, AmFade, AmNone}) {
        auto* tile = new TAniSquare(0xFF41C7D6u, &sheet);
        tile->setGeometry(x, 494, 48, 48);
        const QImage* picture = TResourceManager::GetPicRes(TAniSelector::PictureKey(type));
        ASSERT_NE(picture, nullptr) << TAniSelector::PictureKey(type).toStdString();
        tile->SetPicture(picture->scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        x += 58;
    }

    const QImage picture = vantplex::test::GrabWindow(&sheet);
    EXPECT_EQ(QColor(picture.pixel(5, 5)), QColor(0xF7, 0xF8, 0xFA));
    const QString difference = vantplex::test::SaveGalleryPicture(picture, QStringLiteral("toolkit-edits"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
