#pragma once
// What components rely on of the interaction player, which sits above them: starting the
// behaviour of an event for a source component. The player installs its start routine at
// start-up; until then (and in tests that install none) nothing starts.

#include <functional>

class TVantComponent;
class TInteractiveBehaviour;

// ASource: the component whose event fired; ARootSource: the component that started the
// chain (nullptr when the source itself did).
using TInteractionStartProc =
    std::function<void(TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent* ARootSource)>;

// Replaces the start routine; an empty one removes it.
void SetInteractionStartProc(TInteractionStartProc AProc);
// Hands the behaviour to the interaction player; nothing when no player is installed.
void StartInteractionInPlayer(TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent* ARootSource);

// Whether the interaction player is running an interaction; false until the player
// installs its query.
void SetInteractionRunningQuery(std::function<bool()> AQuery);
bool IsInteractionRunning();
