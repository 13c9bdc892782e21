// A project file opened from its bytes, every page and master loaded, the whole archive
// written again from nothing and reopened: a write either fails with the program's error,
// leaving its target as it was, or what it wrote opens again.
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
    bool writeFailed = false;
    ExpectOwnErrors([&] {
        QByteArray stream = bytes;
        TVantDocument document;
        document.Open(stream, nullptr, omReadWrite);
        for (TVantPage* page : document.MainModule()->GetAllChildPages(false))
            page->GetPageDocument();
        for (TVantMasterPage* master : document.MasterModule()->ToMasterArray())
            master->GetMasterDocument();
        writeFailed = true;
        document.Write(written, true, false);
        writeFailed = false;
    });
    if (writeFailed) {
        FuzzCheck(written.isEmpty(), "a failed write leaves its target as it was");
        return;
    }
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
