/*
 * Keeps two replaceable callbacks, one that starts interactions and one that tells whether any is
 * running, in function-local statics built on first use, so a setter called during another file's
 * static initialisation still finds a constructed object.
 */
#include "components/InteractionServices.h"

namespace {

TInteractionStartProc& StartProc()
{
    static TInteractionStartProc proc;
    return proc;
}

} // namespace

void SetInteractionStartProc(TInteractionStartProc AProc)
{
    StartProc() = std::move(AProc);
}

void StartInteractionInPlayer(TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent* ARootSource)
{
    if (StartProc())
        StartProc()(ASource, ABehaviour, ARootSource);
}

namespace {

std::function<bool()>& RunningQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

void SetInteractionRunningQuery(std::function<bool()> AQuery)
{
    RunningQuery() = std::move(AQuery);
}

bool IsInteractionRunning()
{
    return RunningQuery() && RunningQuery()();
}
