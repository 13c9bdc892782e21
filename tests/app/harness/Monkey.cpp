/*
 * Sends pseudo-random mouse and keyboard input to a running program and returns a text describing
 * the first failure, or an empty string when the run passes. RunMonkey measures the window, lets a
 * TMonkey produce the events, sends them in batches through xdotool, and after each batch checks
 * that the program still runs and has logged no guarded exception. TMonkey picks inputs and places
 * from weighted tables with one generator whose state advances at each draw. The order and number
 * of draws therefore decide what a seed means: an added, dropped or swapped draw changes the
 * events that follow it.
 */
#include "Monkey.h"

#include <QRect>
#include <QRegularExpression>
#include <cstring>
#include <deque>

#include "app/VantApplication.h"

namespace vantplex::test {

namespace {

    constexpr int kDefaultEvents = 300;
    // Inputs sent in one xdotool call; the program is checked after each batch.
    constexpr int kBatch = 10;
    // Inputs the failure message lists.
    constexpr size_t kRecent = 20;
    // Characters of the program's output the failure message shows.
    constexpr qsizetype kOutputTail = 4000;

    // "7", "1,5,9", "100-149", or a mix: "1,5,100-102".
    std::vector<quint32> ParseSeeds(const QString& AText)
    {
        // "1,5,100-102" gives 1, 5, 100, 101, 102. A part that is no number, has more than one
        // dash or runs backwards, such as "9-7", is dropped without a message and the others still
        // count.
        std::vector<quint32> seeds;
        for (const QString& part : AText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList range = part.trimmed().split(QLatin1Char('-'));
            bool okFirst = false, okLast = false;
            const quint32 first = range.value(0).toUInt(&okFirst);
            const quint32 last = range.size() == 2 ? range.value(1).toUInt(&okLast) : first;
            if (!okFirst || (range.size() == 2 && !okLast) || range.size() > 2 || last < first)
                continue;
            // The counter is wider than the seeds: with a last seed of 4294967295 a 32-bit counter
            // would wrap to 0 and the loop would not end.
            for (quint64 seed = first; seed <= last; ++seed)
                seeds.push_back(quint32(seed));
        }
        return seeds;
    }

    QSize WindowSize(const TXvfbSession& ASession, TXWindow AWindow)
    {
        // Takes the size from xdotool's text, where "Geometry: 1280x800" becomes 1280 by 800.
        // Without a match the result is an invalid size, which RunMonkey reports as a failure
        // before sending anything.
        const QString text =
            ASession.Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(AWindow)});
        static const QRegularExpression pattern(QStringLiteral(R"(Geometry:\s*(\d+)x(\d+))"));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            return QSize();
        return QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }

    QString Describe(quint32 ASeed, int AEvents, int ASent, const QString& AWhat,
                     const std::deque<TMonkeyEvent>& ARecent, const QByteArray& AOutput)
    {
        // Each arg call fills the lowest number left, in all its places. Hence the calls go seed,
        // events, what, sent, although the text shows the last two after repeating the first two.
        QString text = QStringLiteral("seed %1 (run it again with VANTPLEX_MONKEY_SEEDS=%1 VANTPLEX_MONKEY_EVENTS=%2): "
                                      "%3 after input %4 of %2.\nThe last inputs:\n")
                           .arg(ASeed)
                           .arg(AEvents)
                           .arg(AWhat)
                           .arg(ASent);
        for (const TMonkeyEvent& event : ARecent)
            text += QStringLiteral("  %1: %2\n").arg(event.Number).arg(event.Text);
        text += QStringLiteral("The program's output ends with:\n") + QString::fromUtf8(AOutput.right(kOutputTail));
        return text;
    }

} // namespace

int MonkeyEventsPerSeed()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("VANTPLEX_MONKEY_EVENTS", &ok);
    // An unset or unreadable variable, zero and a negative number all fall back to the default.
    return ok && events > 0 ? events : kDefaultEvents;
}

std::vector<quint32> MonkeySeedsFromEnvironment()
{
    // An unset variable gives an empty list; what to run then is left to the caller.
    return ParseSeeds(qEnvironmentVariable("VANTPLEX_MONKEY_SEEDS"));
}

// ---------------------------------------------------------------------------------------

TMonkey::TMonkey(quint32 ASeed, const QSize& AWindowSize, quint64 AWindow)
    : FState(0x9E3779B97F4A7C15ull ^ ASeed), FSize(AWindowSize), FWindow(QString::number(AWindow))
{
    // The sums are the bounds of the weighted draws in Next and PickArea, so they must cover the
    // same rows those functions walk through.
    for (const TMonkeyInput& input : MonkeyInputs())
        FInputWeights += input.Weight;
    for (const TMonkeyArea& area : MonkeyAreas())
        FAreaWeights += area.Weight;
}

// Returns a number from 0 to ABound - 1. A bound of 0 gives 0, but the state still advances, so
// such a call also counts as a draw.
quint32 TMonkey::Random(quint32 ABound)
{
    // splitmix64: the same numbers on every platform and library.
    FState += 0x9E3779B97F4A7C15ull;
    quint64 z = FState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return ABound ? quint32(z % ABound) : 0;
}

const TMonkeyArea& TMonkey::PickArea()
{
    // Walks the table, taking off each weight passed. With weights 5, 3 and 2 the draw is 0 to 9;
    // a 6 is not below 5, becomes 1, and 1 is below 3, so the second area is taken.
    int pick = int(Random(quint32(FAreaWeights)));
    for (const TMonkeyArea& area : MonkeyAreas()) {
        if (pick < area.Weight)
            return area;
        pick -= area.Weight;
    }
    // Not reached while the weights add up to FAreaWeights; it needs a table with at least one
    // row.
    return MonkeyAreas().back();
}

QPoint TMonkey::PointIn(const TMonkeyArea& AArea)
{
    // The area's edges are fractions of the window, so one table serves any size. For 0.25 to 0.5
    // of a width of 1000, left is 250 and right 499, and the draw below gives 250 to 498. The max
    // keeps the bound of the draw at 1 or more in a tiny area.
    const int left = int(AArea.Left * FSize.width());
    const int top = int(AArea.Top * FSize.height());
    const int right = std::max(left + 1, int(AArea.Right * FSize.width()) - 1);
    const int bottom = std::max(top + 1, int(AArea.Bottom * FSize.height()) - 1);
    // True means the point is forbidden. The rectangles are in pixels of the window, unlike the
    // areas, and do not scale with it.
    const auto kept = [](const QPoint& APoint) {
        for (const TMonkeyKeepOut& out : MonkeyKeepOuts())
            if (QRect(out.Left, out.Top, out.Width, out.Height).contains(APoint))
                return true;
        return false;
    };
    // Drawn again while it lands where no pointer goes; an area that lies wholly there gives
    // the point below the kept rectangles.
    QPoint point;
    // The limit keeps an area that is wholly covered from looping forever. Rejected points use up
    // draws as well, so a seed repeats its events only at the same window size.
    for (int tries = 0; tries < 64; ++tries) {
        // One draw after the other: the order of a call's arguments is the compiler's, and a
        // seed gives the same points in every build.
        const int x = left + int(Random(quint32(right - left)));
        const int y = top + int(Random(quint32(bottom - top)));
        point = QPoint(x, y);
        if (!kept(point))
            return point;
    }
    // A rectangle with top 0 and height 30 covers rows 0 to 29, so top plus height is the first
    // row below it. The lowest such row clears all rectangles, and the min keeps it inside the
    // window.
    int below = 0;
    for (const TMonkeyKeepOut& out : MonkeyKeepOuts())
        below = std::max(below, out.Top + out.Height);
    return QPoint(point.x(), std::min(below, FSize.height() - 1));
}

TMonkeyEvent TMonkey::Next()
{
    TMonkeyEvent event;
    // Numbers start at 1, matching the count of inputs sent that the failure text gives.
    event.Number = ++FCount;
    int pick = int(Random(quint32(FInputWeights)));
    // Preset to the last row so that the pointer is valid even if the walk ends without a hit.
    const TMonkeyInput* input = &MonkeyInputs().back();
    for (const TMonkeyInput& row : MonkeyInputs()) {
        if (pick < row.Weight) {
            input = &row;
            break;
        }
        pick -= row.Weight;
    }
    const QString name = QString::fromLatin1(input->Name);
    // Keys and clicks at a fixed point return before an area is drawn, so they cost a single draw.
    if (input->Action == TMonkeyAction::Key) {
        event.Text = QStringLiteral("key ") + name;
        event.Arguments = {QStringLiteral("key"), QString::fromLatin1(input->Keys)};
        return event;
    }
    if (input->Action == TMonkeyAction::ClickKeys) {
        event.Text = name + QStringLiteral(" (%1, %2)").arg(input->X).arg(input->Y);
        event.Arguments = QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), FWindow,
                                      QString::number(input->X),   QString::number(input->Y),  QStringLiteral("click"),
                                      QStringLiteral("1"),         QStringLiteral("key")} +
            QString::fromLatin1(input->Keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return event;
    }

    // From here on the input needs a place: first the area is drawn, then the point in it.
    const TMonkeyArea& area = PickArea();
    const QPoint at = PointIn(area);
    const auto moveTo = [this](const QPoint& APoint) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), FWindow,
                           QString::number(APoint.x()), QString::number(APoint.y())};
    };
    // Press and release stand in the same event, so a modifier does not stay down and change the
    // meaning of later inputs.
    const auto withKey = [](const QString& AKey, const QStringList& AInner) {
        return QStringList{QStringLiteral("keydown"), AKey} + AInner + QStringList{QStringLiteral("keyup"), AKey};
    };
    const QString where = QStringLiteral(" (%1, %2) in %3").arg(at.x()).arg(at.y()).arg(QLatin1String(area.Name));
    event.Text = name + where;
    event.Arguments = moveTo(at);
    switch (input->Action) {
    // Both have returned above; they are listed so that the switch names them.
    case TMonkeyAction::Key:
    case TMonkeyAction::ClickKeys:
        break;
    case TMonkeyAction::Click:
        event.Arguments << QStringLiteral("click") << QStringLiteral("1");
        break;
    case TMonkeyAction::DoubleClick:
        // Two clicks 20 milliseconds apart, close enough to be taken as one double click.
        event.Arguments << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                        << QStringLiteral("--delay") << QStringLiteral("20") << QStringLiteral("1");
        break;
    case TMonkeyAction::RightClick:
        event.Arguments << QStringLiteral("click") << QStringLiteral("3");
        break;
    case TMonkeyAction::ShiftClick:
        event.Arguments << withKey(QStringLiteral("shift"), {QStringLiteral("click"), QStringLiteral("1")});
        break;
    case TMonkeyAction::CtrlClick:
        event.Arguments << withKey(QStringLiteral("ctrl"), {QStringLiteral("click"), QStringLiteral("1")});
        break;
    case TMonkeyAction::RightKeys:
        event.Arguments << QStringLiteral("click") << QStringLiteral("3") << QStringLiteral("key")
                        << QString::fromLatin1(input->Keys).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        event.Text += QStringLiteral(" then ") + QString::fromLatin1(input->Keys);
        break;
    case TMonkeyAction::ClickThen: {
        event.Arguments << QStringLiteral("click") << QStringLiteral("1");
        // The second click is offset from the first: from (100, 50) with an offset of (20, 30) it
        // lands on (120, 80).
        const QPoint then = at + QPoint(input->X, input->Y);
        // Outside the window counts as forbidden too, since a click there would reach something
        // else. The event then consists of the first click alone.
        bool kept = !QRect(QPoint(0, 0), FSize).contains(then);
        for (const TMonkeyKeepOut& out : MonkeyKeepOuts())
            kept = kept || QRect(out.Left, out.Top, out.Width, out.Height).contains(then);
        if (!kept) {
            event.Text += QStringLiteral(" then (%1, %2)").arg(then.x()).arg(then.y());
            event.Arguments << moveTo(then) << QStringLiteral("click") << QStringLiteral("1");
        }
        break;
    }
    case TMonkeyAction::Drag: {
        const QPoint to = PointIn(area);
        // The way passes its middle, unless that lies where no pointer goes.
        const QPoint middle = (at + to) / 2;
        // Both ends are allowed points, yet their middle need not be: (10, 10) and (90, 10) meet
        // at (50, 10), which a rectangle between them may cover.
        bool middleKept = false;
        for (const TMonkeyKeepOut& out : MonkeyKeepOuts())
            middleKept = middleKept || QRect(out.Left, out.Top, out.Width, out.Height).contains(middle);
        event.Text = name + where + QStringLiteral(" to (%1, %2)").arg(to.x()).arg(to.y());
        event.Arguments << QStringLiteral("mousedown") << QStringLiteral("1");
        if (!middleKept)
            event.Arguments << moveTo(middle);
        event.Arguments << moveTo(to) << QStringLiteral("mouseup") << QStringLiteral("1");
        break;
    }
    case TMonkeyAction::Wheel:
    case TMonkeyAction::CtrlWheel:
    case TMonkeyAction::ShiftWheel: {
        // One more draw decides the direction. X has no wheel events of its own here: button 4 is
        // a step up and button 5 a step down.
        const bool up = Random(2) == 0;
        event.Text += up ? QStringLiteral(" up") : QStringLiteral(" down");
        const QStringList click{QStringLiteral("click"), up ? QStringLiteral("4") : QStringLiteral("5")};
        if (input->Action == TMonkeyAction::Wheel)
            event.Arguments << click;
        else
            event.Arguments << withKey(
                input->Action == TMonkeyAction::CtrlWheel ? QStringLiteral("ctrl") : QStringLiteral("shift"), click);
        break;
    }
    case TMonkeyAction::SpacePan: {
        // The pointer moves with the space key held and no mouse button pressed.
        const QPoint to = PointIn(area);
        event.Text = name + where + QStringLiteral(" to (%1, %2)").arg(to.x()).arg(to.y());
        event.Arguments << withKey(QStringLiteral("space"), moveTo(to));
        break;
    }
    }
    return event;
}

// ---------------------------------------------------------------------------------------

QString RunMonkey(const TXvfbSession& ASession, TAppProcess& AApp, TXWindow AWindow, quint32 ASeed, int AEvents)
{
    const QSize size = WindowSize(ASession, AWindow);
    if (size.isEmpty())
        return QStringLiteral("seed %1: the window's size is unknown").arg(ASeed);
    // The keys go to the window that has the focus: the program's, at the start.
    WaitUntil([&] {
        // Activation is requested again at each try, until the window manager names this window as
        // the active one.
        ASession.Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(AWindow)});
        return ASession.ActiveWindow() == AWindow;
    });

    TMonkey monkey(ASeed, size, AWindow);
    std::deque<TMonkeyEvent> recent;
    const QByteArray guardEntry = QByteArray(TVantApplication::LogModule);
    // Output from before the first input is left out of the search, so an entry logged during the
    // start is not blamed on the monkey.
    const qsizetype outputFrom = AApp.Output().size();
    int sent = 0;
    while (sent < AEvents) {
        QStringList arguments;
        // The counter rises per input, so the last batch may be shorter: 25 events go out as 10,
        // 10 and 5.
        for (int i = 0; i < kBatch && sent < AEvents; ++i, ++sent) {
            TMonkeyEvent event = monkey.Next();
            arguments << event.Arguments;
            recent.push_back(std::move(event));
            // Twenty entries hold the last two full batches. As the checks come after a whole
            // batch, the input at fault may be any of its ten, not just the last.
            if (recent.size() > kRecent)
                recent.pop_front();
        }
        ASession.Run(QStringLiteral("xdotool"), arguments);
        // Everything sent is taken in before the program is looked at.
        AApp.WaitUntilIdle();
        if (!AApp.IsRunning()) {
            // The end is waited for before the exit code, the crash state and the remaining output
            // are asked for.
            AApp.WaitForExit();
            // After a crash the exit code is the signal that ended the program (a signal
            // that leaves no core file, such as SIGPIPE or SIGKILL, is told by its number).
            const QString how = AApp.Crashed() ? QStringLiteral("the program crashed (signal %1, %2)")
                                                     .arg(AApp.ExitCode())
                                                     .arg(QString::fromLocal8Bit(strsignal(AApp.ExitCode())))
                                               : QStringLiteral("the program ended with code %1").arg(AApp.ExitCode());
            QString text = Describe(ASeed, AEvents, sent, how, recent, AApp.Output());
            // The stack comes after the output tail, outside its length limit.
            if (AApp.Crashed())
                text += QStringLiteral("\nWhere it crashed:\n") + AApp.CrashStack();
            return text;
        }
        // A guarded exception leaves the program running, so the check above would miss it; its
        // log entry is what counts as the failure.
        if (AApp.Output().indexOf(guardEntry, outputFrom) >= 0)
            return Describe(ASeed, AEvents, sent, QStringLiteral("an exception reached the program's event guard"),
                            recent, AApp.Output().mid(outputFrom));
    }
    return QString();
}

} // namespace vantplex::test
