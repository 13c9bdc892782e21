// A page's XML read as the page document reads it and loaded into a root group, written
// back, and the written page loaded again: the same number of components.
#include "FuzzComponents.h"
#include "FuzzTarget.h"
#include "project/VantPageDocument.h"

VANTPLEX_FUZZ_TARGET(Page)
{
    PrepareComponents();
    pugi::xml_document written;
    int count = -1;
    ExpectOwnErrors([&] {
        TVantPageDocument document(nullptr);
        document.Load(bytes);
        TFuzzPage page;
        page.Root->CreateComItemsByXMLNode(document.GetControlsData(), nullptr, {0, 0}, zmForceEqual, false);
        page.Write(written.append_child("controls"));
        count = page.Root->GetComCount();
    });
    if (count < 0)
        return;
    bool reread = false;
    ExpectOwnErrors([&] {
        TFuzzPage page;
        page.Root->CreateComItemsByXMLNode(written.child("controls"), nullptr, {0, 0}, zmForceEqual, false);
        FuzzCheck(page.Root->GetComCount() == count, "a written page loads the same components");
        reread = true;
    });
    FuzzCheck(reread, "a written page loads again");
}
