// The interaction and link elements of a component's "controlProperties" read into the
// interaction data, written back and read again; the links also as the text form.
#include "FuzzTarget.h"
#include "foundation/core/XmlValues.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

VANTPLEX_FUZZ_TARGET(Interaction)
{
    pugi::xml_document doc;
    if (!XmlLoadBounded(doc, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto))
        return;
    const pugi::xml_node props = doc.document_element();
    // One fixed ID serves every read and write, so the two outputs can differ only through the
    // data.
    const QString comID = QStringLiteral("F0000000-0000-4000-8000-000000000001");
    ExpectOwnErrors([&] {
        TInteractiveEntries entries;
        entries.ReadFromXml(props, comID);
        pugi::xml_document out;
        entries.WriteToXml(out.append_child("controlProperties"), comID);
        TInteractiveEntries again;
        again.ReadFromXml(out.child("controlProperties"), comID);
        pugi::xml_document out2;
        again.WriteToXml(out2.append_child("controlProperties"), comID);
        // The comparison is between the first and second output, not with the input, so reading
        // may drop or normalise what it does not keep.
        FuzzCheck(XmlNodeText(out) == XmlNodeText(out2), "interactions read back as written");
    });
    // Each part has its own error guard, so an error in the interactions does not keep the links
    // from being tried.
    ExpectOwnErrors([&] {
        TVantLinks links;
        links.ReadFromXml(props);
        TVantLinks again;
        again.ImportFromXMLStr(links.ToXmlStr());
        FuzzCheck(again.ToXmlStr() == links.ToXmlStr(), "links read back as written");
    });
    ExpectOwnErrors([&] {
        TVantLinks links;
        // Here the raw input goes straight to the text reader, and only its errors matter.
        links.ImportFromXMLStr(QString::fromUtf8(bytes));
    });
}
