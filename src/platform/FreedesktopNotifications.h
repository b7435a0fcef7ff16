#pragma once

#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class NotificationReplyDialog;
class TaskbarPresence;
class QDBusPendingCallWatcher;

// DesktopNotifications over the desktop's org.freedesktop.Notifications server.
// Every call to the server is asynchronous; the list of delivered notifications is kept here
// because the protocol has no way to ask the server for it.
class FreedesktopNotifications : public DesktopNotifications
{
    Q_OBJECT
public:
    using ReplyDialogFactory =
        std::function<NotificationReplyDialog *(const DesktopNotification &)>;
    // The most notifications kept as delivered.
    static constexpr std::size_t MaxDelivered = 200;

    explicit FreedesktopNotifications(
        const QDBusConnection &connection = QDBusConnection::sessionBus(),
        QObject *parent = nullptr);
    ~FreedesktopNotifications() override;

    bool deliverNotification(const DesktopNotification &notification) override;
    QList<DesktopNotification> deliveredNotifications() const override;
    void removeDeliveredNotification(const QString &identifier) override;
    // True when the server shows action buttons; replies work inline or through our window.
    bool supportsRichNotifications() const override;

    // Until the server answers, only "actions" and "body" are assumed.
    QStringList capabilities() const { return m_capabilities; }
    // False only once the server is known to be missing.
    bool isServerAvailable() const;

    // Creates the window that takes a reply when the server cannot; the center shows it.
    void setReplyDialogFactory(ReplyDialogFactory factory);
    // The reply window follows it (not owned); without one the window stays in the taskbar.
    void setTaskbarPresence(const TaskbarPresence *presence) { m_taskbar = presence; }

signals:
    // After each answer (or failure) of the server to GetCapabilities.
    void serverStateChanged();
    void notificationShown(const QString &identifier);
    // The server refused or never got the notification; it is no longer delivered.
    void deliveryFailed(const QString &identifier);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);
    void onNotificationReplied(uint id, const QString &text);

private:
    enum class ServerState { Unknown, Available, Absent };

    struct Entry {
        DesktopNotification notification;
        quint64 token = 0;
        uint serverId = 0;
    };

    void probeServer();
    void onCapabilitiesReply(QDBusPendingCallWatcher *watcher);
    void onServerOwnerChanged(const QString &oldOwner, const QString &newOwner);
    void sendNotify(const Entry &entry, uint replacesId);
    void onNotifyReply(QDBusPendingCallWatcher *watcher, quint64 token);
    void closeOnServer(uint serverId);
    void activate(DesktopNotification notification, DesktopNotification::ActivationType type,
                  int alternateIndex = -1, const QString &response = QString());
    void openReplyDialog(const DesktopNotification &notification);
    void reportFailure(const QString &message);

    std::vector<Entry>::iterator findByIdentifier(const QString &identifier);
    std::vector<Entry>::iterator findByToken(quint64 token);
    std::vector<Entry>::iterator findByServerId(uint serverId);

    QDBusConnection m_connection;
    QStringList m_capabilities;
    ServerState m_serverState = ServerState::Unknown;
    std::vector<Entry> m_entries;
    // Deliveries withdrawn before the server gave them an id: closed when it does.
    QSet<quint64> m_withdrawnTokens;
    quint64 m_nextToken = 1;
    bool m_failureLogged = false;
    ReplyDialogFactory m_replyDialogFactory;
    QList<QPointer<NotificationReplyDialog>> m_replyDialogs;
    const TaskbarPresence *m_taskbar = nullptr;
};
