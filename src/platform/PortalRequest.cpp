#include "PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

PortalRequest::PortalRequest(const QDBusConnection &connection, QObject *parent)
    : QObject(parent), bus(connection)
{}

PortalRequest::~PortalRequest()
{
    stopListening();
}

bool PortalRequest::listenOn(const QString &requestPath)
{
    if (requestPath == listening)
        return true;
    stopListening();
    listening = requestPath;
    return bus.connect(kService, requestPath, kRequest, QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening()
{
    if (listening.isEmpty())
        return;
    bus.disconnect(kService, listening, kRequest, QStringLiteral("Response"), this,
                   SLOT(onResponse(uint, QVariantMap)));
    listening.clear();
}

void PortalRequest::send(const QString &interface, const QString &method,
                         const QVariantList &arguments, QVariantMap options)
{
    if (!bus.isConnected()) {
        emit unavailable(tr("No session bus."));
        return;
    }
    // Listen on the request path the portal will use before asking, so that a quick answer
    // is not missed; the path follows from our bus name and the handle token.
    const QString token = QStringLiteral("lumrik%1")
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenOn(QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token));

    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    call.setArguments(arguments + QVariantList{options});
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

void PortalRequest::onResponse(uint response, const QVariantMap &results)
{
    if (done)
        return;
    done = true;
    stopListening();
    emit responded(response, results);
}

#include "moc_PortalRequest.cpp"
