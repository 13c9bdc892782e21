#include "project/VantKinds.h"

#include "components/VantGroup.h"
#include "project/VantFactory.h"

void RegisterVantKinds(TVantFactory& AFactory)
{
    // Groups and containers.
    AFactory.RegisterClass<TVantGroup>(QStringLiteral("__group__"));
}
