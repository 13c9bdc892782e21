/*
 * Checks how a link label picks its underline, colour and cursor from its flags and the hover
 * state, and when it reports clicks. Enter and leave events are sent straight to the label, so the
 * real pointer plays no part. The flags are set first; an enter then applies the hover look and a
 * leave brings the normal colour back.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "controls/Uxlabel.h"

namespace {

void Hover(TUxlabel& label, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&label, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
    }
}

} // namespace

TEST(Uxlabel, LookFollowsLinkFlagsAndHover)
{
    constexpr TAlphaColor Normal = 0xFF333333u, Link = 0xFFEB6840u;
    // An underline needs IsLink together with UnderLineAlways or a hover, while the link colour
    // needs IsLink, ShowLinkColor and a hover. The fifth row hovers without ShowLinkColor, so it
    // is underlined in the normal colour.
    struct TCase {
        bool IsLink, UnderLineAlways, ShowLinkColor, Hovered;
        bool Underlined;
        TAlphaColor Color;
    } cases[] = {
        {true, false, true, false, false, Normal}, {true, false, true, true, true, Link},
        {true, true, true, false, true, Normal},   {true, true, true, true, true, Link},
        {true, false, false, true, true, Normal},  {false, true, true, true, false, Normal},
    };
    for (const TCase& c : cases) {
        TUxlabel label(QStringLiteral("了解更多"));
        label.SetFontNormalColor(Normal);
        label.SetIsLink(c.IsLink);
        label.SetIsUnderLineAlways(c.UnderLineAlways);
        label.SetIsShowLinkColor(c.ShowLinkColor);
        Hover(label, c.Hovered);
        const std::string at = "link " + std::to_string(c.IsLink) + " always " + std::to_string(c.UnderLineAlways) +
            " colour " + std::to_string(c.ShowLinkColor) + " hovered " + std::to_string(c.Hovered);
        EXPECT_EQ(label.IsUnderlined(), c.Underlined) << at;
        EXPECT_EQ(label.FontColor(), c.Color) << at;
        EXPECT_EQ(label.cursor().shape(), c.IsLink && c.Hovered ? Qt::PointingHandCursor : Qt::ArrowCursor) << at;
        Hover(label, false);
        EXPECT_EQ(label.FontColor(), Normal) << at;
        EXPECT_EQ(label.IsUnderlined(), c.IsLink && c.UnderLineAlways) << at;
    }
}

TEST(Uxlabel, LinkColourShowsFromTheNextHoverAndClicksAreReported)
{
    TUxlabel label(QStringLiteral("帮助"));
    label.SetIsLink(true);
    Hover(label, true);
    // The link colour is taken on enter, so a change during a hover leaves the old one showing
    // until the pointer has left and entered again.
    label.SetLinkColor(0xFF0000FFu);
    EXPECT_EQ(label.FontColor(), 0xFFEB6840u);
    Hover(label, false);
    Hover(label, true);
    EXPECT_EQ(label.FontColor(), 0xFF0000FFu);

    int clicks = 0;
    QObject::connect(&label, &TUxlabel::clicked, [&] { ++clicks; });
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
    // Released outside: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
    // The release lies 20 pixels beyond the right edge, so the press inside does not complete a
    // click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 20, 2));
    EXPECT_EQ(clicks, 1);
}
