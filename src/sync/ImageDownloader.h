#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one picture (http and https only; no authorisation, no cache) and hands the decoded image
// to its success handler; a failed request or a body that is not an image calls nothing. Keeps
// itself alive while it runs and deletes itself when done, so callers may hold it weakly to cancel.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    using ImageHandler = std::function<void(const QImage &)>;
    using IdentifiedHandler = std::function<void(ImageDownloader *)>;

    // The picture is fetched through `network`; with none, nothing is called.
    ImageDownloader(QNetworkAccessManager *network, const QString &address, QObject *target,
                    ImageHandler handler);
    // The form with an identifier hands over the downloader itself (identifier() and image()).
    ImageDownloader(QNetworkAccessManager *network, const QString &address, QObject *target,
                    IdentifiedHandler handler, const QString &identifier);
    // Self-owned from here: deleted once the picture has arrived or failed, or after cancel().
    void start();

    // Pictures come from friends and channels: a larger body is not loaded (PictureLoader
    // bounds the decoded picture).
    static constexpr qsizetype MaxBodySize = 10 * 1024 * 1024;

    const QString &identifier() const { return ident; }
    // Null until loading finished with an image.
    const QImage &image() const { return img; }
    void cancel();

private:
    void finished();
    void receive();

    QByteArray receivedData;
    QPointer<QNetworkReply> connection;
    const QPointer<QNetworkAccessManager> network;
    const QString address;
    QString ident;
    QImage img;
    QPointer<QObject> context;
    ImageHandler imageCallback;
    IdentifiedHandler identifiedCallback;
};
