/*
 * Turns search settings into request addresses and service replies into lists of picture
 * addresses. Settings are trimmed and checked first, so a service with a refused address looks
 * unset to its caller. The two URL builders take those settings with a text and a page, and the
 * matching reader parses what comes back. Both readers go through ObjectOf and give no list for an
 * unreadable reply, but an empty list for a readable one without results. Nothing here does
 * network work or keeps state.
 */
#include "assets/importimage/ImageSearchReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include "foundation/settings/AppOption.h"

namespace {

// Trailing slashes are cut from the base because each path passed in brings its own leading one:
// "base//" and "/x" give "base/x".
QString JoinPath(const QString& ABase, const QString& APath)
{
    QString base = ABase;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + APath;
}

// Escapes everything but letters, digits and "-._~", so a "&" in a search text (sent as "%26")
// can't start a new query parameter, nor a "/" in a reply's field a new path segment.
QString Encoded(const QString& AText)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(AText));
}

// A top-level array is refused as well as malformed or empty text, since both readers look up
// named members.
std::optional<QJsonObject> ObjectOf(const QByteArray& AJson)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(AJson, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// The picture host is tested with "1" in place of "{farm}", because braces aren't valid in a host
// name. If either photo address is refused, clearing PhotoService alone is enough to make HasPhoto
// false.
TImageSearchServices TImageSearchServices::FromSettings()
{
    TAppOption& options = GetAppOption();
    TImageSearchServices services;
    services.PhotoService = options.GetImageSearchPhotoService().trimmed();
    services.PhotoPictureHost = options.GetImageSearchPhotoPictureHost().trimmed();
    services.PhotoKey = options.GetImageSearchPhotoKey().trimmed();
    services.ImageService = options.GetImageSearchImageService().trimmed();
    // An address that may not be used counts as unset.
    if (!IsAllowedServiceAddress(services.PhotoService) ||
        !IsAllowedServiceAddress(
            QString(services.PhotoPictureHost).replace(QLatin1String("{farm}"), QLatin1String("1"))))
        services.PhotoService.clear();
    if (!IsAllowedServiceAddress(services.ImageService))
        services.ImageService.clear();
    return services;
}

bool IsAllowedServiceAddress(const QString& AAddress)
{
    const QUrl url(AAddress, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    // The host is compared as text, so plain http to "localhost" is refused although it usually
    // means the same machine.
    return scheme == QLatin1String("https") ||
        (scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1"));
}

bool IsAllowedPictureAddress(const QString& AAddress)
{
    const QUrl url(AAddress.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

QString PhotoSearchURL(const TImageSearchServices& AServices, const QString& AText, int APage, int APageSize)
{
    return JoinPath(AServices.PhotoService, QStringLiteral("/services/rest")) +
        QStringLiteral("?method=flickr.photos.search&api_key=%1&format=json&sort=relevance&page=%2&per_page=%3&text=%4")
            .arg(Encoded(AServices.PhotoKey))
            .arg(APage)
            .arg(APageSize)
            .arg(Encoded(AText));
}

QString ImageSearchURL(const TImageSearchServices& AServices, const QString& AText, int APage, int APageSize)
{
    // This service counts results, not pages: page 2 with 6 per page starts at 12, and page 0 at
    // the first result. The text is filled in last, as a further arg call could take an escape
    // such as "%20" for a place marker.
    return JoinPath(AServices.ImageService, QStringLiteral("/ajax/services/search/images")) +
        QStringLiteral("?v=1.0&rsz=%1&start=%2&q=%3").arg(APageSize).arg(APage * APageSize).arg(Encoded(AText));
}

std::optional<QStringList> ReadPhotoSearchReply(const QString& AText, const QString& APictureHost)
{
    static const QString prefix = QStringLiteral("jsonFlickrApi(");
    const QString text = AText.trimmed();
    if (!text.startsWith(prefix, Qt::CaseInsensitive) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    // Cuts out the JSON between the wrapper's brackets: for "jsonFlickrApi({})", 17 characters
    // with a prefix of 14, it takes 2 from position 14, "{}".
    const QString json = text.mid(prefix.size(), text.size() - prefix.size() - 1);
    const std::optional<QJsonObject> root = ObjectOf(json.toUtf8());
    if (!root || !root->value(QLatin1String("photos")).isObject())
        return std::nullopt;
    const QJsonValue photos = root->value(QLatin1String("photos")).toObject().value(QLatin1String("photo"));
    if (!photos.isArray())
        return std::nullopt;
    QString host = APictureHost;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QStringList list;
    for (const QJsonValue& value : photos.toArray()) {
        const QJsonObject photo = value.toObject();
        const QJsonValue farm = photo.value(QLatin1String("farm"));
        const QJsonValue server = photo.value(QLatin1String("server"));
        const QJsonValue id = photo.value(QLatin1String("id"));
        const QJsonValue secret = photo.value(QLatin1String("secret"));
        // One entry with a missing or mistyped field rejects the whole reply; farm must be a
        // number, the others strings.
        if (!farm.isDouble() || !server.isString() || !id.isString() || !secret.isString())
            return std::nullopt;
        const QString farmHost = QString(host).replace(QLatin1String("{farm}"), QString::number(farm.toInt()));
        // Server "12", id "34" and secret "ab" give the host followed by "/12/34_ab.jpg".
        list << farmHost + QLatin1Char('/') + Encoded(server.toString()) + QLatin1Char('/') + Encoded(id.toString()) +
                QLatin1Char('_') + Encoded(secret.toString()) + QStringLiteral(".jpg");
    }
    return list;
}

std::optional<QStringList> ReadImageSearchReply(const QString& AText)
{
    const std::optional<QJsonObject> root = ObjectOf(AText.toUtf8());
    if (!root)
        return std::nullopt;
    // toObject gives an empty object for a missing or mistyped value, so a reply without
    // responseData ends at the array check below.
    const QJsonValue results = root->value(QLatin1String("responseData")).toObject().value(QLatin1String("results"));
    if (!results.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& value : results.toArray()) {
        const QJsonValue url = value.toObject().value(QLatin1String("url"));
        if (!url.isString())
            return std::nullopt;
        list << url.toString();
    }
    return list;
}
