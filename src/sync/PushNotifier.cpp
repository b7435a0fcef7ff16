#include "PushNotifier.h"

#include "DesktopNotifications.h"
#include "DownloadStarter.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "PushModel.h"
#include "ServiceConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStorageInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString DefaultSound = QStringLiteral("default");

DesktopNotification newNotification()
{
    DesktopNotification n;
    n.soundName = DefaultSound;
    n.hasActionButton = true;
    return n;
}

QVariantMap openUrlData(const QString &value, const QString &iden)
{
    return {{QStringLiteral("type"), QStringLiteral("standard")},
            {QStringLiteral("action"), QStringLiteral("open_url")},
            {QStringLiteral("value"), value},
            {QStringLiteral("iden"), iden}};
}

QString listBody(const std::optional<QJsonArray> &items)
{
    QString body;
    if (!items)
        return body;
    for (const QJsonValue &item : *items) {
        const QJsonValue text = item.toObject().value(QLatin1String("text"));
        if (text.isString())
            body += text.toString() + QLatin1Char('\n');
    }
    return body;
}

bool isFileWithSource(const PushModel &push)
{
    return push.type == QLatin1String("file") && !push.file_name.isNull() &&
           !push.file_url.isNull();
}

} // namespace

PushNotifier::PushNotifier(Preferences &p, NotificationServices s, DesktopNotifications *c,
                           DownloadStarter *d)
    : prefs(p), services(std::move(s)), center(c), downloads(d)
{
    clock.start();
}

QString PushNotifier::webLink(const ServiceConfig &config, const QString &iden)
{
    QUrl url(config.webUrl);
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/pushes"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("push_iden"), iden);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString PushNotifier::mapLink(const ServiceConfig &config, const QString &address)
{
    const QString base = config.mapSearchUrl;
    const QLatin1Char separator(base.contains(QLatin1Char('?')) ? '&' : '?');
    return base + separator + QStringLiteral("q=") + address;
}

DesktopNotification PushNotifier::notificationFor(const ServiceConfig &config,
                                                  const PushModel &push)
{
    DesktopNotification n = newNotification();
    const QString &type = push.type;
    if (type == QLatin1String("note") || type == QLatin1String("list")) {
        n.title = push.title;
        n.informativeText = type == QLatin1String("note") ? push.body : listBody(push.items);
        n.actionButtonTitle = QCoreApplication::translate("PushNotifier", "View");
        n.userInfo.insert(QStringLiteral("pushdata"),
                          openUrlData(webLink(config, push.iden), push.iden));
    } else if (type == QLatin1String("link")) {
        const QString target = push.url.isNull() ? webLink(config, push.iden) : push.url;
        n.title = push.title;
        n.informativeText = target;
        n.actionButtonTitle = QCoreApplication::translate("PushNotifier", "View");
        n.userInfo.insert(QStringLiteral("pushdata"), openUrlData(target, push.iden));
    } else if (type == QLatin1String("address")) {
        n.title = push.name;
        n.informativeText = push.address;
        n.actionButtonTitle = QCoreApplication::translate("PushNotifier", "View");
        const QString target =
            push.address.isNull() ? webLink(config, push.iden) : mapLink(config, push.address);
        n.userInfo.insert(QStringLiteral("pushdata"), openUrlData(target, push.iden));
    } else if (isFileWithSource(push)) {
        n.title = push.file_name;
        n.informativeText = QCoreApplication::translate("PushNotifier", "Click to download ...");
        n.actionButtonTitle = QCoreApplication::translate("PushNotifier", "Download");
        n.userInfo.insert(QStringLiteral("pushdata"),
                          QVariantMap{{QStringLiteral("type"), QStringLiteral("standard")},
                                      {QStringLiteral("action"), QStringLiteral("download")},
                                      {QStringLiteral("value"), push.file_url},
                                      {QStringLiteral("name"), push.file_name},
                                      {QStringLiteral("iden"), push.iden}});
    }
    // Titles and bodies that are not text stay empty; other types show neither.
    return n;
}

void PushNotifier::processNewPushes()
{
    if (services.signedOut())
        return;
    const QString thisDevice = prefs.thisDevice();
    const double lastModified = prefs.lastModified();
    const QString userIden = prefs.userIden();
    const bool autoDownloadOn = prefs.autoDownload();
    // First sync after a sign-in (cursor 0): pushes created before the sign-in are history. A
    // token carried over from an older profile has no sign-in time: its history ends now.
    const double signInTime = prefs.signInTime();
    const double historyBefore = lastModified > 0.0 ? 0.0
                                 : signInTime > 0.0 ? signInTime
                                                    : QDateTime::currentMSecsSinceEpoch() / 1000.0;
    OrvendelAPI *api = services.api();

    LocalStore *store = services.store;
    if (!store)
        return;
    const ServiceConfig &config = services.config;
    const QList<PushModel> pushes = store->pushesModifiedAfter(lastModified);
    for (const PushModel &push : pushes) {
        if (push.type.isNull() || push.iden.isNull())
            continue;
        if (!push.target_device_iden.isEmpty() && push.target_device_iden != thisDevice)
            continue; // addressed to another device
        if (!push.receiver_iden.isEmpty() && push.receiver_iden != userIden)
            continue; // sent by the user to someone else
        if (push.dismissed.value_or(false)) {
            if (push.target_device_iden.isEmpty())
                withdrawNotificationsOf(push.iden);
            continue;
        }
        if (push.created.value_or(0.0) < historyBefore)
            continue; // stored, neither announced nor downloaded
        if (autoDownloadOn && isFileWithSource(push) && mayDownloadAutomatically(push)) {
            autoDownload(push);
            continue;
        }
        if (center)
            center->deliverNotification(notificationFor(config, push));
        if (!push.target_device_iden.isEmpty() && api)
            api->dismissPush(push.iden, ResultCallback());
    }

    if (!pushes.isEmpty()) {
        const double newest = pushes.last().modified.value_or(0.0);
        if (newest > lastModified) {
            prefs.setLastModified(newest);
            prefs.sync();
        }
    }
}

void PushNotifier::withdrawNotificationsOf(const QString &iden)
{
    if (!center)
        return;
    for (const DesktopNotification &shown : center->deliveredNotifications()) {
        const QVariantMap pushdata = shown.userInfo.value(QStringLiteral("pushdata")).toMap();
        if (pushdata.value(QStringLiteral("iden")).toString() == iden)
            center->removeDeliveredNotification(shown.identifier);
    }
}

bool PushNotifier::mayDownloadAutomatically(const PushModel &push)
{
    const QStorageInfo storage(services.folder());
    if (storage.isValid() && storage.bytesAvailable() < minimumFreeSpace)
        return false;
    QList<qint64> &times = recentDownloads[push.sender_iden];
    const qint64 now = clock.elapsed();
    while (!times.isEmpty() && now - times.first() >= 60 * 1000)
        times.removeFirst();
    if (times.size() >= AutomaticDownloadsPerMinute)
        return false;
    times.append(now);
    return true;
}

void PushNotifier::autoDownload(const PushModel &push)
{
    if (center) {
        DesktopNotification n;
        n.soundName = DefaultSound;
        n.title = push.file_name;
        n.informativeText = QCoreApplication::translate("PushNotifier", "Starting download ...");
        center->deliverNotification(n);
    }
    if (OrvendelAPI *api = services.api())
        api->dismissPush(push.iden, ResultCallback());
    if (downloads)
        downloads->startDownload(push.file_url, push.file_name, true);
}
