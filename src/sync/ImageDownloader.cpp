#include "ImageDownloader.h"

#include "NetworkAccess.h"
#include "PictureLoader.h"
#include "SyncLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr int TimeoutMs = 30000;

} // namespace

ImageDownloader::ImageDownloader(QNetworkAccessManager *manager, const QString &url,
                                 QObject *target, ImageHandler handler)
    // A child of the manager, so that a download still running when the manager goes is not
    // left behind.
    : QObject(manager), network(manager), address(url), context(target),
      imageCallback(std::move(handler))
{}

ImageDownloader::ImageDownloader(QNetworkAccessManager *manager, const QString &url,
                                 QObject *target, IdentifiedHandler handler,
                                 const QString &identifier)
    : QObject(manager), network(manager), address(url), ident(identifier), context(target),
      identifiedCallback(std::move(handler))
{}

void ImageDownloader::start()
{
    // Addresses come from the service and from friends: only web pictures are fetched, never
    // local files or other schemes the network access would open.
    const QUrl url(address);
    if (!network || !NetworkAccess::canStart(url)) {
        deleteLater();
        return;
    }
    QNetworkRequest request{url};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(TimeoutMs);
    request.setRawHeader("Accept", "application/octet-stream");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Lumrik for Orvendel"));
    connection = network->get(request);
    connect(connection, &QNetworkReply::metaDataChanged, this, [this] {
        receivedData.clear(); // a new response (after a redirect) starts a new body
    });
    connect(connection, &QNetworkReply::readyRead, this, &ImageDownloader::receive);
    connect(connection, &QNetworkReply::finished, this, &ImageDownloader::finished);
}

void ImageDownloader::cancel()
{
    if (connection) {
        connection->disconnect(this);
        connection->abort();
        connection->deleteLater();
    }
    deleteLater();
}

void ImageDownloader::receive()
{
    if (!connection)
        return;
    receivedData += connection->read(MaxBodySize + 1 - receivedData.size());
    if (receivedData.size() <= MaxBodySize)
        return;
    qCWarning(lcSync) << "picture larger than" << MaxBodySize << "bytes: not loaded";
    cancel();
}

void ImageDownloader::finished()
{
    QNetworkReply *reply = connection;
    if (!reply)
        return;
    reply->deleteLater();
    deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return;
    receive();
    if (receivedData.size() > MaxBodySize)
        return;
    const QImage decoded = PictureLoader::fromData(receivedData);
    if (decoded.isNull())
        return;
    img = decoded;
    if (!context)
        return;
    if (identifiedCallback)
        identifiedCallback(this);
    else if (imageCallback)
        imageCallback(img);
}

#include "moc_ImageDownloader.cpp"
