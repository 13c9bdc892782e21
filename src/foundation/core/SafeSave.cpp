#include "foundation/core/SafeSave.h"

#include "foundation/core/VantException.h"

#include <QSaveFile>

namespace {

TCheckpointHook& CheckpointHook()
{
    static TCheckpointHook hook;
    return hook;
}

void WriteAll(QSaveFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            throw EFileSaveError(file.errorString());
        data += written;
        size -= written;
    }
}

} // namespace

void SetCheckpointHook(TCheckpointHook hook)
{
    CheckpointHook() = std::move(hook);
}

void ReachCheckpoint(const QString& name, const QString& fileName, const QByteArray* content)
{
    if (CheckpointHook())
        CheckpointHook()(TCheckpoint{name, fileName, content});
}

void SaveFileSafely(const QString& fileName, const QByteArray& bytes, const TSafeSaveOptions& options)
{
    const auto point = [&](const char* stage) {
        if (!options.Checkpoint.isEmpty())
            ReachCheckpoint(options.Checkpoint + QLatin1Char('.') + QLatin1String(stage), fileName, &bytes);
    };
    QSaveFile file(fileName);
    // Never fall back to writing the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileSaveError(file.errorString());
    if (options.OnOpened)
        options.OnOpened(file);
    const qint64 half = bytes.size() / 2;
    WriteAll(file, bytes.constData(), half);
    if (!file.flush())
        throw EFileSaveError(file.errorString());
    point("half-written");
    WriteAll(file, bytes.constData() + half, bytes.size() - half);
    if (!file.flush())
        throw EFileSaveError(file.errorString());
    point("before-rename");
    if (options.BeforeRename)
        options.BeforeRename(file);
    if (!file.commit())
        throw EFileSaveError(file.errorString());
    point("after-rename");
}
