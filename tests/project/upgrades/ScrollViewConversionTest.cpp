// The scroll view of tall phone and tablet pages: a real page file converted and compared
// with the page written by hand for it, and the conditions under which a page converts.
#include <gtest/gtest.h>

#include "project/upgrades/VantPageCompatible20Series.h"
#include "UpgradeTestSupport.h"

using namespace vantplex::test;

namespace {

class ScrollViewConversionTest : public UpgradeTestBase {
protected:
    // The converted page's text.
    std::string Convert(const QByteArray& APage, TVantScreenOrientation AOrientation)
    {
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc, APage);
        Convert_2_9_To_3_0_Version(AOrientation, doc.document_element());
        return ProjectXml::SaveDocument(doc, false).toStdString();
    }
    // The scroll view's attribute after converting a page of one control.
    QString ViewAttr(const QByteArray& ARoot, TVantScreenOrientation AOrientation, const char* AName)
    {
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc,
                                 ARoot +
                                     "<controls><control controlTypeID=\"Label\" x=\"0\" y=\"0\" w=\"10\" "
                                     "h=\"10\"/></controls></vantup>");
        Convert_2_9_To_3_0_Version(AOrientation, doc.document_element());
        const pugi::xml_node view = doc.select_node("/vantup/controls/control[@controlTypeID='ScrollView']").node();
        return view ? QString::fromUtf8(view.attribute(AName).value()) : QStringLiteral("none");
    }
};

} // namespace

TEST_F(ScrollViewConversionTest, TallPhonePageGetsAScrollView)
{
    // Screen 322 x 570, page 322 x 720, clip area (0,100,322,500): the scroll view covers
    // (0,100) 322 x 250 and the part below the clip area starts at 353. Inside: moved in
    // with y less 97; below: moved up by 150; above: kept; comments and popup containers
    // kept; hanging over an edge by more than 3: kept, or moved up when below 353.
    const QByteArray page = ReadUpgradeFixture("scrollview.vbx");
    EXPECT_EQ(Convert(page, MoPortrait), CanonicalXml(ReadUpgradeFixture("scrollview.expected.vbx")));

    // A page and a project both in landscape read the screen size the same way.
    QByteArray landscape = page;
    landscape.replace("screenOrientation=\"MoPortrait\"", "screenOrientation=\"MoLandscape\"");
    GuidCount = 0;
    QByteArray expected = ReadUpgradeFixture("scrollview.expected.vbx");
    expected.replace("screenOrientation=\"MoPortrait\"", "screenOrientation=\"MoLandscape\"");
    EXPECT_EQ(Convert(landscape, MoLandscape), CanonicalXml(expected));
}

TEST_F(ScrollViewConversionTest, OnlyTallPhoneAndTabletPagesConvert)
{
    const auto root = [](const char* APlatform, int AW, int AH, int AMeasureH,
                         const char* AOrientation = "MoPortrait") {
        return QStringLiteral("<vantup platform=\"%1\" defaultW=\"%2\" defaultH=\"%3\" measureW=\"%2\" measureH=\"%4\" "
                              "screenOrientation=\"%5\" clipArea=\"(0,0,%2,%3)\">")
            .arg(QLatin1String(APlatform))
            .arg(AW)
            .arg(AH)
            .arg(AMeasureH)
            .arg(QLatin1String(AOrientation))
            .toUtf8();
    };
    // A tablet page 20 taller than its screen stays, 21 taller converts.
    EXPECT_EQ(ViewAttr(root("MtPad", 768, 1024, 1044), MoPortrait, "h"), "none");
    EXPECT_EQ(ViewAttr(root("MtPad", 768, 1024, 1045), MoPortrait, "h"), "1003");
    EXPECT_EQ(ViewAttr(root("MtMobile", 375, 667, 1000), MoPortrait, "w"), "375");
    // Other platforms, a page of the screen's size, no screen size.
    EXPECT_EQ(ViewAttr(root("MtDesktop", 375, 667, 1000), MoPortrait, "h"), "none");
    EXPECT_EQ(ViewAttr(root("MtWeb", 375, 667, 1000), MoPortrait, "h"), "none");
    EXPECT_EQ(ViewAttr(root("MtMobile", 375, 667, 667), MoPortrait, "h"), "none");
    EXPECT_EQ(ViewAttr(root("MtMobile", 0, 0, 1000), MoPortrait, "h"), "none");
    // A page in the other orientation than the project reads its screen turned: 667 x 375.
    EXPECT_EQ(ViewAttr(root("MtMobile", 375, 667, 1000, "MoLandscape"), MoPortrait, "h"), "42");
    EXPECT_EQ(ViewAttr(root("MtMobile", 375, 667, 1000, "MoLandscape"), MoLandscape, "h"), "334");

    // Without a controls element nothing happens.
    pugi::xml_document doc;
    ProjectXml::LoadDocument(doc, root("MtMobile", 375, 667, 1000) + "</vantup>");
    Convert_2_9_To_3_0_Version(MoPortrait, doc.document_element());
    EXPECT_FALSE(doc.document_element().first_child());
}

TEST_F(ScrollViewConversionTest, APageWithCoordinatesOutOfRangeStaysAsItWas)
{
    // A place no int holds (y="1e300", beyond even a 64-bit integer): nothing of the page
    // changes, not even the marks the conversion leaves on its controls.
    const QByteArray page = ReadUpgradeFixture("scrollview-far-out.vbx");
    EXPECT_EQ(Convert(page, MoPortrait), CanonicalXml(page));
    for (const char* value : {"1e19", "-3e9"}) {
        QByteArray other = page;
        other.replace("y=\"1e300\"", QByteArray("y=\"") + value + "\"");
        EXPECT_EQ(Convert(other, MoPortrait), CanonicalXml(other)) << value;
    }
    QByteArray clip = page;
    clip.replace("y=\"1e300\"", "y=\"300\"").replace("clipArea=\"(0,100,322,500)\"", "clipArea=\"(0,1e300,322,500)\"");
    EXPECT_EQ(Convert(clip, MoPortrait), CanonicalXml(clip));
}
