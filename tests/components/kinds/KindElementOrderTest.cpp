// Every kind reads the children of "controlProperties" as the first child of each name,
// whatever their order, when names repeat, are missing or unknown ones stand between.

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "PictureKindsFixture.h"
#include "components/VantPropertyAccess.h"
#include "foundation/core/XmlValues.h"
#include "support/ChildOrder.h"
#include "support/TestEnv.h"

namespace {

// Checks that a component reads the same from a rearranged "controlProperties" as from a plain
// counterpart. Each control element of the fixture pages is run through the table of
// rearrangements, where an entry edits a list of child nodes in place. Two components of the same
// kind then load the two elements, and must agree in the texts of their published properties and
// in the XML they write back. The page is cleared after each pair, so no case sees the components
// of the one before.
class KindElementOrderTest : public PictureKindsTestBase {};

const TChildOrderCase OrderCases[] = {
    {"written order", [](TChildList&) {}},
    {"reversed", [](TChildList& L) { std::reverse(L.Items.begin(), L.Items.end()); }},
    {"the later half first",
     [](TChildList& L) { std::rotate(L.Items.begin(), L.Items.begin() + L.Items.size() / 2, L.Items.end()); }},
    {"the last ones swapped",
     [](TChildList& L) {
         // Exchanges the last two pairs: a b c d at the end becomes c d a b. Lists of fewer than
         // four stay as written, since the indexes would fall before the start.
         if (L.Items.size() >= 4) {
             std::swap(L.Items[L.Items.size() - 1], L.Items[L.Items.size() - 3]);
             std::swap(L.Items[L.Items.size() - 2], L.Items[L.Items.size() - 4]);
         }
     }},
    {"each repeated right after, empty",
     [](TChildList& L) {
         std::vector<pugi::xml_node> items;
         for (const pugi::xml_node& N : L.Items) {
             items.push_back(N);
             items.push_back(L.Empty(N.name()));
         }
         // The list is built apart and assigned at the end, because adding to L.Items inside the
         // loop over it would invalidate the iterators.
         L.Items = items;
     }},
    {"each repeated at the end, empty",
     [](TChildList& L) {
         // Loops over a copy, as push_back may move the storage of L.Items. The filled children
         // still come first here.
         const std::vector<pugi::xml_node> written = L.Items;
         for (const pugi::xml_node& N : written)
             L.Items.push_back(L.Empty(N.name()));
     }},
    {"the last three written first, empty",
     [](TChildList& L) {
         const std::vector<pugi::xml_node> written = L.Items;
         // Here the empty children do come first of their names, ahead of the filled ones.
         // Inserting at the front turns them round: a b c d e gives empty e, d, c and then a b c d
         // e. The size test keeps the unsigned subtraction from wrapping on short lists.
         for (size_t i = written.size() >= 3 ? written.size() - 3 : 0; i < written.size(); ++i)
             L.Items.insert(L.Items.begin(), L.Empty(written[i].name()));
     }},
    // Of the kind's own children: those the base reads stay (links and entries made anew
    // would take new ids on each side).
    {"the kind's last two and every other missing",
     [](TChildList& L) {
         static const char* const base[] = {"basic",       "states",        "links",         "interactiveData",
                                            "textSet",     "selectedIndex", "selectedColor", "textPadding",
                                            "externalURL", "remarkText",    "scrollbar"};
         const auto own = [](const pugi::xml_node& N) {
             return std::none_of(std::begin(base), std::end(base),
                                 [&N](const char* B) { return std::strcmp(N.name(), B) == 0; });
         };
         for (size_t i = L.Items.size(); i-- > 0;)
             if ((i + 2 >= L.Items.size() || i % 2 == 1) && own(L.Items[i]))
                 L.Items.erase(L.Items.begin() + std::ptrdiff_t(i));
     }},
    {"unknown ones between",
     [](TChildList& L) {
         // Going from the end keeps the indexes still to visit valid after an insert. Seven
         // children get an unknown one before indexes 6, 3 and 0, named B, A and B.
         for (size_t i = L.Items.size(); i-- > 0;)
             if (i % 3 == 0)
                 L.Items.insert(L.Items.begin() + std::ptrdiff_t(i), L.Empty(i % 2 ? "unknownA" : "unknownB"));
         L.Items.push_back(L.Empty("unknownC"));
     }},
};

std::string XmlText(const pugi::xml_node& ANode)
{
    return XmlNodeText(ANode).toStdString();
}

// Every published property of the component as its text, one a line.
std::string PropertyTexts(const TVantComponent* ACom)
{
    std::string texts;
    const QMetaObject* meta = ACom->metaObject();
    // Counts from 0 and not from propertyOffset(), so inherited properties are compared too.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const char* name = meta->property(i).name();
        QString value;
        try {
            const QVariant v = TVantPropertyResolver::Read(ACom, QString::fromLatin1(name));
            // A value without a text form gives only its type name, so a difference inside such a
            // value does not show in the result.
            value = v.canConvert<QString>() ? v.toString() : QString::fromLatin1(v.typeName());
        } catch (const TVantException&) {
            // A failed read becomes a fixed text: two components that both fail on a property
            // agree, while a failure on one side alone shows as a difference.
            value = QStringLiteral("(no text)");
        }
        texts += std::string(name) + "=" + value.toStdString() + "\n";
    }
    return texts;
}

} // namespace

TEST_F(KindElementOrderTest, KindsReadTheFirstChildOfEachNameInAnyOrder)
{
    const char* const fixtures[] = {"bar-controls.xml",      "controls.xml",      "input-controls.xml",
                                    "item-bar-controls.xml", "item-controls.xml", "markup-controls.xml",
                                    "note-controls.xml",     "pictures.xml",      "slider-controls.xml",
                                    "vector-controls.xml",   "mark-controls.xml"};
    int kinds = 0;
    for (const char* fixture : fixtures) {
        pugi::xml_document page;
        ASSERT_TRUE(page.load_file(FixturePath(QStringLiteral("components/kinds/") + fixture).toUtf8().constData()))
            << fixture;
        for (const pugi::xml_node& stored : page.child("controls").children("control")) {
            const QString kind = QString::fromUtf8(stored.attribute("controlTypeID").value());
            // Counts control elements, not distinct kinds; a kind stored twice counts twice.
            ++kinds;
            for (const TChildOrderCase& c : OrderCases) {
                SCOPED_TRACE(kind.toStdString() + ": " + c.Name);
                const TRearrangedElement rearranged(stored, "controlProperties", c);
                const pugi::xml_node changed = rearranged.Changed;
                const pugi::xml_node plain = rearranged.Plain;

                TVantComponent* com = Make(kind);
                TVantComponent* reference = Make(kind);
                ASSERT_TRUE(com && reference);
                // Both get the same id, so that ids of their own cannot make the two sides differ.
                com->_ResetID_("C1");
                reference->_ResetID_("C1");
                com->SetXmlNode(changed);
                reference->SetXmlNode(plain);
                EXPECT_EQ(PropertyTexts(com), PropertyTexts(reference));
                EXPECT_EQ(XmlText(com->GetXmlNode()), XmlText(reference->GetXmlNode()));
                ClearPage();
            }
        }
    }
    // A page without "controls" or "control" elements would run no checks and still pass; this
    // floor makes such a loss fail.
    EXPECT_GE(kinds, 40);
}
