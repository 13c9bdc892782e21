#pragma once
// A photo-heavy project for measuring writes, shared by the project probe and the write
// benchmark: camera photos (6,000 x 4,000 JPEGs of grainy gradients, about 6 MB each, each
// file of its own) made in the program's temporary folder and shown by image components on
// the project's first page; the floor of a write (the same bytes written to a new file and
// synced), with room made for them in the page cache.

#include "foundation/core/SysUtils.h"
#include "foundation/platform/AppUtils.h"
#include "project/ProjectXml.h"
#include "project/VantPageDocument.h"
#include "project/manager/ProjectManager.h"

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <pugixml.hpp>
#include <unistd.h>

namespace photoproject {

// A camera photo as a JPEG: 6,000 x 4,000 soft gradients with grain, as a camera writes it
// (about 6 MB).
inline QByteArray CameraPhotoBytes()
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(1007);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(random.bounded(16));
            line[x] = qRgb((x / 19 + grain) & 0xFF, (y / 13 + grain) & 0xFF, ((x + y) / 40 + grain) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!photo.save(&buffer, "JPEG", 90))
        return QByteArray();
    return bytes;
}

// ACount camera photos of their own in the temporary folder: the photo with a comment that
// numbers it after its start (each file another picture file, read as the same picture);
// their paths, none when they could not be written.
inline QStringList MakeCameraPhotos(int ACount)
{
    const QByteArray photo = CameraPhotoBytes();
    if (!photo.startsWith("\xFF\xD8"))
        return {};
    QStringList paths;
    for (int n = 0; n < ACount; ++n) {
        const QByteArray text = QStringLiteral("photo %1").arg(n).toLatin1();
        QByteArray comment("\xFF\xFE", 2);
        comment.append(char((text.size() + 2) >> 8)).append(char((text.size() + 2) & 0xFF)).append(text);
        const QString path = ValidPathEndian(GetTempPath()) +
            QStringLiteral("photo-project/photo-%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        ForceFileDirectory(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(photo.left(2) + comment + photo.mid(2)) != photo.size() + comment.size())
            return {};
        paths << path;
    }
    return paths;
}

// Puts image components showing ACount new camera photos on the project's first page,
// which is then modified. False when a photo could not be written.
inline bool AddPhotos(TProjectManager& AManager, int ACount)
{
    TVantPage* page = AManager.Finder.GetFirstPage();
    TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
    if (!document)
        return false;
    pugi::xml_node controls = document->GetControlsData();
    const QStringList photos = MakeCameraPhotos(ACount);
    if (photos.size() != ACount)
        return false;
    for (int n = 0; n < ACount; ++n) {
        const QString& path = photos[n];
        pugi::xml_node control = controls.append_child("control");
        const auto set = [&control](const char* AName, const QString& AValue) {
            control.append_attribute(AName).set_value(AValue.toUtf8().constData());
        };
        set("controlID", QStringLiteral("PHOTO%1").arg(n));
        set("controlTypeID", QStringLiteral("Image"));
        set("isShow", QStringLiteral("True"));
        set("x", QString::number(20 + 310 * (n % 4)));
        set("y", QString::number(20 + 210 * (n / 4)));
        set("w", QStringLiteral("300"));
        set("h", QStringLiteral("200"));
        set("zOrder", QString::number(n));
        ProjectXml::SetText(control.append_child("controlProperties").append_child("URL"), path);
    }
    page->SetIsModified(true);
    return true;
}

// Changes one component of the first page (its place), as an edit of the page does.
inline bool ChangeFirstPage(TProjectManager& AManager, int ATimes)
{
    TVantPage* page = AManager.Finder.GetFirstPage();
    TVantBasePageDocument* document = page ? page->GetPageDocument() : nullptr;
    if (!document)
        return false;
    pugi::xml_node control = document->GetControlsData().child("control");
    if (!control)
        return false;
    pugi::xml_attribute x = control.attribute("x");
    if (!x)
        x = control.append_attribute("x");
    x.set_value(QString::number(20 + ATimes % 50).toUtf8().constData());
    page->SetIsModified(true);
    return true;
}

// The floor of writing a file: the bytes written to a new file beside AFile and synced,
// the way a project file is written. Seconds of wall time; negative when it failed.
inline double WriteFloor(const QByteArray& ABytes, const QString& AFile)
{
    const QByteArray name = QFile::encodeName(AFile + QStringLiteral(".floor"));
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    qint64 done = 0;
    while (done < ABytes.size()) {
        const ssize_t n = ::write(fd, ABytes.constData() + done, size_t(ABytes.size() - done));
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.constData());
            return -1;
        }
        done += n;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    ::unlink(name.constData());
    return synced ? seconds : -1;
}

// Makes room in the page cache for ASize bytes written beside AFile, untimed: a file of that
// size written and removed. A write that follows the removal of a file of its size takes
// the pages that file had, while one that follows a file kept (a backup, the last save)
// waits for the cache to give pages back, which may take it longer than the write itself:
// the floor and the write measured each start from this, so that neither takes the other's
// pages.
inline bool MakeRoom(qint64 ASize, const QString& AFile)
{
    const QByteArray name = QFile::encodeName(AFile + QStringLiteral(".room"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray piece(qsizetype(4) << 20, '\0');
    bool written = true;
    for (qint64 done = 0; written && done < ASize;) {
        const ssize_t n = ::write(fd, piece.constData(), size_t(qMin<qint64>(piece.size(), ASize - done)));
        written = n > 0;
        done += n;
    }
    ::close(fd);
    ::unlink(name.constData());
    return written;
}

} // namespace photoproject
