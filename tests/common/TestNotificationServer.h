#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A stand-in org.freedesktop.Notifications server on its own bus connection, so calls from
// the center in the same process really travel over the bus.
class TestNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct NotifyCall {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;
    };

    explicit TestNotificationServer(const QStringList &capabilities, QObject *parent = nullptr);
    ~TestNotificationServer() override;

    // Takes the service name on a connection of its own to the session bus, or to the bus at
    // `busAddress`; false when the bus refused.
    bool start(const QString &busAddress = QString());
    void stop();

    void setFailNotify(bool fail) { m_failNotify = fail; }
    QList<NotifyCall> notifyCalls() const { return m_notifyCalls; }
    QList<uint> closeCalls() const { return m_closeCalls; }

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expire_timeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &protocolVersion);

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &action_key);
    void NotificationReplied(uint id, const QString &text);

private:
    QStringList m_capabilities;
    QString m_connectionName;
    bool m_failNotify = false;
    uint m_nextId = 1;
    QList<NotifyCall> m_notifyCalls;
    QList<uint> m_closeCalls;
};
