// The document of the block the running instances share, as another instance may have
// left it: every service reads it and takes over what it says.
#include "FuzzTarget.h"
#include "foundation/instances/MultiInstanceManager.h"

VANTPLEX_FUZZ_TARGET(Instance)
{
    TMultiInstanceManager* manager = GetMultiInstanceManager();
    ExpectOwnErrors([&] {
        if (WriteFileMappingConteng(bytes))
            manager->CheckService();
    });
}
