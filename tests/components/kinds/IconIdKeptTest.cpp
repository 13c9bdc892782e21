// An icon id that no icon library holds (a library missing, or none offered under the
// duplicate-id rule): every icon-bearing kind keeps the id, draws its stand-by picture and
// writes the id back, so saving such a page loses nothing.

#include <QPainter>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "components/kinds/KindsFixture.h"
#include "foundation/core/XmlValues.h"

using namespace vantplex::test;

namespace {

class IconIdKeptTest : public KindsTestBase {};

TEST_F(IconIdKeptTest, EveryIconKindKeepsAnIdNoLibraryHolds)
{
    for (const char* kind : {"Button", "IconButton", "IconLabel", "Icon", "PointyButton", "AlarmIcon"}) {
        const QString name = QString::fromLatin1(kind);
        // The kind with a known icon writes its element; the element then names an icon
        // no library holds.
        TVantComponent* made = Make(name);
        ASSERT_TRUE(made) << kind;
        ASSERT_TRUE(made->setProperty(
            "IconAsset",
            QVariant::fromValue(const_cast<TVantIconAsset*>(FindIconAsset(QStringLiteral("HomeMobile.png"))))))
            << kind;
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_copy(made->GetXmlNode());
        pugi::xml_node id = element.child("controlProperties").child("icon").child("ID");
        ASSERT_TRUE(id) << kind;
        id.text().set("Missing.png");

        TVantComponent* read = Make(name);
        read->SetXmlNode(element);
        auto* asset = read->property("IconAsset").value<TVantIconAsset*>();
        ASSERT_NE(asset, nullptr) << kind;
        EXPECT_EQ(asset->ID, QStringLiteral("Missing.png")) << kind;
        EXPECT_TRUE(asset->GetBitmap().isNull()) << kind;
        // It draws (the stand-by picture, or the kind's own look) without the icon.
        const QImage picture = Render(read);
        EXPECT_FALSE(picture.isNull()) << kind;

        pugi::xml_document again;
        const pugi::xml_node saved = again.append_copy(read->GetXmlNode());
        EXPECT_EQ(XmlChildText(saved.child("controlProperties").child("icon"), "ID"), QStringLiteral("Missing.png"))
            << kind;
        // An empty id stays empty: no stand-in is made for it.
        id.text().set("");
        TVantComponent* empty = Make(name);
        empty->SetXmlNode(element);
        auto* none = empty->property("IconAsset").value<TVantIconAsset*>();
        EXPECT_TRUE(!none || none->ID.isEmpty()) << kind;
        ClearPage();
    }
}

} // namespace
