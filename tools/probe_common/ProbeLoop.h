#pragma once
// What the probe programs the tests start have in common: one command per line read from
// standard input, replies as lines starting with "= ", things that happen on their own as
// lines starting with "! ", each written and flushed at once.

#include <QApplication>
#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace probeio {

inline void Emit(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

inline void Reply(const QString& text)
{
    Emit(QStringLiteral("= ") + text);
}

inline void Event(const QString& text)
{
    Emit(QStringLiteral("! ") + text);
}

// Hands every non-empty input line, from the event loop the caller runs, to run as its first
// word (the command) and the rest (its argument). "quit" replies "bye" and ends the loop; a
// command that run does not know (it returns false) replies "unknown <command>". The loop
// also ends when the input closes. Reading stops when the returned object goes.
inline std::unique_ptr<QObject>
InstallCommandReader(const std::function<bool(const QString& command, const QString& arg)>& run)
{
    auto reader = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QSocketNotifier* input = reader.get();
    auto pending = std::make_shared<QByteArray>();
    const auto serve = [run](const QString& line) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString command = space < 0 ? line : line.left(space);
        const QString arg = space < 0 ? QString() : line.mid(space + 1);
        if (command == QLatin1String("quit")) {
            Reply(QStringLiteral("bye"));
            QCoreApplication::quit();
        } else if (!run(command, arg)) {
            Reply(QStringLiteral("unknown ") + command);
        }
    };
    QObject::connect(input, &QSocketNotifier::activated, input, [input, pending, serve] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending->append(buffer, n);
        qsizetype end;
        while ((end = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending->left(end)).trimmed();
            pending->remove(0, end + 1);
            if (!line.isEmpty())
                serve(line);
        }
    });
    return reader;
}

// Runs the event loop with the command reader above.
inline int RunCommandLoop(QApplication& app, const std::function<bool(const QString& command, const QString& arg)>& run)
{
    const std::unique_ptr<QObject> reader = InstallCommandReader(run);
    return app.exec();
}

} // namespace probeio
