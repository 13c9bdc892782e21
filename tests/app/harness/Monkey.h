#pragma once
// Random input to the real program: seeded keys, clicks, drags, double clicks and wheel
// turns over its window, sent with xdotool as a user's desktop would send them. The inputs
// come from one table (MonkeyInputs.cpp) and land in the areas of another: any work that
// adds keys, menus, panels or dialogs adds its rows there.
//
// The run fails when the program ends, or when an exception reaches its event guard (the
// guard survives it, the test does not); the failure names the seed and the last inputs,
// so that one seed replays the run.

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "XvfbSession.h"

namespace vantplex::test {

// What an input does.
enum class TMonkeyAction {
    Key,         // the keys of the row, pressed and let go ("ctrl+z")
    Click,       // left button at a point of an area
    DoubleClick, // left button twice
    RightClick,  // right button
    ShiftClick,  // left button with Shift held
    CtrlClick,   // left button with Ctrl held
    Drag,        // left button pressed at one point, moved, let go at another
    Wheel,       // one wheel step up or down
    CtrlWheel,   // a wheel step with Ctrl held (zoom)
    ShiftWheel,  // a wheel step with Shift held (sideways)
    SpacePan,    // the space bar held while the pointer moves
    ClickKeys,   // left button at the row's point (pixels of the window), then the row's keys
    ClickThen,   // left button at a point of an area, then again the row's X and Y pixels from it
    RightKeys,   // right button at a point of an area, then the row's keys
};

// One row of the input table.
struct TMonkeyInput {
    const char* Name;     // what the failure message calls it
    TMonkeyAction Action; //
    const char* Keys;     // Key, ClickKeys, RightKeys: xdotool's key names ("ctrl+shift+a"), blank-separated
    int Weight;           // how often it comes, against the other rows' weights
    int X = 0;            // ClickKeys: where the click lands; ClickThen: the second click's offset
    int Y = 0;
};

// Where pointer inputs land: a rectangle of the window, in shares of its width and height.
struct TMonkeyArea {
    const char* Name;
    double Left;
    double Top;
    double Right;
    double Bottom;
    int Weight;
};

// A rectangle of the window, in pixels from its top-left corner, where pointer inputs never
// land (what opens a command that ends the program).
struct TMonkeyKeepOut {
    const char* Name;
    int Left;
    int Top;
    int Width;
    int Height;
};

// The tables.
const std::vector<TMonkeyInput>& MonkeyInputs();
const std::vector<TMonkeyArea>& MonkeyAreas();
const std::vector<TMonkeyKeepOut>& MonkeyKeepOuts();

// The seeds CI runs, the events per seed, and what the environment asks for instead:
// VANTPLEX_MONKEY_SEEDS ("7", "1,5,9" or "100-149") and VANTPLEX_MONKEY_EVENTS.
const std::vector<quint32>& MonkeyCiSeeds();
int MonkeyEventsPerSeed();
std::vector<quint32> MonkeySeedsFromEnvironment();

// One input as it was sent.
struct TMonkeyEvent {
    int Number = 0;        // 1 for the first of the run
    QString Text;          // "click (812, 400) in work area"
    QStringList Arguments; // xdotool's command chain for it
};

// Makes the inputs of one seed: the same seed gives the same inputs for a window of the
// same size.
class TMonkey {
public:
    TMonkey(quint32 ASeed, const QSize& AWindowSize, quint64 AWindow);
    TMonkeyEvent Next();

private:
    QPoint PointIn(const TMonkeyArea& AArea);
    const TMonkeyArea& PickArea();
    quint32 Random(quint32 ABound);

    quint64 FState;
    QSize FSize;
    QString FWindow;
    int FCount = 0;
    int FInputWeights = 0;
    int FAreaWeights = 0;
};

// Runs AEvents inputs of seed ASeed against the program's window AWindow; an empty text when
// the program took them all and is still running without a caught exception, otherwise the
// failure with the seed, the last inputs and the end of the program's output.
QString RunMonkey(const TXvfbSession& ASession, TAppProcess& AApp, TXWindow AWindow, quint32 ASeed, int AEvents);

} // namespace vantplex::test
