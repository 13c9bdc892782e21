// Reading and writing the project index "Main.vxk" and the link list
// "ComLinkSource.xml" into and out of the page tree.

#include "ProjectTestSupport.h"

#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

// Ids of the items in the "basic" fixture: A, B and C are pages of the tree, X is the master page.
// Their first characters differ (A, B, C, 9), and the link list test relies on that when it
// shortens an id to one character.
const QString IdA = QStringLiteral("A0000000-0000-4000-8000-000000000001");
const QString IdB = QStringLiteral("B0000000-0000-4000-8000-000000000002");
const QString IdC = QStringLiteral("C0000000-0000-4000-8000-000000000003");
const QString IdX = QStringLiteral("90000000-0000-4000-8000-0000000000A1");
// Key of the fixture's picture. Page A, the master page and the index itself list it, so it
// appears in three of the expected lines.
const QString ImageKey = QStringLiteral("F78FF5BB5C824F7B8062563F9E06FEFF.png");

// A compact picture of everything the index carries for the page tree.
QStringList DescribeTree(const TVantPageItem* item, int depth = 0)
{
    // Works depth first: an item's line comes before those of its children, indented by two spaces
    // per level. The item passed in gets no line itself, so the root module does not show up in
    // the result.
    QStringList lines;
    for (const TVantPageItem* child : item->Items()) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + child->GetTitle() + QLatin1Char('|') + child->GetID() +
            QLatin1Char('|') + (child->GetIsExpanded() ? QLatin1String("open") : QLatin1String("shut"));
        // IsPage() has to be true before the static_cast. Groups therefore end after title, id and
        // open state, while pages carry five more fields.
        if (child->IsPage()) {
            const auto* page = static_cast<const TVantPage*>(child);
            line += QLatin1Char('|') + page->GetRandomCode() + QLatin1Char('|') + page->GetThumbCode() +
                QLatin1Char('|') + EnumValueName(page->GetPageStatus()) + QLatin1Char('|') +
                (page->GetIsLastOpen() ? QLatin1String("last") : QLatin1String("-")) + QLatin1Char('|') +
                page->ImageKeys().join(QLatin1Char(','));
        }
        // Streaming a QStringList into another appends its strings, so the nested result stays one
        // flat list and the indentation alone shows the nesting.
        lines << line << DescribeTree(child, depth + 1);
    }
    return lines;
}

// Flattens an index into text lines so that two indexes, or an index and a literal list, compare
// with one EXPECT_EQ. The comparison is ordered, so the sequence of siblings, image keys, colours
// and links counts as well. A property that gets no line here is not covered by the read-back
// comparison; a new one has to be added to both this function and the expected list.
QStringList DescribeProject(const TVantProjectIndex& index)
{
    QStringList lines = DescribeTree(index.MainModule());
    const TVantProjectParam& p = index.ProjectParam;
    lines << QStringLiteral("project|%1|%2|%3").arg(p.ID, p.Title, EnumValueName(p.ProjectFrom));
    // The first arg() call fills %1 to %3 together; every later call fills the lowest marker still
    // left, so the chained calls must keep the order of the markers. Width 390 and height 844 come
    // out as "390x844".
    lines << QStringLiteral("params|%1|%2|%3|%4x%5|%6|%7|%8|%9")
                 .arg(EnumValueName(p.Params.VantPlatform), EnumValueName(p.Params.ScreenOrientation),
                      XmlSingleText(p.Params.PageScale))
                 .arg(p.Params.FDefaultPageSize.width())
                 .arg(p.Params.FDefaultPageSize.height())
                 .arg(p.Params.BackgroundColor)
                 .arg(p.Params.DefaultFontSize)
                 .arg(p.Params.DefaultFontFamily)
                 .arg(p.WebDemoPreviewCenter ? QStringLiteral("center") : QStringLiteral("left"));
    for (const TVantMasterPage* master : index.MasterModule()->ToMasterArray())
        lines << QStringLiteral("master|%1|%2|%3|%4")
                     .arg(master->GetTitle(), master->GetID(),
                          master->GetCreateDate().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                          master->ImageKeys().join(QLatin1Char(',')));
    lines << QStringLiteral("images|") + index.ImageKeys().join(QLatin1Char(','));
    for (const auto& c : p.FavoriteColors)
        lines << QStringLiteral("color|%1|%2|%3|%4|%5|%6|%7")
                     .arg(c->Color)
                     .arg(EnumValueName(c->FillKind))
                     .arg(c->Gradient.Color)
                     .arg(c->Gradient.Color1)
                     .arg(c->Gradient.ColorRatio)
                     .arg(c->Gradient.ColorRatio1)
                     .arg(c->Gradient.Angle);
    // Pages come first and masters after them, the same order in which the link list is written.
    QList<TVantPage*> pages = index.MainModule()->GetAllChildPages(false);
    for (TVantMasterPage* master : index.MasterModule()->ToMasterArray())
        pages.append(master);
    // A link is stored at the page it leads to. In "link|A<-C|COM-1" page A holds the entry, and
    // the component COM-1 sits on page C.
    for (const TVantPage* page : pages)
        for (const TVantComLinkSource* link : page->ComLinkSources())
            lines << QStringLiteral("link|%1<-%2|%3|%4")
                         .arg(page->GetID(), link->SourcePageID(), link->ComID(), EnumValueName(link->ComLinkType()));
    return lines;
}

// The returned node is just a handle into doc, so the caller supplies the document and must keep
// it alive for as long as it uses the node.
pugi::xml_node IndexElement(pugi::xml_document& doc, const QByteArray& bytes)
{
    ProjectXml::LoadDocument(doc, bytes);
    return doc.document_element();
}

} // namespace

TEST(ProjectIndex, ReadsTheFixtureIntoTheTree)
{
    TIndexHarness h;
    h.Open(LoadFixtureEntries(QStringLiteral("basic")));
    const TVantProjectIndex& index = *h.Index;

    // The indented titles are children of the line above them: one sits in a page, the other in a
    // group. The page scale 1.77777779102325 is 16/9 held as a float and printed with 15
    // significant digits, which is why it is not 1.77777777777778.
    const QStringList expected = {
        QStringLiteral("首页|%1|shut|AbCdEfGhIj|ZyXwVuTsRq|psRed|last|%2").arg(IdA, ImageKey),
        QStringLiteral("  子页|%1|shut|BbBbBbBbBb|BbBbBbBbBb|psWhite|-|").arg(IdB),
        QStringLiteral("分组|F0000000-0000-4000-8000-00000000000A|open"),
        QStringLiteral("  列表|%1|open|CcCcCcCcCc|CcCcCcCcCc|psWhite|-|").arg(IdC),
        QStringLiteral("project|7D1B7E2A-0C7B-4D1A-9A55-0F3C2B1D9E01|Demo|FmLocal"),
        QStringLiteral("params|MtMobile|MoLandscape|1.77777779102325|390x844|4294967295|14|Arial|center"),
        QStringLiteral("master|母版|%1|2024-05-01 10:20:30|%2").arg(IdX, ImageKey),
        QStringLiteral("images|%1").arg(ImageKey),
        QStringLiteral("color|4294901760|FtGradient|4278190335|4294967295|0.5|1|90"),
        QStringLiteral("color|4278255360|FtSolid|0|0|0|0|0"),
        // an unknown type reads as a page link, an element for a page that no longer
        // exists is skipped
        QStringLiteral("link|%1<-%2|COM-1|cltComLink").arg(IdA, IdC),
        QStringLiteral("link|%1<-%2|COM-2|cltPageLink").arg(IdA, IdB),
        QStringLiteral("link|%1<-%2|COM-3|cltPageLink").arg(IdX, IdA),
    };
    EXPECT_EQ(DescribeProject(index), expected);
    // The page format and the project index have separate version numbers, and both are kept as
    // text.
    EXPECT_EQ(index.PageParam.Version, QStringLiteral("3.2"));
    EXPECT_EQ(index.ProjectParam.Version, QStringLiteral("1.6"));

    // read items start unmodified; page streams went into the page cache
    EXPECT_FALSE(index.MainModule()->GetIsModified());
    EXPECT_FALSE(index.MasterModule()->GetIsModified());
    for (TVantPage* page : index.MainModule()->GetAllChildPages(false))
        EXPECT_FALSE(page->GetIsModified()) << page->GetTitle().toStdString();
    // These checks must stay ahead of GetPageDocument() below. Loading page A takes its stream out
    // of the proxy, after which the same question for IdA is answered with false.
    EXPECT_TRUE(h.Proxy->IsExist(IdA));
    EXPECT_TRUE(h.Proxy->IsExist(IdX));
    // The expected tree has no page with this id, so no stream may be cached under it either.
    EXPECT_FALSE(h.Proxy->IsExist(QStringLiteral("E0000000-0000-4000-8000-000000000005")));

    // the image was copied into the temporary folder and page URLs point at it once loaded
    const TImageCacheEntity* entity = index.FindImage(ImageKey);
    ASSERT_NE(entity, nullptr);
    QFile cached(entity->CachePath);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    // The fixture's image entry is plain text. It arrives unchanged, so copying does not depend on
    // the bytes being a decodable picture.
    EXPECT_EQ(cached.readAll(), QByteArray("not really a picture"));
    TVantPage* first = index.FindPageByID(IdA);
    // Asking for the document is what loads the page, and with it the URL in the control changes
    // from an image key to the path of the cached file.
    ASSERT_NE(first->GetPageDocument(), nullptr);
    EXPECT_EQ(ProjectXml::Text(first->GetPageDocument()->GetControlsData().child("control").child("URL")),
              entity->CachePath);
    EXPECT_FALSE(h.Proxy->IsExist(IdA)); // the page took its stream
}

TEST(ProjectIndex, WrittenIndexReadsBackTheSame)
{
    TIndexHarness first;
    first.Open(LoadFixtureEntries(QStringLiteral("basic")));
    // Both calls are needed for a full comparison: WriteIndex() stores "Main.vxk" and
    // WriteComLinkSource() stores "ComLinkSource.xml", which supplies the "link|" lines.
    first.Index->WriteIndex();
    first.Index->WriteComLinkSource();

    TIndexHarness second;
    // The second harness opens the entries as the first one left them, so the comparison covers
    // writing and reading together.
    second.Open(first.Strategy->Entries);
    EXPECT_EQ(DescribeProject(*second.Index), DescribeProject(*first.Index));

    pugi::xml_document doc;
    // The XML is also examined directly, because DescribeProject() cannot show attribute order,
    // foreign elements or the version that was written.
    const pugi::xml_node project = IndexElement(doc, first.Strategy->Entries.value(QStringLiteral("Main.vxk")));
    // an index that was read keeps its version, its own extra content and its order
    EXPECT_EQ(XmlAttrText(project.attribute("version")), QStringLiteral("1.6"));
    EXPECT_EQ(XmlAttrText(project.attribute("name")), QStringLiteral("Demo"));
    EXPECT_EQ(XmlAttrText(project.child("custom").attribute("keep")), QStringLiteral("yes"));
    QStringList order;
    for (const pugi::xml_node& child : project.children())
        order << QString::fromUtf8(child.name());
    // The foreign element "custom" stays between "params" and "modules"; it is not moved to the
    // end when the known elements are rewritten.
    EXPECT_EQ(order, (QStringList{"params", "custom", "modules", "masters", "images", "others"}));
    // the dropped pages are gone from the rewritten index
    EXPECT_FALSE(project.child("modules").find_child_by_attribute("page", "name", "Missing"));

    // projectParam is rewritten whole, attributes in their fixed order
    QStringList attributes;
    // The exact list is compared, so an attribute that is added, lost or moved fails the test. The
    // size also shows the normal form: "(390, 844)" in the fixture is written back as "(390,844)".
    for (const pugi::xml_attribute& a : project.child("params").child("projectParam").attributes())
        attributes << QString::fromUtf8(a.name()) + QLatin1Char('=') + QString::fromUtf8(a.value());
    EXPECT_EQ(attributes,
              (QStringList{"version=1.6", "platform=MtMobile", "orientation=MoLandscape",
                           "mobileScreenScale=1.77777779102325", "pageSize=(390,844)", "backgroundColor=4294967295",
                           "fontSize=14", "fontFamily=Arial", "from=FmLocal"}));
    // page attributes in their order; flags written only when set
    QStringList pageAttributes;
    // This is the home page, which is shut but was open last; "isLastOpen" is therefore present
    // and there is no attribute for an expanded item.
    for (const pugi::xml_attribute& a : project.child("modules").child("page").attributes())
        pageAttributes << QString::fromUtf8(a.name());
    EXPECT_EQ(pageAttributes, (QStringList{"name", "ID", "code", "thumbCode", "status", "isLastOpen"}));
    // The home page has a picture and a child page, so this also fixes that its pictures come
    // ahead of anything else inside the element.
    EXPECT_EQ(QString::fromUtf8(project.child("modules").child("page").first_child().name()), QStringLiteral("images"));
    // decimals are written with "."
    EXPECT_EQ(XmlAttrText(project.child("others")
                              .child("favoriteColors")
                              .child("favoriteColor")
                              .child("gradient")
                              .attribute("startRatio")),
              QStringLiteral("0.5"));
}

TEST(ProjectIndex, NewIndexLayoutAndEncoding)
{
    // Nothing is opened here, so the index starts from its defaults and the layout below is that
    // of a new project.
    TIndexHarness h;
    // The title of the main module is what ends up in the "name" attribute of the project element.
    h.Index->MainModule()->SetTitle(QStringLiteral("新项目"));
    h.Index->ProjectParam.Params.VantPlatform = MtWeb;
    // Set to false so that the attribute shows up as "False" further down. The fixture's mobile
    // project, which has the preview centred, is written without it.
    h.Index->ProjectParam.WebDemoPreviewCenter = false;
    h.Index->ProjectParam.Params.PageScale = 16.0f / 9.0f; // not written for web projects
    h.Index->WriteIndex();
    h.Index->WriteComLinkSource();

    const QByteArray bytes = h.Strategy->Entries.value(QStringLiteral("Main.vxk"));
    // The index starts with a UTF-8 byte order mark, directly followed by the XML declaration, and
    // its lines end in CR LF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<project"));
    EXPECT_TRUE(bytes.contains("\r\n  <params>\r\n    <pageParam version=\"3.2\""));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // A line feed without a carriage return before it would be counted on the left but not on the
    // right, so equal counts prove that line ends are not mixed.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

    pugi::xml_document doc;
    const pugi::xml_node project = IndexElement(doc, bytes);
    EXPECT_EQ(XmlAttrText(project.attribute("version")), QStringLiteral("1.6"));
    EXPECT_EQ(XmlAttrText(project.attribute("name")), QStringLiteral("新项目"));
    EXPECT_EQ(XmlAttrText(project.attribute("ID")), h.Index->ProjectParam.ID);
    EXPECT_EQ(XmlAttrText(project.attribute("addTime")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QStringList order;
    for (const pugi::xml_node& child : project.children())
        order << QString::fromUtf8(child.name());
    // Same order as for an index that was read, except that there is no foreign element to carry
    // along.
    EXPECT_EQ(order, (QStringList{"params", "modules", "masters", "images", "others"}));
    const pugi::xml_node projectParam = project.child("params").child("projectParam");
    // For a missing attribute pugixml returns an empty handle that converts to false. The platform
    // decides here: the scale was set above and is still left out for a web project.
    EXPECT_FALSE(projectParam.attribute("mobileScreenScale"));
    EXPECT_FALSE(projectParam.attribute("orientation"));
    EXPECT_EQ(XmlAttrText(projectParam.attribute("webDemoPreviewCenter")), QStringLiteral("False"));

    pugi::xml_document links;
    const pugi::xml_node root = IndexElement(links, h.Strategy->Entries.value(QStringLiteral("ComLinkSource.xml")));
    // A project without links still gets the file, consisting of the versioned root element and no
    // children.
    EXPECT_STREQ(root.name(), "LinkSources");
    EXPECT_EQ(XmlAttrText(root.attribute("version")), QStringLiteral("1.02"));
    EXPECT_TRUE(root.first_child().empty());
}

TEST(ProjectIndex, RefusesNewerVersionsComparedAsText)
{
    // Each case raises or changes one of the two versions and leaves the other at its current
    // value, so a refusal can be traced to a single number.
    struct Case {
        const char* pageVersion;
        const char* projectVersion;
        bool refused;
    };
    // Comparison goes character by character. "1.10" and "1.6" first differ at the third
    // character, where '1' is below '6', so "1.10" counts as older. In the same way "3.10" sorts
    // below "3.2", whereas "1.7" and "3.3" sort above the current versions.
    const Case cases[] = {
        {"3.2", "1.7", true},   // newer index
        {"3.2", "1.10", false}, // sorts below "1.6" as text: an old file
        {"3.3", "1.6", true},   // newer page format
        {"3.10", "1.6", false},
    };
    for (const Case& c : cases) {
        QMap<QString, QByteArray> entries = LoadFixtureEntries(QStringLiteral("basic"));
        QByteArray main = entries.value(QStringLiteral("Main.vxk"));
        // replace() leaves the bytes alone when it finds nothing, so both search texts must match
        // the fixture's spelling exactly, quotes and closing slash included. The QByteArray in
        // front makes "+" join the C strings.
        main.replace("<pageParam version=\"3.2\"/>", QByteArray("<pageParam version=\"") + c.pageVersion + "\"/>");
        main.replace("<projectParam version=\"1.6\"", QByteArray("<projectParam version=\"") + c.projectVersion + "\"");
        entries.insert(QStringLiteral("Main.vxk"), main);
        TIndexHarness h;
        // The entries are set directly and ReadMainIndex() is called on its own, so the outcome
        // belongs to this step and not to the rest of Open().
        h.Strategy->Entries = entries;
        if (c.refused) {
            try {
                h.Index->ReadMainIndex();
                // Reached when nothing was thrown. ADD_FAILURE() records the case without leaving
                // the function, so the remaining cases still run.
                ADD_FAILURE() << c.pageVersion << " " << c.projectVersion << " was read";
            } catch (const EFileVersionError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("该项目文件是高版本Vantplex创建，请升级你的Vantplex后再打开。"));
            }
        } else {
            EXPECT_NO_THROW(h.Index->ReadMainIndex()) << c.pageVersion << " " << c.projectVersion;
        }
    }
}

// The page size "(w,h)" is read with spaces around its numbers and decimals rounded half
// to even; any other text gives no size. A background colour that is missing or no number
// gives the page background of old projects.
TEST(ProjectIndex, ReadsThePageSizeAndBackgroundOfTheProjectParameters)
{
    // Taken from the options at run time, so the test follows the configured value instead of
    // repeating a number.
    const quint32 oldBackground = GetAppOption().GetOldPageWorkerBackground();
    struct TCase {
        const char* Attributes;
        QSize Size;
        quint32 Background;
    };
    // Half to even means 390.5 becomes 390 and 844.5 becomes 844, but 391.5 becomes 392 and 0.5
    // becomes 0. Text that gives no size yields QSize(0, 0), which differs from a default QSize()
    // with its -1 by -1. Cases without backgroundColor test the missing attribute, because the
    // replacement below removes both fixture attributes.
    const TCase cases[] = {
        {"pageSize=\"(390,844)\" backgroundColor=\"4278190335\"", QSize(390, 844), 4278190335u},
        {"pageSize=\" ( 390 , 844 ) \" backgroundColor=\"255\"", QSize(390, 844), 255u},
        {"pageSize=\"(390.5,844.5)\"", QSize(390, 844), oldBackground},
        {"pageSize=\"(391.5,0.5)\" backgroundColor=\"red\"", QSize(392, 0), oldBackground},
        {"pageSize=\"(1,2,3)\" backgroundColor=\"\"", QSize(0, 0), oldBackground},
        {"pageSize=\"390,844\"", QSize(0, 0), oldBackground},
        {"pageSize=\"(a,844)\"", QSize(0, 0), oldBackground},
        {"pageSize=\"(,)\"", QSize(0, 0), oldBackground},
        {"pageSize=\"()\"", QSize(0, 0), oldBackground},
        {"pageSize=\"(\"", QSize(0, 0), oldBackground},
        {"pageSize=\"(inf,1)\"", QSize(0, 0), oldBackground},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Attributes);
        QMap<QString, QByteArray> entries = LoadFixtureEntries(QStringLiteral("basic"));
        QByteArray main = entries.value(QStringLiteral("Main.vxk"));
        const QByteArray fixtureParams = "pageSize=\"(390, 844)\" backgroundColor=\"4294967295\"";
        // Without this check a changed fixture would leave the text in place, and the cases would
        // all run against the same unmodified parameters.
        ASSERT_TRUE(main.contains(fixtureParams));
        main.replace(fixtureParams, c.Attributes);
        entries.insert(QStringLiteral("Main.vxk"), main);
        TIndexHarness h;
        h.Strategy->Entries = entries;
        // A malformed size or background does not fail the open; the reader falls back to the
        // values in the table.
        ASSERT_NO_THROW(h.Index->ReadMainIndex());
        EXPECT_EQ(h.Index->ProjectParam.Params.FDefaultPageSize, c.Size);
        EXPECT_EQ(h.Index->ProjectParam.Params.BackgroundColor, c.Background);
    }
}

TEST(ProjectIndex, UnreadableIndexesFailTheOpen)
{
    const QString readError =
        QStringLiteral("抱歉，我们检测到项目文件读取异常，你可以在历史备份中恢复到以前的一个版本。");
    // A case may need several replacements, which are applied in order to the same bytes.
    struct Case {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> edits;
    };
    // Opening and closing tag are renamed together so that the XML stays well formed and the
    // missing element is the cause of the failure. The line break and two spaces in the search
    // text limit it to that indentation, which spares more deeply nested "images" elements. Note
    // the contrast with the background colour: "red" is tolerated there but fails the open for a
    // favourite colour.
    const QList<Case> cases = {
        {"no images element", {{"\n  <images>\n", "\n  <pictures>\n"}, {"\n  </images>\n", "\n  </pictures>\n"}}},
        {"colour not a number", {{"color=\"4294901760\"", "color=\"red\""}}},
        {"favourite without gradient",
         {{"<gradient startColor=\"0\" endColor=\"0\" startRatio=\"0\" endRatio=\"0\" angle=\"0\"/>", ""}}},
    };
    for (const Case& c : cases) {
        QMap<QString, QByteArray> entries = LoadFixtureEntries(QStringLiteral("basic"));
        QByteArray main = entries.value(QStringLiteral("Main.vxk"));
        for (const auto& edit : c.edits)
            main.replace(edit.first, edit.second);
        entries.insert(QStringLiteral("Main.vxk"), main);
        TIndexHarness h;
        h.Strategy->Entries = entries;
        try {
            h.Index->ReadMainIndex();
            ADD_FAILURE() << c.name << " was read";
        } catch (const TVantException& e) {
            // Different causes lead to the same message, which points the user to the backups.
            EXPECT_EQ(e.Message(), readError) << c.name;
        }
    }
    // This harness is given no entries, so there is no "Main.vxk" to read. Here the exception type
    // is checked, not the text.
    TIndexHarness missing;
    EXPECT_THROW(missing.Index->ReadMainIndex(), TVantException);
}

TEST(ProjectIndex, UpgradesAnOldIndexAndRebuildsTheLinks)
{
    TIndexHarness h;
    // Write access matters for the page check further down, which expects the stored page entry to
    // have been changed.
    h.Open(LoadFixtureEntries(QStringLiteral("old13")), omReadWrite);
    const TVantProjectIndex& index = *h.Index;

    // platform moved from project to projectParam, "_images_" renamed, keys fixed
    EXPECT_EQ(index.ProjectParam.Params.VantPlatform, MtPad);
    EXPECT_FLOAT_EQ(index.ProjectParam.Params.PageScale, 1.5f);
    // The order is part of the check: the key of twos stays ahead of the key of ones, so the keys
    // are not sorted.
    EXPECT_EQ(index.ImageKeys(),
              (QStringList{"22222222222222222222222222222222.png", "11111111111111111111111111111111.png"}));
    // a malformed project id is replaced by a new GUID
    EXPECT_TRUE(ProjectXml::IsValidItemID(index.ProjectParam.ID));
    EXPECT_EQ(index.ProjectParam.ID.size(), 36);
    // page ids without "-" in a page format up to 2.3: the project came from the web edition
    EXPECT_EQ(index.ProjectParam.ProjectFrom, FmWeb);
    // the link list was missing: rebuilt from the pages
    const TVantPage* next = index.FindPageByID(QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9"));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->ComLinkSources().size(), 1);
    EXPECT_EQ(next->ComLinkSources().first()->ComID(), QStringLiteral("OLD-1"));
    // opened for writing: icons of every page got empty libName and skin
    const QByteArray page = h.Strategy->Entries.value(QStringLiteral("RUV/A1B2C3D4E5F60718293A4B5C6D7E8F90.vbx"));
    EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(page.contains("<libName />\r\n"));
    EXPECT_TRUE(page.contains("<skin />"));
    // old image entries were copied into the temporary folder
    EXPECT_TRUE(
        QFileInfo::exists(TVantProjectIndex::ImageCachePath(QStringLiteral("22222222222222222222222222222222.png"))));

    h.Index->WriteIndex();
    pugi::xml_document doc;
    const pugi::xml_node project = IndexElement(doc, h.Strategy->Entries.value(QStringLiteral("Main.vxk")));
    // The date is given to a new index, as NewIndexLayoutAndEncoding shows; an index that was read
    // without one is not dated afterwards.
    EXPECT_FALSE(project.attribute("addTime"));
    // The platform now stands in projectParam, and the old attribute must not remain beside it.
    EXPECT_FALSE(project.attribute("platform"));
    EXPECT_EQ(XmlAttrText(project.attribute("version")), QStringLiteral("1.3")); // never rewritten
    EXPECT_EQ(XmlAttrText(project.child("params").child("projectParam").attribute("platform")),
              QStringLiteral("MtPad"));
    EXPECT_FALSE(project.child("_images_"));
}

TEST(ProjectIndex, OldLinkListIsIgnoredAndRebuilt)
{
    QMap<QString, QByteArray> entries = LoadFixtureEntries(QStringLiteral("basic"));
    QByteArray links = entries.value(QStringLiteral("ComLinkSource.xml"));
    // Just the version changes; the link elements stay in the file. Any of them that turned up
    // after opening would prove that the old list had been used.
    links.replace("version=\"1.02\"", "version=\"1.01\"");
    entries.insert(QStringLiteral("ComLinkSource.xml"), links);
    TIndexHarness h;
    h.Open(entries);
    // only the one real link of the pages: page A's button points at page C
    EXPECT_TRUE(h.Index->FindPageByID(IdA)->ComLinkSources().isEmpty());
    const TVantPage* target = h.Index->FindPageByID(IdC);
    ASSERT_EQ(target->ComLinkSources().size(), 1);
    EXPECT_EQ(target->ComLinkSources().first()->SourcePageID(), IdA);
    EXPECT_EQ(target->ComLinkSources().first()->ComID(), QStringLiteral("COM-A1"));
}

TEST(ProjectIndex, WritesLinkListPagesFirstThenMasters)
{
    TIndexHarness h;
    h.Open(LoadFixtureEntries(QStringLiteral("basic")));
    TVantPage* c = h.Index->FindPageByID(IdC);
    c->AppendComLinkSource(IdA, QStringLiteral("NEW"), cltComLink);
    // Same source page and component but another link type: the second call adds nothing and the
    // first type stays, so the type does not make a link distinct.
    c->AppendComLinkSource(IdA, QStringLiteral("NEW"), cltPageLink); // duplicate
    h.Index->WriteComLinkSource();

    pugi::xml_document doc;
    const pugi::xml_node root = IndexElement(doc, h.Strategy->Entries.value(QStringLiteral("ComLinkSource.xml")));
    QStringList seen;
    for (const pugi::xml_node& page : root.children("page"))
        for (const pugi::xml_node& link : page.children("linkSource"))
            seen << XmlAttrText(page.attribute("ID")).left(1) + QLatin1Char(':') +
                    XmlAttrText(link.attribute("comID")) + QLatin1Char(':') +
                    XmlAttrText(link.attribute("comLinkType"));
    // Targets follow the order of the tree, with the master last. Page B is the target of no link
    // and so contributes no entry, whether or not it has an element of its own.
    EXPECT_EQ(seen,
              (QStringList{"A:COM-1:cltComLink", "A:COM-2:cltPageLink", "C:NEW:cltComLink", "9:COM-3:cltPageLink"}));
}

TEST(ProjectIndex, ImageKeysThatAreNoPlainNamesAreNeverResolved)
{
    TIndexHarness h;
    h.Open(LoadFixtureEntries(QStringLiteral("basic")));
    // A file with the name used in the first URL below really exists. The folder is created before
    // the file is opened, since it may not be there yet.
    QFile outside(QDir(GetTempPath()).filePath(QStringLiteral("secret.txt")));
    QDir().mkpath(GetTempPath());
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("x");
    outside.close();

    pugi::xml_document doc;
    // Three kinds of text: a relative path, a web address and a plain image key that the opened
    // index knows.
    doc.load_string("<controls><control><URL>../secret.txt</URL><URL>https://example.com/a.png</URL>"
                    "<URL>F78FF5BB5C824F7B8062563F9E06FEFF.png</URL></control></controls>");
    // The call edits the document in place and starts from the root, so it has to reach the URL
    // elements nested inside the control.
    h.Index->RestoreImagePaths(doc.document_element());
    QStringList texts;
    for (const pugi::xml_node& url : doc.document_element().child("control").children("URL"))
        texts << ProjectXml::Text(url);
    // The first two texts must come back unchanged; the plain key alone turns into a path in the
    // image cache.
    EXPECT_EQ(texts,
              (QStringList{"../secret.txt", "https://example.com/a.png", TVantProjectIndex::ImageCachePath(ImageKey)}));
}

TEST(ProjectIndex, ThumbnailsAreDecodedWhenFirstUsed)
{
    // A small picture with an unusual size, so that 4 by 3 further down can hardly be anything
    // else. PNG is lossless and the colour is opaque, which allows an exact comparison of a pixel.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(0xFF336699);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    QMap<QString, QByteArray> entries = LoadFixtureEntries(QStringLiteral("basic"));
    const QString thumbs = TVantProjectIndex::GetThumbPath() + QLatin1Char('/');
    // The three pages cover three situations: A gets a valid picture, B gets bytes that cannot be
    // decoded, and C gets no thumbnail entry.
    entries.insert(thumbs + IdA + QStringLiteral(".png"), png);
    entries.insert(thumbs + IdB + QStringLiteral(".png"), QByteArray("no picture"));
    // A thumb code that is no valid code is replaced by a new one.
    ASSERT_TRUE(entries.value(QStringLiteral("Main.vxk")).contains(R"(thumbCode="BbBbBbBbBb")"));
    // The new value contains a space. The check above makes sure that there is something to
    // replace.
    entries[QStringLiteral("Main.vxk")].replace(R"(thumbCode="BbBbBbBbBb")", R"(thumbCode="Bb Bb")");
    TIndexHarness h;
    h.Open(entries);

    TVantPage* home = h.Index->FindPageByID(IdA);
    TVantPage* child = h.Index->FindPageByID(IdB);
    TVantPage* other = h.Index->FindPageByID(IdC);
    ASSERT_TRUE(home && child && other);
    // A page copied before its thumbnail was ever shown still gets the picture.
    std::unique_ptr<TVantPageItem> copy(home->Clone(false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<TVantPage*>(copy.get())->GetThumb().size(), QSize(4, 3));

    EXPECT_EQ(home->GetThumb().size(), QSize(4, 3));
    EXPECT_EQ(home->GetThumb().pixel(0, 0), 0xFF336699u);
    // The code the page had when its thumbnail was made stays as read.
    EXPECT_EQ(home->GetThumbCode(), QStringLiteral("ZyXwVuTsRq"));
    // With a decoded picture there is nothing to make. Page B, whose bytes were useless, reports
    // the opposite below.
    EXPECT_FALSE(home->GetIsNeedMakeThumb());
    // Bytes that are no picture give no thumbnail.
    EXPECT_TRUE(child->GetThumb().isNull());
    EXPECT_TRUE(child->GetIsNeedMakeThumb());
    EXPECT_TRUE(other->GetThumb().isNull());
    // The replacement is as long as the other codes, ten characters. It is asked for twice because
    // it must be settled once and not generated anew by each call.
    const QString newCode = child->GetThumbCode();
    EXPECT_EQ(newCode.size(), 10);
    EXPECT_TRUE(ProjectXml::IsValidItemID(newCode));
    EXPECT_EQ(child->GetThumbCode(), newCode);
}
