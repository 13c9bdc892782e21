// A "control" element read into a component of its kind; what the component then writes
// reads into a new component of the kind as the same element.
#include "FuzzComponents.h"
#include "FuzzTarget.h"
#include "foundation/core/XmlValues.h"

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
        const auto read = [&](const pugi::xml_node& node) {
            std::unique_ptr<TVantComponent> com(FuzzFactory().CreateComponent(kind, page.Root.get(), -1));
            // As a page loads it: the stored ID is kept.
            com->_ResetID_(XmlAttrText(node.attribute("controlID")));
            com->SetXmlNode(node);
            return XmlNodeText(com->GetXmlNode());
        };
        const QString first = read(element);
        // Read into a new component (reading adds states to those a component has).
        pugi::xml_document written;
        FuzzCheck(bool(written.load_string(first.toUtf8().constData())), "a component writes well-formed XML");
        FuzzCheck(read(written.document_element()) == first, "a component's element reads back as written");
    });
}
