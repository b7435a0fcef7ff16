#include "FreedesktopNotifications.h"

#include "NotificationImageData.h"
#include "NotificationReplyDialog.h"
#include "NotificationRequest.h"
#include "NotificationsLog.h"
#include "TaskbarPresence.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QUuid>

#include <algorithm>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString AppName = QStringLiteral("Lumrik");

QStringList assumedCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

bool meansNoServer(const QDBusError &error)
{
    // A server the bus could not start (it failed to run or quit at once) is absent as well:
    // asking it again on every notification would only start it again.
    return error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::NoServer ||
           error.type() == QDBusError::Disconnected ||
           error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection &connection,
                                                   QObject *parent)
    : DesktopNotifications(parent), m_connection(connection), m_capabilities(assumedCapabilities()),
      m_replyDialogFactory([](const DesktopNotification &notification) {
          return new NotificationReplyDialog(notification);
      })
{
    NotificationImageData::registerType();
    if (!m_connection.isConnected()) {
        m_serverState = ServerState::Absent;
        reportFailure(QStringLiteral("no session bus: %1").arg(m_connection.lastError().message()));
        return;
    }

    m_connection.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(uint, uint)));
    m_connection.connect(Service, Path, Interface, QStringLiteral("NotificationReplied"), this,
                         SLOT(onNotificationReplied(uint, QString)));

    auto *watcher = new QDBusServiceWatcher(Service, m_connection,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) {
                onServerOwnerChanged(oldOwner, newOwner);
            });
    probeServer();
}

FreedesktopNotifications::~FreedesktopNotifications()
{
    for (const QPointer<NotificationReplyDialog> &dialog : std::as_const(m_replyDialogs))
        delete dialog.data();
}

bool FreedesktopNotifications::isServerAvailable() const
{
    return m_serverState != ServerState::Absent;
}

bool FreedesktopNotifications::supportsRichNotifications() const
{
    return m_capabilities.contains(QLatin1String("actions"));
}

void FreedesktopNotifications::setReplyDialogFactory(ReplyDialogFactory factory)
{
    m_replyDialogFactory = std::move(factory);
}

bool FreedesktopNotifications::deliverNotification(const DesktopNotification &notification)
{
    if (m_serverState == ServerState::Absent || !m_connection.isConnected()) {
        reportFailure(QStringLiteral("no notification server; notification dropped"));
        return false;
    }

    Entry entry;
    entry.notification = notification;
    if (entry.notification.identifier.isEmpty())
        entry.notification.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.token = m_nextToken++;

    uint replacesId = 0;
    auto existing = findByIdentifier(entry.notification.identifier);
    if (existing != m_entries.end()) {
        if (existing->serverId != 0)
            replacesId = existing->serverId;
        else
            m_withdrawnTokens.insert(existing->token);
        entry.serverId = existing->serverId;
        *existing = entry;
    } else {
        m_entries.push_back(entry);
    }
    sendNotify(entry, replacesId);
    // Friends and phones decide how many arrive: the oldest make room, closed on the server.
    while (m_entries.size() > MaxDelivered)
        removeDeliveredNotification(m_entries.front().notification.identifier);
    return true;
}

QList<DesktopNotification> FreedesktopNotifications::deliveredNotifications() const
{
    QList<DesktopNotification> result;
    result.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const Entry &entry : m_entries)
        result.append(entry.notification);
    return result;
}

void FreedesktopNotifications::removeDeliveredNotification(const QString &identifier)
{
    auto it = findByIdentifier(identifier);
    if (it == m_entries.end())
        return;
    if (it->serverId != 0)
        closeOnServer(it->serverId);
    else
        m_withdrawnTokens.insert(it->token);
    m_entries.erase(it);
}

void FreedesktopNotifications::probeServer()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &FreedesktopNotifications::onCapabilitiesReply);
}

void FreedesktopNotifications::onCapabilitiesReply(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QStringList> reply = *watcher;
    if (reply.isError()) {
        if (meansNoServer(reply.error())) {
            m_serverState = ServerState::Absent;
            reportFailure(
                QStringLiteral("no notification server: %1").arg(reply.error().message()));
        } else {
            // A server that is there but will not say what it can: keep the safe assumption.
            m_serverState = ServerState::Available;
            m_capabilities = assumedCapabilities();
            qCInfo(lcNotifications) << "GetCapabilities failed:" << reply.error().message();
        }
    } else {
        m_serverState = ServerState::Available;
        m_capabilities = reply.value();
        m_failureLogged = false;
    }
    emit serverStateChanged();
}

void FreedesktopNotifications::onServerOwnerChanged(const QString &oldOwner,
                                                    const QString &newOwner)
{
    // The notifications of a server that went away went with it.
    if (!oldOwner.isEmpty()) {
        m_entries.clear();
        m_withdrawnTokens.clear();
    }
    if (!newOwner.isEmpty())
        m_serverState = ServerState::Available;
    // A server that is gone may still be started by the bus on the next call; ask again.
    probeServer();
}

void FreedesktopNotifications::sendNotify(const Entry &entry, uint replacesId)
{
    const NotificationRequest request =
        NotificationRequest::build(entry.notification, m_capabilities);
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << AppName << replacesId << QString() << request.summary << request.body << request.actions
         << request.hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    const quint64 token = entry.token;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, token](QDBusPendingCallWatcher *w) { onNotifyReply(w, token); });
}

void FreedesktopNotifications::onNotifyReply(QDBusPendingCallWatcher *watcher, quint64 token)
{
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    const bool withdrawn = m_withdrawnTokens.remove(token);

    if (reply.isError()) {
        if (meansNoServer(reply.error()))
            m_serverState = ServerState::Absent;
        reportFailure(QStringLiteral("notification not shown: %1").arg(reply.error().message()));
        auto it = findByToken(token);
        if (it != m_entries.end()) {
            const QString identifier = it->notification.identifier;
            m_entries.erase(it);
            emit deliveryFailed(identifier);
        }
        return;
    }

    m_failureLogged = false;
    const uint serverId = reply.value();
    if (withdrawn) {
        closeOnServer(serverId);
        return;
    }
    auto it = findByToken(token);
    if (it == m_entries.end())
        return;
    it->serverId = serverId;
    emit notificationShown(it->notification.identifier);
}

void FreedesktopNotifications::closeOnServer(uint serverId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface,
                                                       QStringLiteral("CloseNotification"));
    call << serverId;
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (w->isError())
            qCInfo(lcNotifications) << "CloseNotification failed:" << w->error().message();
    });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    auto it = findByServerId(id);
    if (it == m_entries.end())
        return;
    const DesktopNotification notification = it->notification;

    if (actionKey == NotificationRequest::DefaultAction) {
        activate(notification, DesktopNotification::ContentsClicked);
    } else if (actionKey == NotificationRequest::ButtonAction) {
        activate(notification, DesktopNotification::ActionButtonClicked);
    } else if (actionKey.startsWith(NotificationRequest::AlternateActionPrefix)) {
        bool ok = false;
        const int index =
            actionKey.mid(NotificationRequest::AlternateActionPrefix.size()).toInt(&ok);
        if (ok && index >= 0 && index < notification.alternateActionTitles.size())
            activate(notification, DesktopNotification::ActionButtonClicked, index);
    } else if (actionKey == NotificationRequest::ReplyWindowAction) {
        openReplyDialog(notification);
    }
}

void FreedesktopNotifications::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason)
    auto it = findByServerId(id);
    if (it != m_entries.end())
        m_entries.erase(it);
}

void FreedesktopNotifications::onNotificationReplied(uint id, const QString &text)
{
    auto it = findByServerId(id);
    if (it != m_entries.end())
        activate(it->notification, DesktopNotification::Replied, -1, text);
}

void FreedesktopNotifications::activate(DesktopNotification notification,
                                        DesktopNotification::ActivationType type,
                                        int alternateIndex, const QString &response)
{
    notification.activationType = type;
    notification.alternateActionIndex = alternateIndex;
    notification.response = response;
    emit activated(notification);
}

void FreedesktopNotifications::openReplyDialog(const DesktopNotification &notification)
{
    NotificationReplyDialog *dialog = m_replyDialogFactory(notification);
    if (!dialog)
        return;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The window keeps its own copy: the server may close the notification meanwhile.
    connect(dialog, &NotificationReplyDialog::replied, this,
            [this, notification](const QString &text) {
                activate(notification, DesktopNotification::Replied, -1, text);
            });
    m_replyDialogs.removeAll(nullptr);
    m_replyDialogs.append(dialog);
    if (m_taskbar)
        m_taskbar->follow(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void FreedesktopNotifications::reportFailure(const QString &message)
{
    // Once per run of failures, so an absent server does not flood the log.
    if (m_failureLogged)
        return;
    m_failureLogged = true;
    qCWarning(lcNotifications).noquote() << message;
}

std::vector<FreedesktopNotifications::Entry>::iterator
FreedesktopNotifications::findByIdentifier(const QString &identifier)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry &e) { return e.notification.identifier == identifier; });
}

std::vector<FreedesktopNotifications::Entry>::iterator
FreedesktopNotifications::findByToken(quint64 token)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry &e) { return e.token == token; });
}

std::vector<FreedesktopNotifications::Entry>::iterator
FreedesktopNotifications::findByServerId(uint serverId)
{
    if (serverId == 0)
        return m_entries.end();
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry &e) { return e.serverId == serverId; });
}

#include "moc_FreedesktopNotifications.cpp"
