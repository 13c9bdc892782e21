// The colour swatch, the grids and the editors of the colour drop-down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "controls/colors/ColorEditors.h"
#include "controls/colors/ColorSelectors.h"
#include "controls/colors/ComboColorBox.h"

#include "ColorTestHelpers.h"

namespace {

// Building a QColor from a pixel value drops the alpha and makes it opaque, so the result compares
// equal to colours given as plain red, green and blue.
QColor ColourPixel(const QImage& AImage, int AX, int AY)
{
    return QColor(AImage.pixel(AX, AY));
}

// Grabbing paints the widget into a pixmap without its window being shown, so the pixel checks
// need no visible window.
QImage RenderColourControl(QWidget* AWidget)
{
    return AWidget->grab().toImage();
}

} // namespace

TEST(ColorSelector, GridHoldsItsColoursWhereTheyBelong)
{
    TColorSelector grid;
    ASSERT_EQ(grid.size(), QSize(262, 180));
    // The six blocks take 216 cells, 36 each, which leaves 32 of the 248 for the column and the
    // greys.
    ASSERT_EQ(grid.Items().size(), 248);
    const QImage picture = RenderColourControl(&grid);
    struct {
        QPoint At;
        QColor Expected;
    } const probes[] = {
        {{150, 111}, QColor(204, 153, 102)}, // block 4, row 2, column 3
        {{7, 98}, QColor(0x00, 0xFF, 0x00)}, // the column's eighth primary
        {{137, 173}, QColor(134, 134, 134)}, // grey 10 of 19
        {{33, 7}, QColor(0, 0, 0)},          // block 0's first cell
        {{254, 150}, QColor(255, 255, 255)}, // block 5's last cell
    };
    for (const auto& probe : probes)
        EXPECT_EQ(ColourPixel(picture, probe.At.x(), probe.At.y()), probe.Expected)
            << probe.At.x() << "," << probe.At.y();
}

TEST(ColorSelector, SelectsTheFirstCellOfAColourAndKeepsItsSelectionOtherwise)
{
    TColorSelector grid;
    grid.SetColor(Rgb(0xFF, 0, 0));
    // Collects the index of every selected cell instead of stopping at the first, so a second cell
    // of the same colour being selected too would show up.
    auto selected = [&] {
        QList<int> indexes;
        for (int k = 0; k < grid.Items().size(); ++k)
            if (grid.Items()[k]->Selected())
                indexes << k;
        return indexes;
    };
    // Pure red is the first cell of block 5 (216 cells come before the column).
    ASSERT_EQ(selected().size(), 1);
    EXPECT_EQ(grid.Items()[selected().first()]->Color(), Rgb(0xFF, 0, 0));
    EXPECT_LT(selected().first(), 216);
    const QList<int> before = selected();
    // No cell holds this colour: the grid takes it as its own colour but leaves the selected cell
    // as it was.
    grid.SetColor(Rgb(1, 2, 3));
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(grid.Color(), Rgb(1, 2, 3));

    // A released cell stays the one selected and is reported with alpha -1.
    int reported = 0;
    TColor color = 0;
    float alpha = 0;
    grid.OnChanged = [&](QObject* ASender, TColor AColor, float AAlpha, bool AByMouse) {
        ++reported;
        EXPECT_EQ(ASender, &grid);
        EXPECT_TRUE(AByMouse);
        color = AColor;
        alpha = AAlpha;
    };
    // Black occurs twice, so selecting by colour alone would end at block 0's cell. The expected
    // index of 216 shows that the released cell itself stays selected.
    TColorBlock* black = grid.Items()[216]; // the column's black, also block 0's first
    colortest::PressAndRelease(black);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(color, Rgb(0, 0, 0));
    EXPECT_EQ(alpha, -1);
    EXPECT_TRUE(black->Selected());
    EXPECT_EQ(selected(), QList<int>{216});
}

TEST(ColorEdit, ReadsShortAndLongHexTexts)
{
    // Three digits are doubled, so "f00" reads as FF0000. Longer texts are read in pairs: "1234"
    // gives 12, 34 and 0, "12345" loses its single 5, and eight digits use the first six. Fewer
    // than three digits or a wrong character give black.
    struct {
        const char* Text;
        TColor Expected;
    } const cases[] = {
        {"f00", Rgb(0xFF, 0, 0)},
        {"1234", Rgb(0x12, 0x34, 0)},
        {"12345", Rgb(0x12, 0x34, 0)},
        {"12", Rgb(0, 0, 0)},
        {"", Rgb(0, 0, 0)},
        {"A1B2C3", Rgb(0xA1, 0xB2, 0xC3)},
        {"a1b2c3d4", Rgb(0xA1, 0xB2, 0xC3)},
        {"zz0", Rgb(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TColorEdit::ParseColorText(QString::fromLatin1(c.Text)), c.Expected) << c.Text;

    TColorEdit edit;
    edit.SetColor(Rgb(0x0A, 0xBC, 0x01));
    EXPECT_EQ(edit.text(), QStringLiteral("0ABC01"));
    int confirmed = 0, tested = 0;
    // Both confirmations below, by Return and by losing the focus, must deliver the same values:
    // the short text "f00" read as pure red, alpha -1 and not by mouse.
    edit.OnColorChanged = [&](QObject*, TColor AColor, float AAlpha, bool AByMouse) {
        ++confirmed;
        EXPECT_EQ(AColor, Rgb(0xFF, 0, 0));
        EXPECT_EQ(AAlpha, -1);
        EXPECT_FALSE(AByMouse);
    };
    edit.OnTestColorChanged = [&](QObject*, TColor, float, bool) { ++tested; };
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("f0g0")); // "g" is refused
    EXPECT_EQ(edit.text(), QStringLiteral("f00"));
    EXPECT_EQ(tested, 4);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(confirmed, 1);

    // The focus events are sent directly, so the edit needs no active window. Losing the focus
    // ends editing and confirms the text once more, which brings the count to 2.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&edit, &in);
    EXPECT_TRUE(edit.IsEditting());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_FALSE(edit.IsEditting());
    EXPECT_EQ(confirmed, 2);
}

TEST(AlphaWorker, ClampsTheEditAndFollowsTheSlider)
{
    TAlphaWorker alpha;
    EXPECT_EQ(alpha.AlphaEdit()->text(), QStringLiteral("100"));
    EXPECT_EQ(alpha.Value(), 1.0f);
    QList<float> changed, changing;
    alpha.OnChanged = [&](QObject*, float AValue) { changed << AValue; };
    alpha.OnChanging = [&](QObject*, float AValue) { changing << AValue; };

    // Setting the text reports nothing by itself; Return commits it. 250 is cut to 100, and 1.0 is
    // reported although the value was already 1.0.
    alpha.AlphaEdit()->setText(QStringLiteral("250"));
    QTest::keyClick(alpha.AlphaEdit(), Qt::Key_Return);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QStringLiteral("100"));
    EXPECT_EQ(changed, QList<float>{1.0f});

    // Emptied while typing: "0" at once.
    alpha.AlphaEdit()->setText(QStringLiteral("5"));
    alpha.AlphaEdit()->end(false);
    QTest::keyClick(alpha.AlphaEdit(), Qt::Key_Backspace);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QStringLiteral("0"));
    // The zero put in for the empty text must not stay in front of the typed digits: after Enter
    // the edit shows 42, the slider stands at 42 and the value is 42 / 100.
    QTest::keyClicks(alpha.AlphaEdit(), QStringLiteral("42"));
    QTest::keyClick(alpha.AlphaEdit(), Qt::Key_Enter);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QStringLiteral("42"));
    EXPECT_EQ(alpha.TrackBar()->value(), 42);
    EXPECT_FLOAT_EQ(alpha.Value(), 0.42f);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_FLOAT_EQ(changed[1], 0.42f);

    // Dragging reports changing, the release changed.
    alpha.TrackBar()->setSliderDown(true);
    alpha.TrackBar()->setSliderPosition(30);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QStringLiteral("30"));
    ASSERT_EQ(changing.size(), 1);
    EXPECT_FLOAT_EQ(changing[0], 0.3f);
    alpha.TrackBar()->setSliderDown(false);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_FLOAT_EQ(changed[2], 0.3f);

    // A value set from code updates the edit but is not reported, so the count of changes stays at
    // 3.
    alpha.SetValue(0.5f);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QStringLiteral("50"));
    EXPECT_FLOAT_EQ(alpha.Value(), 0.5f);
    EXPECT_EQ(changed.size(), 3);
}

TEST(AlphaWorker, SliderMovedWithoutADragReportsItsValue)
{
    // A click on the slider's groove or a turn of the wheel moves it without a drag: the
    // edit follows and the new value is reported once, as a release would.
    TAlphaWorker alpha;
    alpha.SetValue(0.5f);
    QList<float> changed;
    alpha.OnChanged = [&](QObject*, float AValue) { changed << AValue; };
    QSlider* slider = alpha.TrackBar();

    // The click lands two pixels from the right end, beyond the handle at 50, so the value rises.
    // How far depends on the widget style, so later checks compare with the slider's own value.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 2, slider->height() / 2));
    ASSERT_GT(slider->value(), 50);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QString::number(slider->value()));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_FLOAT_EQ(changed[0], slider->value() / 100.0f);

    const int before = slider->value();
    // An angle delta of -120 is one notch of an ordinary wheel. The test asks only that the value
    // changes, not by how much.
    QWheelEvent wheel(QPointF(10, 5), slider->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    ASSERT_NE(slider->value(), before);
    EXPECT_EQ(alpha.AlphaEdit()->text(), QString::number(slider->value()));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_FLOAT_EQ(changed[1], slider->value() / 100.0f);

    // Set from outside: nothing reported.
    alpha.SetValue(0.2f);
    EXPECT_EQ(changed.size(), 2);
}

TEST(GradientWorker, AngleIsCutAndKeptWithinAFullTurn)
{
    TGradientWorker worker;
    QList<int> angles;
    int angleChanged = 0;
    // The handler already on the edit is kept in previous and called from the new one. Without
    // that call the worker would not hear of the angle, and neither its gradient nor
    // OnAngleChanged would follow.
    worker.AngleEdit()->OnAngleTextChanged = [&, previous = worker.AngleEdit()->OnAngleTextChanged](QObject* ASender,
                                                                                                    int AAngle) {
        angles << AAngle;
        previous(ASender, AAngle);
    };
    worker.OnAngleChanged = [&](QObject*) { ++angleChanged; };
    struct {
        const char* Typed;
        const char* Shown;
    } const cases[] = {{"4000", "360"}, {"45", "45"}, {"", "0"}, {"0900", "90"}};
    // Each Return reports once, which makes four angles for the four rows; the empty text counts
    // as 0.
    for (const auto& c : cases) {
        worker.AngleEdit()->setText(QString::fromLatin1(c.Typed));
        QTest::keyClick(worker.AngleEdit(), Qt::Key_Return);
        EXPECT_EQ(worker.AngleEdit()->text(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
    // "4000" is cut to "400" first, which is above a full turn; "090" is written back as
    // the angle it is.
    EXPECT_EQ(angles, (QList<int>{360, 45, 0, 90}));
    EXPECT_EQ(angleChanged, 4);
    EXPECT_EQ(worker.Gradient().Angle, 90);

    // The stops: the start one at first; selecting the other reports it.
    int selects = 0;
    worker.OnSelectChanged = [&](QObject*) { ++selects; };
    // The start point stands for Color and the stop point for Color1. Setting a gradient fills the
    // angle edit with its 30 and leaves the start point selected.
    worker.SetGradient(TFillGradient{0xFF112233u, 0x80445566u, 0, 1, 30});
    EXPECT_EQ(worker.AngleEdit()->text(), QStringLiteral("30"));
    EXPECT_TRUE(worker.IsStartPointSelected());
    EXPECT_EQ(worker.GradientColor(), 0xFF112233u);
    TControlPoint* stop = worker.Tracker()->StopPoint();
    QTest::mousePress(stop, Qt::LeftButton);
    EXPECT_EQ(selects, 1);
    EXPECT_TRUE(worker.IsStopPointSelected());
    EXPECT_FALSE(worker.IsStartPointSelected());
    EXPECT_EQ(worker.GradientColor(), 0x80445566u);
    QTest::mousePress(stop, Qt::LeftButton); // already selected
    EXPECT_EQ(selects, 1);
    // The colour goes to the selected end only: with the stop point selected Color1 changes, Color
    // stays, and the swatch shows the new gradient.
    worker.SetGradientColor(0xFF00FF00u);
    EXPECT_EQ(worker.Gradient().Color1, 0xFF00FF00u);
    EXPECT_EQ(worker.Gradient().Color, 0xFF112233u);
    EXPECT_EQ(worker.Tracker()->ColorBox()->Gradient(), worker.Gradient());

    // The markers sit under the swatch's two ends.
    TUxColorBox* swatch = worker.Tracker()->ColorBox();
    const QPoint swatchLeft = swatch->mapTo(&worker, QPoint(0, 0));
    EXPECT_EQ(swatchLeft, QPoint(6, 0));
    // Position 5 in a marker is the point that meets the swatch's edge, so the start marker itself
    // begins at 6 - 5 = 1. The stop marker does the same at the right edge, 6 + the swatch's
    // width.
    EXPECT_EQ(worker.Tracker()->StartPoint()->mapTo(&worker, QPoint(5, 0)), QPoint(6, 22));
    EXPECT_EQ(stop->mapTo(&worker, QPoint(5, 0)), QPoint(6 + swatch->width(), 22));
}

TEST(AdvColorPanel, GivesBackTheColourItWasGiven)
{
    TAdvColorPanel panel;
    int changing = 0;
    panel.OnChanging = [&](QObject*) { ++changing; };
    // Black, white and near-grey are included because hue says little or nothing there, and one
    // colour has an alpha of 0x80. The panel must return each exactly, while the way through hue,
    // saturation and lightness may be off by 1 per channel.
    const TAlphaColor colors[] = {0xFF3366CCu, 0xFF000000u, 0xFFFFFFFFu, 0xFF7F7F80u, 0x80C81E5Au, 0xFF01FE02u};
    for (TAlphaColor color : colors) {
        panel.SetColor(color);
        EXPECT_EQ(panel.Color(), color);
        // The controls hold the same colour in hue, saturation and lightness.
        const QColor shown = QColor::fromHslF(panel.Hue(), panel.Saturation(), panel.Lightness());
        const QColor given = QColor::fromRgba(color);
        EXPECT_LE(std::abs(shown.red() - given.red()), 1) << std::hex << color;
        EXPECT_LE(std::abs(shown.green() - given.green()), 1) << std::hex << color;
        EXPECT_LE(std::abs(shown.blue() - given.blue()), 1) << std::hex << color;
    }
    // Each of the six colours differs from the one before and is reported once. Setting the last
    // one again is no change, so the count stays at 6.
    EXPECT_EQ(changing, 6);
    panel.SetColor(colors[5]);
    EXPECT_EQ(changing, 6);

    // A release on the area reports the colour under the pointer.
    bool byMouse = false;
    int changed = 0;
    panel.OnChanged = [&](QObject*, bool AByMouse) {
        ++changed;
        byMouse = AByMouse;
    };
    // Pure red is set first so that the hue is known; the point released on the area then has to
    // give nearly pure red again, with a few steps of tolerance.
    panel.SetColor(0xFFFF0000u);
    QTest::mouseClick(panel.Quad(), Qt::LeftButton, Qt::NoModifier, QPoint(229, 63));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(byMouse);
    const QColor picked = QColor::fromRgba(panel.Color());
    EXPECT_GE(picked.red(), 250);
    EXPECT_LE(picked.green(), 4);
}

TEST(RecentColorSelector, KeepsTwentyOpaqueColoursNewestFirst)
{
    TRecentColorSelector recent;
    recent.AddRecentColor(0xFF123456u); // no list: nothing
    EXPECT_TRUE(recent.Items().isEmpty());
    QList<TColorValue> list;
    // The selector works on the caller's list through this pointer, so each added colour can be
    // read from list directly.
    recent.SetColors(&list);
    // The alpha of 0x40 is replaced by FF: the list keeps opaque colours only.
    recent.AddRecentColor(0x40123456u);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Color, 0xFF123456u);
    // With the first colour these 19 make 20. Each goes in at the front, which pushes 123456 to
    // the end.
    for (int k = 1; k <= 19; ++k)
        recent.AddRecentColor(0xFF000000u | static_cast<TAlphaColor>(k));
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.last().Color, 0xFF123456u);
    // The same RGB at another alpha moves to the front.
    recent.AddRecentColor(0x80123456u);
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.first().Color, 0xFF123456u);
    EXPECT_EQ(list.last().Color, 0xFF000001u);
    // A 21st drops the oldest.
    recent.AddRecentColor(0xFFABCDEFu);
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.first().Color, 0xFFABCDEFu);
    EXPECT_EQ(list.last().Color, 0xFF000002u);
    QCoreApplication::processEvents(); // the replaced cells go
    ASSERT_EQ(recent.Items().size(), 20);
    // The cells stand 13 pixels apart in a single row, which puts the last of the twenty at x =
    // 247.
    EXPECT_EQ(recent.Items()[19]->pos(), QPoint(13 * 19, 2));
}

TEST(FavColorSelector, AddButtonFollowsTheCellsAndRemoveFlagsDelete)
{
    QWidget host;
    host.resize(300, 100);
    TUxComboColorBox box;
    box.SetColor(0xFF336699u);
    auto* favourites = new TFavColorSelector(&host);
    favourites->move(10, 30);
    favourites->SetComboColorBox(&box);
    EXPECT_FALSE(favourites->AddButton()->isVisibleTo(favourites)); // no list yet
    QList<TColorValue> list;
    favourites->SetColors(&list);
    EXPECT_EQ(favourites->AddButton()->pos(), QPoint(0, 0));
    EXPECT_TRUE(favourites->AddButton()->isVisibleTo(favourites));

    colortest::PressAndRelease(favourites->AddButton());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Color, 0xFF336699u);
    EXPECT_EQ(list[0].FillKind, FtSolid);
    // Cells are 22 pixels apart and start at y = 2; the button stands one pixel further in both
    // directions: 22 + 1 = 23 and 2 + 1 = 3.
    EXPECT_EQ(favourites->AddButton()->pos(), QPoint(23, 3));

    for (int k = 1; k < 12; ++k)
        list << colortest::Solid(0xFF000000u | static_cast<TAlphaColor>(k));
    favourites->SetColors(&list);
    // Twelve cells fill a row, the last at x = 242, so the button moves to the start of the second
    // row.
    EXPECT_EQ(favourites->AddButton()->pos(), QPoint(0, 22));
    EXPECT_EQ(favourites->Items()[11]->pos(), QPoint(22 * 11, 2));
    // Adds the thirteenth entry, which opens the second row at y = 21, 19 below the first; the
    // button follows it at x = 23. Unlike the recent colours, a favourite keeps its alpha: 0x80 is
    // 128 of 255.
    for (int k = 12; k < 13; ++k)
        list << colortest::Solid(0x80FF0000u);
    favourites->SetColors(&list);
    EXPECT_EQ(favourites->Items()[12]->pos(), QPoint(0, 21));
    EXPECT_EQ(favourites->AddButton()->pos(), QPoint(23, 22));
    EXPECT_FLOAT_EQ(favourites->Items()[12]->Alpha(), 128 / 255.0f);

    // Two rows of twelve are the limit. At 24 entries the button is hidden, and AddCurrentColor,
    // called directly, adds nothing.
    while (list.size() < 24)
        list << colortest::Solid(0xFF00FF00u);
    favourites->SetColors(&list);
    EXPECT_FALSE(favourites->AddButton()->isVisibleTo(favourites));
    favourites->AddCurrentColor();
    EXPECT_EQ(list.size(), 24);

    // Hovering a cell shows its flag above it; releasing on the flag deletes the entry.
    QCoreApplication::processEvents();
    // Entry 0 came from the button and entries 1 to 11 were numbered by the loop, so index 3 holds
    // 000003, the colour the hover must report.
    auto* cell = static_cast<TAdvColorBlock*>(favourites->Items()[3]);
    TAlphaColor hovered = 0;
    float hoveredAlpha = 0;
    favourites->OnHovered = [&](QObject*, TColor AColor, float AAlpha, bool) {
        hovered = AColor;
        hoveredAlpha = AAlpha;
    };
    colortest::Enter(cell);
    EXPECT_EQ(hovered, Rgb(0, 0, 3));
    QWidget* flag = cell->RemoveButton();
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->isVisibleTo(&host));
    // Qt clips a child to its parent, so the flag belongs to the host and not to the cell. That
    // lets it stick out 4 pixels above the cell and 2 to the right.
    EXPECT_EQ(flag->parentWidget(), &host);
    EXPECT_EQ(flag->pos(), cell->mapTo(&host, QPoint(cell->width() - flag->width() + 2, -4)));
    // Leaving the cell reports the grid's own colour, opaque.
    favourites->SetColor(Rgb(0, 0, 7));
    colortest::Leave(cell);
    EXPECT_EQ(hovered, Rgb(0, 0, 7));
    EXPECT_EQ(hoveredAlpha, 1.0f);
    // The flag is checked only after events have run, so its hiding need not happen within the
    // leave event itself.
    QCoreApplication::processEvents();
    EXPECT_FALSE(flag->isVisibleTo(&host));
    colortest::Enter(cell);
    colortest::PressAndRelease(flag);
    ASSERT_EQ(list.size(), 23);
    // Entry 3 is gone and the former entry 4 has moved into its place. With 23 entries there is
    // room again, so the add button returns.
    EXPECT_EQ(list[3].Color, 0xFF000004u);
    EXPECT_TRUE(favourites->AddButton()->isVisibleTo(favourites));
    QCoreApplication::processEvents(); // the old cells and their flags go
    EXPECT_EQ(favourites->Items().size(), 23);
}

TEST(UxColorBox, PaintsItsFillFrameAndArrow)
{
    TUxComboColorBox box;
    ASSERT_EQ(box.size(), QSize(60, 22));
    // The second point is the bottom right corner and lies outside the fill: pixel (37, 17) is the
    // last one filled, and 38 is already background.
    EXPECT_EQ(box.ColorRect(), QRectF(QPointF(4, 4), QPointF(38, 18)));
    box.SetColor(0xFF3366CCu);
    QImage picture = RenderColourControl(&box);
    const QColor fill(0x33, 0x66, 0xCC);
    EXPECT_EQ(ColourPixel(picture, 4, 4), fill);
    EXPECT_EQ(ColourPixel(picture, 37, 17), fill);
    EXPECT_NE(ColourPixel(picture, 38, 10), fill);
    EXPECT_NE(ColourPixel(picture, 3, 10), fill);
    EXPECT_EQ(ColourPixel(picture, 0, 0), QColor(0x80, 0x80, 0x80));
    // The arrow (46, 8), (54, 8), (50, 14).
    EXPECT_EQ(ColourPixel(picture, 50, 10), QColor(0, 0, 0));
    // This point lies below the arrow's tip at y = 14, so it must match the plain background
    // sampled at (42, 10).
    EXPECT_EQ(ColourPixel(picture, 50, 16), ColourPixel(picture, 42, 10));
    EXPECT_NE(ColourPixel(picture, 50, 10), ColourPixel(picture, 42, 10));

    // Not opaque: over the checkerboard of 5-pixel squares.
    box.SetColor(0x00FF0000u);
    picture = RenderColourControl(&box);
    EXPECT_EQ(ColourPixel(picture, 4, 4), QColor(255, 255, 255));
    EXPECT_EQ(ColourPixel(picture, 6, 4), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(ColourPixel(picture, 6, 6), QColor(255, 255, 255));

    // A gradient, and the plain swatch without inset or arrow.
    TUxColorBox plain;
    plain.resize(40, 10);
    // Setting a gradient also switches the fill kind. At angle 0 it runs from red on the left to
    // blue on the right; the samples lie just inside the ends, where the colour is already
    // slightly mixed, hence the bound of 200.
    plain.SetGradient(TFillGradient{0xFFFF0000u, 0xFF0000FFu, 0, 1, 0});
    EXPECT_EQ(plain.FillKind(), FtGradient);
    picture = RenderColourControl(&plain);
    EXPECT_GT(ColourPixel(picture, 1, 5).red(), 200);
    EXPECT_GT(ColourPixel(picture, 38, 5).blue(), 200);
}
