/*
 * Builds a flattened copy of a page and gives components new IDs. Copy and Include of TFlattener
 * call each other: Copy duplicates nodes, and Include fills an applied include with the target
 * page's components. Version conversion, numbering and the change of masters to groups then run on
 * the finished copy. RenewIds serves both this path and RebuildXmlComID, so included pages and
 * rebuilt texts get their IDs by the same rules.
 */
#include "editor/ComXmlHelper.h"

#include <QHash>
#include <QStringList>
#include <cstring>
#include <functional>
#include <sstream>

#include "components/ComponentServices.h"
#include "components/VantGroup.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectIndex.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/upgrades/VantPageCompatible20Series.h"

namespace {

bool IsControl(const pugi::xml_node& ANode)
{
    return ANode.type() == pugi::node_element && std::strcmp(ANode.name(), "control") == 0;
}

int CountControls(const pugi::xml_node& ANode)
{
    int count = IsControl(ANode) ? 1 : 0;
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling())
        count += CountControls(child);
    return count;
}

// Lists matches in document order at any depth, but not ANode itself. The handles stay valid while
// attributes change or children are added.
void CollectNamed(const pugi::xml_node& ANode, const char* AName, std::vector<pugi::xml_node>& AList)
{
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), AName) == 0)
            AList.push_back(child);
        CollectNamed(child, AName, AList);
    }
}

// The page an applied include of this "controlProperties" element shows; empty when none.
QString AppliedIncludeTarget(const pugi::xml_node& AProperties)
{
    const pugi::xml_node link = AProperties.child("links").child("link");
    if (!link || StrToLinkType(XmlAttrText(link.attribute("linkType"))) != ltIncludePage)
        return QString();
    if (!XmlAttrBool(link.attribute("isApplyIncludePage"), false))
        return QString();
    return XmlAttrText(link.attribute("targetPageID"));
}

bool IsIdChar(QChar AChar)
{
    return AChar.isLetterOrNumber() || AChar == u'-' || AChar == u'_' || AChar == u'{' || AChar == u'}';
}

// Every run of ID characters in the text that is an old ID becomes its new one.
QString ReplaceIds(const QString& AText, const QHash<QString, QString>& AIds)
{
    QString result;
    qsizetype i = 0;
    const qsizetype n = AText.size();
    bool changed = false;
    while (i < n) {
        if (!IsIdChar(AText.at(i))) {
            result.append(AText.at(i++));
            continue;
        }
        // A whole run is looked up at once, so an ID that is only the start of a longer one is
        // left alone: with A1 mapped to X, "A1,A12" becomes "X,A12". New IDs are not scanned
        // again.
        qsizetype j = i;
        while (j < n && IsIdChar(AText.at(j)))
            ++j;
        const QString token = AText.mid(i, j - i);
        const auto found = AIds.constFind(token);
        if (found != AIds.constEnd()) {
            result.append(found.value());
            changed = true;
        } else {
            result.append(token);
        }
        i = j;
    }
    return changed ? result : AText;
}

// Covers the node's own attributes as well as the attributes and text below it. The controlID
// attributes get their new values here too, by the same lookup as the references.
void ReplaceIdsBelow(pugi::xml_node ANode, const QHash<QString, QString>& AIds)
{
    for (pugi::xml_attribute attr = ANode.first_attribute(); attr; attr = attr.next_attribute()) {
        const QString value = XmlAttrText(attr);
        const QString replaced = ReplaceIds(value, AIds);
        if (replaced != value)
            attr.set_value(replaced.toUtf8().constData());
    }
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const QString value = QString::fromUtf8(child.value());
            const QString replaced = ReplaceIds(value, AIds);
            if (replaced != value)
                child.set_value(replaced.toUtf8().constData());
        } else if (child.type() == pugi::node_element) {
            ReplaceIdsBelow(child, AIds);
        }
    }
}

// New IDs for every component below ARoot, and the references to them.
void RenewIds(pugi::xml_node ARoot)
{
    std::vector<pugi::xml_node> controls;
    CollectNamed(ARoot, "control", controls);
    QHash<QString, QString> ids;
    for (pugi::xml_node control : controls) {
        const QString old = XmlAttrText(control.attribute("controlID"));
        // A component without an ID stays without one, and a repeated ID keeps its first new
        // value, so components that shared an ID still share one.
        if (old.isEmpty() || ids.contains(old))
            continue;
        ids.insert(old, GetGUID().toUpper());
    }
    // Replacing starts after the whole map is built, because a reference can stand before the
    // component it names.
    if (!ids.isEmpty())
        ReplaceIdsBelow(ARoot, ids);
}

class TFlattener {
public:
    explicit TFlattener(TVantProjectIndex* AProject) : FProject(AProject) {}

    void Copy(const pugi::xml_node& ASource, pugi::xml_node ATarget, pugi::xml_node ATop, int ADepth)
    {
        // The copies are listed before an include is resolved. Nested includes can append popups
        // to ATop, which is also ATarget on the first level, and walking the live children would
        // then visit those popups a second time.
        std::vector<pugi::xml_node> copies;
        for (pugi::xml_node child = ASource.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const QString kind = XmlAttrText(child.attribute("controlTypeID"));
            // At depth 0 the page's own popups stay in their place; from depth 1 on they move to
            // the top level. Only the direct children of ASource are tested.
            const bool popupLike = ADepth > 0 && ComFactory() && ComFactory()->IsInvisualInteractiveCom(kind);
            copies.push_back((popupLike ? ATop : ATarget).append_copy(child));
        }
        for (pugi::xml_node copy : copies) {
            std::vector<pugi::xml_node> properties;
            if (std::strcmp(copy.name(), "controlProperties") == 0)
                properties.push_back(copy);
            // The list is taken before Include adds children, so included components are handled
            // just once, by the nested Copy.
            CollectNamed(copy, "controlProperties", properties);
            for (pugi::xml_node props : properties)
                Include(props, ATop, ADepth);
        }
    }

    int Count = 0;

private:
    void Include(pugi::xml_node AProperties, pugi::xml_node ATop, int ADepth)
    {
        const QString target = AppliedIncludeTarget(AProperties);
        // FCopying holds the included pages open on the current path. A page on it is not copied
        // again further down, while two includes side by side may show the same page.
        if (target.isEmpty() || FCopying.contains(target) || !FProject)
            return;
        // Depth 0 is the page itself, so with a limit of 16 the includes at depths 0 to 15 are
        // resolved and one at depth 16 is left out.
        if (ADepth >= TComXmlHelper::KMaxIncludeDepth) {
            WriteLog(QStringLiteral("Include of page %1 left out: more than %2 levels deep.")
                         .arg(target)
                         .arg(TComXmlHelper::KMaxIncludeDepth));
            return;
        }
        TVantPage* page = FProject->FindPageByID(target);
        TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
        const pugi::xml_node controls = document ? document->GetControlsData() : pugi::xml_node();
        if (!controls)
            return;
        // Counts the target page before its own includes are resolved; those are checked later
        // against the raised Count. With 10 components present and 5 added, they start from 15.
        const int adding = CountControls(controls);
        if (Count + adding > KMaxComponentCount) {
            WriteLog(QStringLiteral("Include of page %1 left out: the page would hold more than %2 components.")
                         .arg(target)
                         .arg(KMaxComponentCount));
            return;
        }
        // Renewing works on a separate copy, so the target page's own document keeps its IDs and
        // each include of the same page gets different ones.
        pugi::xml_document rebuilt;
        pugi::xml_node rebuiltControls = rebuilt.append_copy(controls);
        RenewIds(rebuiltControls);
        Count += adding;
        FCopying.append(target);
        pugi::xml_node children = AProperties.child("groupChildrenDescriptors");
        if (!children)
            children = AProperties.append_child("groupChildrenDescriptors");
        Copy(rebuiltControls, children, ATop, ADepth + 1);
        FCopying.removeLast();
    }

    TVantProjectIndex* FProject;
    QStringList FCopying;
};

// Each parent starts again at 0, and elements that are not controls take no number: a control,
// another element and a control give 0 and 1.
void NumberLists(pugi::xml_node ANode)
{
    int order = 0;
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsControl(child))
            XmlSetAttr(child, "zOrder", QString::number(order++));
        NumberLists(child);
    }
}

void MastersAsGroups(pugi::xml_node ANode)
{
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsControl(child) && XmlAttrText(child.attribute("controlTypeID")) == QLatin1String("Master"))
            child.attribute("controlTypeID").set_value("__group__");
        MastersAsGroups(child);
    }
}

} // namespace

TVantLinkType StrToLinkType(const QString& AName)
{
    return AName == QLatin1String("ltIncludePage") ? ltIncludePage : ltPageLink;
}

std::unique_ptr<pugi::xml_document> TComXmlHelper::GetRealPageXmlSource(TVantPage* APage)
{
    TVantBasePageDocument* document = APage ? APage->GetPageDocument() : nullptr;
    if (!document)
        throw TVantException(QStringLiteral("The page has no document."));
    auto result = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = result->append_child("vantup");
    const pugi::xml_node pageRoot = document->GetRootNode();
    for (pugi::xml_attribute attr = pageRoot.first_attribute(); attr; attr = attr.next_attribute())
        root.append_attribute(attr.name()).set_value(attr.value());
    pugi::xml_node controls = root.append_child("controls");
    TFlattener flattener(APage->GetDocument());
    const pugi::xml_node source = document->GetControlsData();
    // The page's own components are counted first, so the limit applies to the whole result and
    // not only to what the includes add.
    flattener.Count = CountControls(source);
    flattener.Copy(source, controls, controls, 0);
    TVantScreenOrientation orientation = MoPortrait;
    if (const TVantProjectIndex* project = APage->GetDocument())
        orientation = project->ProjectParam.Params.ScreenOrientation;
    Convert_2_9_To_3_0_Version(orientation, root);
    // Numbering has to follow all copying, since popups from included pages join the top list with
    // the zOrder they had on their own page.
    NumberLists(root);
    MastersAsGroups(root);
    return result;
}

QString TComXmlHelper::RebuildXmlComID(const QString& AComXmlStr)
{
    pugi::xml_document document;
    const QByteArray bytes = AComXmlStr.toUtf8();
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return QString();
    RenewIds(document);
    std::ostringstream out;
    // The text comes back without indents or an XML declaration, so it can be placed inside other
    // XML.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

std::unique_ptr<pugi::xml_document> TComXmlHelper::RebuildXmlComIDResult(const QString& AComXmlStr)
{
    const QString text = RebuildXmlComID(AComXmlStr);
    // An empty text stands for a failed first parse as well as for nothing given.
    if (text.isEmpty())
        return nullptr;
    auto document = std::make_unique<pugi::xml_document>();
    const QByteArray bytes = text.toUtf8();
    if (!document->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return nullptr;
    return document;
}
