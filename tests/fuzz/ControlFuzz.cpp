// A "control" element read into a component of its kind; what the component then writes
// reads back to the same element.
#include "FuzzComponents.h"
#include "FuzzTarget.h"

#include <sstream>

namespace {
std::string ElementText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}
} // namespace

VANTPLEX_FUZZ_TARGET(Control)
{
    PrepareComponents();
    pugi::xml_document doc;
    if (!XmlLoadBounded(doc, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto))
        return;
    const pugi::xml_node element = doc.document_element();
    ExpectOwnErrors([&] {
        TFuzzPage page;
        const QString kind = XmlAttrText(element.attribute("controlTypeID"));
        std::unique_ptr<TVantComponent> com(GetVantFactory()->CreateComponent(kind, page.Root.get(), -1));
        com->SetXmlNode(element);
        const std::string first = ElementText(com->GetXmlNode());
        com->SetXmlNode(com->GetXmlNode());
        FuzzCheck(ElementText(com->GetXmlNode()) == first, "a component's element reads back as written");
    });
}
