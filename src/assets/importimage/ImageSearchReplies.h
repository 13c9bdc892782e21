#pragma once
// The two picture search services of the image import dialog: their request addresses and
// the readers of their replies (each reply becomes a list of picture addresses), and the
// address rules of the dialog's downloads.

#include <QString>
#include <QStringList>
#include <optional>

// Where the services are, from the settings (section "imageSearch"); empty when unset.
struct TImageSearchServices {
    QString PhotoService;     // base address of the photo search service
    QString PhotoPictureHost; // address of its picture host; "{farm}" stands for the farm number
    QString PhotoKey;         // the key the photo service is asked with
    QString ImageService;     // base address of the image search service
    static TImageSearchServices FromSettings();
    bool HasPhoto() const { return !PhotoService.isEmpty() && !PhotoKey.isEmpty() && !PhotoPictureHost.isEmpty(); }
    bool HasImage() const { return !ImageService.isEmpty(); }
};

// A service address may be used: https, or http on 127.0.0.1.
bool IsAllowedServiceAddress(const QString& AAddress);
// A picture address may be downloaded: http or https with a host.
bool IsAllowedPictureAddress(const QString& AAddress);

// The request addresses of one page of results.
QString PhotoSearchURL(const TImageSearchServices& AServices, const QString& AText, int APage, int APageSize);
QString ImageSearchURL(const TImageSearchServices& AServices, const QString& AText, int APage, int APageSize);

// The picture addresses of a reply; no list when the reply cannot be read.
std::optional<QStringList> ReadPhotoSearchReply(const QString& AText, const QString& APictureHost);
std::optional<QStringList> ReadImageSearchReply(const QString& AText);

// The largest reply of a search, and the largest picture download.
constexpr qint64 KMaxSearchReplyBytes = 1024 * 1024;
constexpr qint64 KMaxPictureBytes = 32 * 1024 * 1024;
