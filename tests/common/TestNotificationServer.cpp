#include "TestNotificationServer.h"

#include <QDBusError>

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
int connectionCount = 0;
} // namespace

TestNotificationServer::TestNotificationServer(const QStringList &capabilities, QObject *parent)
    : QObject(parent), m_capabilities(capabilities),
      m_connectionName(QStringLiteral("test-notification-server-%1").arg(++connectionCount))
{}

TestNotificationServer::~TestNotificationServer()
{
    stop();
}

bool TestNotificationServer::start(const QString &busAddress)
{
    QDBusConnection bus =
        busAddress.isEmpty()
            ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName)
            : QDBusConnection::connectToBus(busAddress, m_connectionName);
    return bus.isConnected() &&
           bus.registerObject(
               Path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           bus.registerService(Service);
}

void TestNotificationServer::stop()
{
    QDBusConnection bus(m_connectionName);
    if (!bus.isConnected())
        return;
    bus.unregisterService(Service);
    bus.unregisterObject(Path);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QStringList TestNotificationServer::GetCapabilities()
{
    return m_capabilities;
}

uint TestNotificationServer::Notify(const QString &app_name, uint replaces_id,
                                    const QString &app_icon, const QString &summary,
                                    const QString &body, const QStringList &actions,
                                    const QVariantMap &hints, int expire_timeout)
{
    if (m_failNotify) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
        return 0;
    }
    const uint id = replaces_id != 0 ? replaces_id : m_nextId++;
    m_notifyCalls.append(
        {app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout, id});
    return id;
}

void TestNotificationServer::CloseNotification(uint id)
{
    m_closeCalls.append(id);
    emit NotificationClosed(id, 3);
}

QString TestNotificationServer::GetServerInformation(QString &vendor, QString &version,
                                                     QString &protocolVersion)
{
    vendor = QStringLiteral("Lumrik tests");
    version = QStringLiteral("1");
    protocolVersion = QStringLiteral("1.2");
    return QStringLiteral("test-notification-server");
}
