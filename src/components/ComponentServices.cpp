#include "components/ComponentServices.h"

#include "project/VantFactory.h"

namespace {
IVantFactory* GFactory = nullptr;
IVantProjectModel* GProject = nullptr;
}

IVantFactory* ComFactory()
{
    return GFactory ? GFactory : GetVantFactory();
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
