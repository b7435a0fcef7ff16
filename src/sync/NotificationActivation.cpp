#include "NotificationActivation.h"

#include "Alert.h"
#include "AlertPresenter.h"
#include "DesktopNotifications.h"
#include "DownloadStarter.h"
#include "LocalStore.h"
#include "OpenableUrl.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "UrlOpener.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

NotificationActivation::NotificationActivation(Preferences &p, NotificationServices s,
                                               DesktopNotifications *c, DownloadStarter *d,
                                               QObject *parent)
    : QObject(parent), prefs(p), services(std::move(s)), center(c), downloads(d)
{}

int NotificationActivation::alternateIndex(const DesktopNotification &notification, bool supported)
{
    const int index = notification.alternateActionIndex;
    if (!supported || index < 0 || index > 10)
        return 0;
    return index;
}

QUrl NotificationActivation::escapedUrl(const QString &value)
{
    return OpenableUrl::escaped(value);
}

NotificationActivation::Payload
NotificationActivation::readPayload(const DesktopNotification &notification)
{
    const QVariant payload = notification.userInfo.value(u"payload"_s);
    if (!payload.isValid() || payload.toByteArray().isEmpty())
        return {std::nullopt,
                QCoreApplication::translate("NotificationActivation",
                                            "The notification carries no data to answer with.")};
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toByteArray());
    if (!doc.isObject())
        return {std::nullopt, QString()};
    return {doc.object(), QString()};
}

void NotificationActivation::didActivateNotification(const DesktopNotification &notification)
{
    const QVariantMap pushdata = notification.userInfo.value(u"pushdata"_s).toMap();
    const QString type = pushdata.value(u"type"_s).toString();
    const bool rich = center && center->supportsRichNotifications();
    const int index = alternateIndex(notification, rich);
    if (services.signedOut())
        return;

    // The reply or action request the closing dismissal must wait for.
    OrvendelAPI::Worker answer;
    if (rich) {
        if (notification.activationType == DesktopNotification::Replied) {
            const Payload payload = readPayload(notification);
            if (!payload.failure.isEmpty()) {
                showError(QCoreApplication::translate("NotificationActivation", "Quick Reply"),
                          payload.failure);
                return;
            }
            if (payload.object) {
                const QJsonObject &mirror = *payload.object;
                if (OrvendelAPI *api = services.api())
                    answer = api->replyText(
                        notification.response, mirror.value(u"package_name"_s).toString(),
                        mirror.value(u"source_device_iden"_s).toString(), prefs.userIden(),
                        prefs.thisDevice(), mirror.value(u"conversation_iden"_s).toString(),
                        ResultCallback());
            }
        }
        if (index != 0) {
            const Payload payload = readPayload(notification);
            if (!payload.failure.isEmpty()) {
                showError(QCoreApplication::translate("NotificationActivation", "Quick Actions"),
                          payload.failure);
                return;
            }
            if (payload.object) {
                if (OrvendelAPI::Worker action = quickAction(*payload.object, index))
                    answer = action;
            }
        }
    }

    if (type == QLatin1String("standard")) {
        activatePush(notification, pushdata);
        return;
    }
    if (type == QLatin1String("mirror"))
        dismissMirror(notification, answer);
}

OrvendelAPI::Worker NotificationActivation::quickAction(const QJsonObject &mirror, int index)
{
    const QJsonValue actions = mirror.value(u"actions"_s);
    if (!actions.isArray() || actions.toArray().size() <= index - 1)
        return {};
    const QJsonValue trigger = actions.toArray().at(index - 1).toObject().value(u"trigger_key"_s);
    if (!trigger.isString())
        return {};
    OrvendelAPI *api = services.api();
    if (!api)
        return {};
    return api->sendDismissal(
        mirror.value(u"notification_id"_s), mirror.value(u"package_name"_s).toString(),
        mirror.value(u"notification_tag"_s).toString(), prefs.thisDevice(), prefs.userIden(),
        mirror.value(u"conversation_iden"_s).toString(), trigger.toString(), ResultCallback());
}

void NotificationActivation::activatePush(const DesktopNotification &notification,
                                          const QVariantMap &pushdata)
{
    const QVariant idenValue = pushdata.value(u"iden"_s);
    if (!idenValue.isValid())
        return;
    const QString iden = idenValue.toString();
    const QString action = pushdata.value(u"action"_s).toString();
    const QString value = pushdata.value(u"value"_s).toString();
    OrvendelAPI *api = services.api();

    if (notification.activationType == DesktopNotification::ContentsClicked) {
        if (center)
            center->removeDeliveredNotification(notification.identifier);
        if (api)
            api->dismissPush(iden, ResultCallback());
        return;
    }
    if (action == QLatin1String("open_url"))
        openPushTarget(iden, value);
    if (action == QLatin1String("download") && downloads)
        downloads->startDownload(value, pushdata.value(u"name"_s).toString());
    if (api)
        api->dismissPush(iden, ResultCallback());
}

void NotificationActivation::openPushTarget(const QString &iden, const QString &value)
{
    LocalStore *store = services.store;
    const std::optional<PushModel> push = store ? store->pushWithIden(iden) : std::nullopt;
    if (push && (push->type == QLatin1String("link") || push->type == QLatin1String("address"))) {
        // The same rule as a click in the details pane: web and mail addresses only.
        const QUrl url = OpenableUrl::forClick(value);
        if ((!url.isValid() || !services.opener || !services.opener->openUrl(url)) &&
            services.alerts)
            services.alerts->showAlert(
                Alert::make(
                    Alert::Style::Critical,
                    QCoreApplication::translate("NotificationActivation", "Could not open link"),
                    QCoreApplication::translate("NotificationActivation",
                                                "The received URL was invalid.")),
                nullptr);
        return;
    }
    emit viewPushRequested(push);
}

void NotificationActivation::dismissMirror(const DesktopNotification &notification,
                                           const OrvendelAPI::Worker &after)
{
    const Payload payload = readPayload(notification);
    if (!payload.object || !payload.object->value(u"dismissable"_s).toBool(false))
        return;
    OrvendelAPI *api = services.api();
    if (!api)
        return;
    const QJsonObject mirror = *payload.object;
    const QString thisDevice = prefs.thisDevice();
    const QString userIden = prefs.userIden();
    const auto send = [api, mirror, thisDevice, userIden] {
        api->sendDismissal(mirror.value(u"notification_id"_s),
                           mirror.value(u"package_name"_s).toString(),
                           mirror.value(u"notification_tag"_s).toString(), thisDevice, userIden,
                           mirror.value(u"conversation_iden"_s).toString(), ResultCallback());
    };
    // The phone drops a notification once it is dismissed, so a reply or action still on its
    // way would come too late: the dismissal leaves only when that request has ended.
    if (after)
        QObject::connect(after.data(), &QObject::destroyed, api, send, Qt::QueuedConnection);
    else
        send();
}

void NotificationActivation::showError(const QString &subtitle, const QString &reason)
{
    if (!center)
        return;
    DesktopNotification error;
    error.title = QCoreApplication::translate("NotificationActivation", "Error");
    error.subtitle = subtitle;
    error.informativeText = reason;
    error.soundName = QStringLiteral("default");
    center->deliverNotification(error);
}

#include "moc_NotificationActivation.cpp"
