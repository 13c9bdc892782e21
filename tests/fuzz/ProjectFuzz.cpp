// A project file opened from its bytes, every page and master loaded, the whole archive
// written again from nothing and reopened: what was read and written opens again.
#include "FuzzTarget.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantMasterPage.h"

VANTPLEX_FUZZ_TARGET(Project)
{
    static const bool ready = [] {
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        return true;
    }();
    (void)ready;
    QByteArray written;
    ExpectOwnErrors([&] {
        QByteArray stream = bytes;
        TVantDocument document;
        document.Open(stream, nullptr, omReadWrite);
        for (TVantPage* page : document.MainModule()->GetAllChildPages(false))
            page->GetPageDocument();
        for (TVantMasterPage* master : document.MasterModule()->ToMasterArray())
            master->GetMasterDocument();
        document.Write(written, true, false);
    });
    if (written.isEmpty())
        return;
    bool reopened = false;
    ExpectOwnErrors([&] {
        TVantDocument document;
        document.Open(written, nullptr, omRead);
        reopened = true;
    });
    FuzzCheck(reopened, "a written project opens again");
}
