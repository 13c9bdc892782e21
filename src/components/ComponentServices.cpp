#include "components/ComponentServices.h"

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
    GProject = AProject;
}
