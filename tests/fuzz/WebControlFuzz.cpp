// A control of a web-edition page read by its descriptor and written as a control of our
// page format: bad input ends in the import's own errors, and what is written is XML that
// reads back.
#include "FuzzTarget.h"
#include "foundation/core/XmlValues.h"
#include "services/webimport/ControlDescriptorTable.h"

#include <sstream>

VANTPLEX_FUZZ_TARGET(WebControl)
{
    pugi::xml_document in;
    if (!XmlLoadBounded(in, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto))
        return;
    const pugi::xml_node element = in.document_element();
    ExpectOwnErrors([&] {
        TProjectInfo project;
        project.FPages = {{QStringLiteral("P1"), QStringLiteral("Home")}};
        project.WebSiteURL = QStringLiteral("https://www.example.test");
        project.LoadResource = [](const QString& AURL) { return QStringLiteral("K") + QString::number(AURL.size()); };
        TDescriptorOwner owner(project, QStringLiteral("P1"));
        std::unique_ptr<TControlDescriptor> des =
            GetControlDescriptor(XmlAttrText(element.attribute("controlTypeID")), &owner);
        if (!des)
            return;
        des->FromXML(element);
        pugi::xml_document out;
        des->ToXML(out);
        std::ostringstream text;
        out.save(text, "", pugi::format_raw);
        pugi::xml_document again;
        FuzzCheck(bool(again.load_string(text.str().c_str())), "a converted control is well-formed XML");
        FuzzCheck(XmlAttrText(again.document_element().attribute("controlID")) == QStringLiteral("1"),
                  "the first control of a page gets the id 1");
    });
}
