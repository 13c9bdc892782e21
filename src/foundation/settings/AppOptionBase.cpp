#include "foundation/settings/AppOptionBase.h"

#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the folder with every missing parent; the folder itself is made private.
bool ForcePrivateFolder(const QString& folder)
{
    try {
        ForceCreateDirectory(folder);
    } catch (const TVantException&) {
        return false;
    }
    QFile::setPermissions(folder, kPrivateFolder);
    return true;
}

// Moves a file that could not be opened out of the way, so that the defaults written next
// do not destroy it.
void KeepAside(const QString& fileName)
{
    const QString bad = fileName + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::rename(fileName, bad))
        QFile::copy(fileName, bad);
    qWarning().noquote() << "Unreadable option file kept as" << bad;
}

// A save cut short between writing and renaming (the process killed) leaves its
// temporary file "<name>.XXXXXX" beside the file for ever. One untouched for a minute
// belongs to no save still running, in this process or another.
void RemoveStaleSaveFiles(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName()) + "\\.[A-Za-z0-9]{6}"));
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList candidates = info.absoluteDir().entryInfoList(
        {info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& candidate : candidates)
        if (pattern.match(candidate.fileName()).hasMatch() && candidate.lastModified().toUTC() < stale)
            QFile::remove(candidate.absoluteFilePath());
}

} // namespace

bool TAppOptionBase::CheckUpdate()
{
    return false;
}

void TAppOptionBase::Update()
{
}

void TAppOptionBase::CreateDefaultData()
{
    FData = TJson::object();
    ForcePrivateFolder(QFileInfo(GetOptionFileName()).absolutePath());
    try {
        const QByteArray text = GetDefaultOptionText().toUtf8();
        TJson doc = ParseJsonText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
        if (doc.is_object())
            FData = std::move(doc);
    } catch (const TVantException&) {
        // A subclass's default text is ours; an empty document serves if it is broken.
    }
    Save();
}

std::optional<QByteArray> TAppOptionBase::DecodeFileBytes(const QByteArray& Bytes) const
{
    return Bytes;
}

std::optional<QByteArray> TAppOptionBase::EncodeFileBytes(const QByteArray& Text) const
{
    return Text;
}

void TAppOptionBase::Open()
{
    const QString fileName = GetOptionFileName();
    RemoveStaleSaveFiles(fileName);
    if (!QFileInfo::exists(fileName)) {
        CreateDefaultData();
        return;
    }
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray raw = file.readAll();
        file.close();
        if (const std::optional<QByteArray> text = DecodeFileBytes(raw)) {
            try {
                FData = ParseJsonFile(*text);
                return;
            } catch (const TVantException&) {
            }
        }
    }
    KeepAside(fileName);
    CreateDefaultData();
}

bool TAppOptionBase::Save()
{
    const QString fileName = GetOptionFileName();
    const std::optional<QByteArray> bytes = EncodeFileBytes(JsonToFileText(FData));
    if (!bytes || !ForcePrivateFolder(QFileInfo(fileName).absolutePath()))
        return false;
    try {
        TSafeSaveOptions options;
        options.Checkpoint = QFileInfo(fileName).fileName();
        options.OnOpened = [](QSaveFile& file) { file.setPermissions(kPrivateFile); };
        SaveFileSafely(fileName, *bytes, options);
    } catch (const TVantException&) {
        return false;
    }
    // Also tightens a file that an older version left readable by others.
    QFile::setPermissions(fileName, kPrivateFile);
    return true;
}
