#include "FakeBackgroundPortal.h"

#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
int connections = 0;

} // namespace

FakeBackgroundPortal::FakeBackgroundPortal()
    : connectionName(QStringLiteral("fake-background-portal-%1").arg(++connections))
{}

FakeBackgroundPortal::~FakeBackgroundPortal()
{
    QDBusConnection bus(connectionName);
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(connectionName);
}

bool FakeBackgroundPortal::start(const QString &busAddress)
{
    QDBusConnection bus =
        busAddress.isEmpty()
            ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)
            : QDBusConnection::connectToBus(busAddress, connectionName);
    return bus.isConnected() && bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
           bus.registerService(kService);
}

QDBusObjectPath FakeBackgroundPortal::RequestBackground(const QString &, const QVariantMap &options,
                                                        const QDBusMessage &message)
{
    requests << options;
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path =
        QStringLiteral("%1/request/%2/%3")
            .arg(kPath, sender, options.value(QStringLiteral("handle_token")).toString());
    QTimer::singleShot(0, this, [this, path] {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        QDBusConnection(connectionName).send(signal);
    });
    return QDBusObjectPath(path);
}
