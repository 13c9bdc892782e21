#include "project/VantKinds.h"

#include "components/VantGroup.h"
#include "components/kinds/VantButton.h"
#include "components/kinds/VantCoverFlow.h"
#include "components/kinds/VantIcon.h"
#include "components/kinds/VantImage.h"
#include "components/kinds/VantLabel.h"
#include "components/kinds/VantTextInput.h"
#include "project/VantFactory.h"

void RegisterVantKinds(TVantFactory& AFactory)
{
    // Groups and containers.
    AFactory.RegisterClass<TVantGroup>(QStringLiteral("__group__"));
    // Buttons, inputs and texts.
    AFactory.RegisterClass<TVantButton>(QStringLiteral("Button"));
    AFactory.RegisterClass<TVantTextInput>(QStringLiteral("TextInput"));
    AFactory.RegisterClass<TVantLabel>(QStringLiteral("Label"));
    AFactory.RegisterClass<TVantALink>(QStringLiteral("Link"));
    // Pictures and icons.
    AFactory.RegisterClass<TVantImage>(QStringLiteral("Image"));
    AFactory.RegisterClass<TVantCoverFlow>(QStringLiteral("CoverFlow"));
    AFactory.RegisterClass<TVantIcon>(QStringLiteral("Icon"));
}
