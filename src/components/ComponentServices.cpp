/*
 * Holds the program-wide component factory and current project pointers, both null until set;
 * switching projects clears the shared decoded pictures first, while setting the same project
 * again keeps them.
 */
#include "components/ComponentServices.h"

#include "foundation/drawing/DecodedPictures.h"

namespace {
IVantFactory* GFactory = nullptr;
IVantProjectModel* GProject = nullptr;
}

IVantFactory* ComFactory()
{
    return GFactory;
}

void SetComFactory(IVantFactory* AFactory)
{
    GFactory = AFactory;
}

IVantProjectModel* CurrentProjectModel()
{
    return GProject;
}

void SetCurrentProjectModel(IVantProjectModel* AProject)
{
    // The pictures decoded for a project go with it.
    if (AProject != GProject)
        TDecodedPictures::Shared().Clear();
    GProject = AProject;
}
