#include "ScreenshotPortal.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QUrl>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

ScreenshotPortal::ScreenshotPortal(const QDBusConnection &connection, QObject *parent)
    : QObject(parent), bus(connection)
{}

ScreenshotPortal::~ScreenshotPortal()
{
    stopListening();
}

bool ScreenshotPortal::listenOn(const QString &requestPath)
{
    if (requestPath == listening)
        return true;
    stopListening();
    listening = requestPath;
    return bus.connect(kService, requestPath, kRequest, QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap)));
}

void ScreenshotPortal::stopListening()
{
    if (listening.isEmpty())
        return;
    bus.disconnect(kService, listening, kRequest, QStringLiteral("Response"), this,
                   SLOT(onResponse(uint, QVariantMap)));
    listening.clear();
}

void ScreenshotPortal::take(bool interactive)
{
    if (!bus.isConnected()) {
        emit unavailable(QStringLiteral("No session bus."));
        return;
    }
    // Listen on the request path the portal will use before asking, so that a quick answer
    // is not missed; the path follows from our bus name and the handle token.
    const QString token = QStringLiteral("lumrik%1")
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenOn(QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), interactive}};
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *self) {
                self->deleteLater();
                QDBusPendingReply<QDBusObjectPath> reply = *self;
                if (reply.isError()) {
                    stopListening();
                    emit unavailable(reply.error().message());
                    return;
                }
                // Older portals chose their own request path.
                listenOn(reply.value().path());
            });
}

void ScreenshotPortal::onResponse(uint response, const QVariantMap &results)
{
    if (done)
        return;
    done = true;
    stopListening();
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    emit finished(response, response == 0 && uri.isLocalFile() ? uri.toLocalFile() : QString());
}
