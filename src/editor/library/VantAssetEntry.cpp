#include "editor/library/VantAssetEntry.h"

#include <pugixml.hpp>

#include "foundation/core/XmlValues.h"

namespace {

bool IsDeviceKind(TVantPlatform APlatform)
{
    return APlatform == MtMobile || APlatform == MtPad;
}

bool IsScreenKind(TVantPlatform APlatform)
{
    return APlatform == MtDesktop || APlatform == MtWeb || APlatform == MtBlank;
}

} // namespace

bool TAssetTools::ComparePlatform(const QString& AXml, TVantPlatform APlatform)
{
    if (AXml.isEmpty())
        return false;
    // Only the root element's start tag is read: a document that breaks further on is
    // still of its platform (reading it in full is the caller's step).
    const QByteArray text = AXml.toUtf8();
    pugi::xml_document doc;
    doc.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    TVantPlatform platform = MtMobile;
    if (!EnumValueFromName(XmlAttrText(root.attribute("platform")), platform))
        return false;
    return (IsDeviceKind(platform) && IsDeviceKind(APlatform)) || (IsScreenKind(platform) && IsScreenKind(APlatform));
}
