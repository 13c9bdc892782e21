#pragma once
// The player's entry points for the program: installing it (components then hand their
// interactions to it) and the routines with which the preview follows links, loads
// pages and starts while interactions may run.

#include <QString>
#include <functional>

class QObject;
class TVantComponent;
class TVantGroup;
class TVantLink;

// Registers the command parsers in the command table and makes components start their
// interactions in the process-wide player. Called once at start-up (and by tests).
void InstallInteractionPlayer();

// What following a link needs of the preview.
class IPreviewLinkHost {
public:
    virtual ~IPreviewLinkHost() = default;
    // Whether the project still has a page with that ID.
    virtual bool PageExists(const QString& APageID) const = 0;
    // Goes back to the page shown before, as the back button does.
    virtual void GoBack() = 0;
    // Shows the page with the link's page-change animation.
    virtual void SkipToPage(const QString& APageID, TVantLink* ALink) = 0;
};

// Follows a link that a component triggered in preview: "command:back" goes back; a
// page that no longer exists is reported ("目标页面不存在，请检查是否已被删除。", titled
// "提示") and every link of the component to it is emptied; any other page is shown.
void FollowPreviewLink(IPreviewLinkHost& AHost, TVantComponent* ASender, TVantLink* ALink);

// Loading a page while the preview runs: at once when no interaction runs; otherwise
// every interaction is terminated and the load runs once they have all stopped. A later
// request replaces a load still waiting.
void LoadPageWhenInteractionsStopped(std::function<void()> ALoad);

// Writes back, on every component of the group (through its groups), the values that
// interactions changed.
void RestoreComsPropsForInteraction(TVantGroup* AGroup);

// The preview's page load, by the rule above: once no interaction runs, the values that
// interactions changed on the page shown (ARootGroup) are written back and the page is
// asked whether it may be left; only then ALoad runs, followed by AAfterProc. Raises
// "Can not use this method in no-preview state." when the page is not in preview.
void LoadPageInPreviewState(TVantGroup* ARootGroup, std::function<void()> ALoad, std::function<void()> AAfterProc = {});

// The message shown when a busy player keeps the preview from starting; a non-empty
// support contact line follows after four line breaks.
QString PreviewBusyMessage(const QString& AContactLine = QString());
// Starting the preview: at once when no interaction runs; otherwise 10 ms later every
// interaction is terminated and the preview starts, unless the player still runs, which
// shows PreviewBusyMessage (titled "提示") instead. Nothing runs later once AContext has
// gone.
void StartPreviewWhenPlayerIdle(std::function<void()> AStart, QObject* AContext,
                                const QString& AContactLine = QString());
