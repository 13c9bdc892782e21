/*
 * Takes the platform text from the enumerator's own name, so renaming an enumerator changes it.
 */
#include "services/webimport/ProjectInfo.h"

QString GetPlatform(TVantPlatform APlatform)
{
    return EnumValueName(APlatform);
}
