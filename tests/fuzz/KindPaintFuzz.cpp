// A "control" element of any registered kind loaded into a page as the page editor loads
// it, in the sketch and the wireframe look: painted in the editor and in the preview at
// zoom 1 and 4, then written back; what it writes is well-formed and loads again.
// Seeds: every kind's element of the test fixtures (tools/make_kind_seeds.py).
#include "../components/kinds/KindPaint.h"
#include "FuzzComponents.h"
#include "FuzzTarget.h"
#include "foundation/core/XmlValues.h"

namespace {

// The look the catalogue is read in now; the other targets expect the sketch look.
TVantComponentSkinType& CatalogueLook()
{
    static TVantComponentSkinType look = McSketch;
    return look;
}

void UseCatalogueLook(TVantComponentSkinType ALook)
{
    if (CatalogueLook() == ALook)
        return;
    FuzzCheck(ReloadCatalogueForLook(ALook), "the catalogue reads in either look");
    CatalogueLook() = ALook;
}

// The components AControls loads into APage, painted and written back into AWritten.
void LoadPaintAndWrite(const pugi::xml_node& AControls, pugi::xml_node AWritten)
{
    TFuzzPage page;
    QList<TVantComponent*> loaded;
    page.Root->CreateComItemsByXMLNode(AControls, &loaded, {0, 0}, zmForceEqual, false);
    for (TVantComponent* com : loaded)
        vantplex::test::PaintKindInBothStates(com, {1, 4});
    page.Write(AWritten);
}

} // namespace

VANTPLEX_FUZZ_TARGET(KindPaint)
{
    PrepareComponents();
    pugi::xml_document doc;
    if (!XmlLoadBounded(doc, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto))
        return;
    const pugi::xml_node element = doc.document_element();
    if (QLatin1String(element.name()) != QLatin1String("control") ||
        !FuzzFactory().IsRegistered(XmlAttrText(element.attribute("controlTypeID"))))
        return;
    pugi::xml_document page;
    pugi::xml_node controls = page.append_child("controls");
    controls.append_copy(element);
    for (const TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseCatalogueLook(look);
        pugi::xml_document written;
        bool wrote = false;
        ExpectOwnErrors([&] {
            LoadPaintAndWrite(controls, written.append_child("controls"));
            wrote = true;
        });
        if (!wrote)
            continue;
        // What was written loads again (and paints) without an error of any kind.
        const QString text = XmlNodeText(written.child("controls"));
        pugi::xml_document again;
        FuzzCheck(bool(again.load_string(text.toUtf8().constData())), "a painted component writes well-formed XML");
        pugi::xml_document rewritten;
        bool reread = false;
        ExpectOwnErrors([&] {
            LoadPaintAndWrite(again.child("controls"), rewritten.append_child("controls"));
            reread = true;
        });
        FuzzCheck(reread, "what a component writes loads again");
    }
    UseCatalogueLook(McSketch);
}
