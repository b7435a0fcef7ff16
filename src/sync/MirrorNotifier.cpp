#include "MirrorNotifier.h"

#include "DesktopNotifications.h"
#include "PictureLoader.h"
#include "SyncLog.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <optional>

namespace {

const QString PayloadKey = QStringLiteral("payload");

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

std::optional<QJsonObject> payloadOf(const DesktopNotification &n)
{
    const QVariant payload = n.userInfo.value(PayloadKey);
    if (!payload.isValid())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A number, or a text that parses as a decimal number (the user's grouping allowed).
std::optional<double> numericId(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const QString text = value.toString().trimmed();
    double number = QLocale().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QImage decodedIcon(const QJsonValue &icon)
{
    if (!icon.isString())
        return QImage();
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        icon.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return QImage();
    return PictureLoader::fromData(decoded.decoded);
}

} // namespace

MirrorNotifier::MirrorNotifier(DesktopNotifications *c) : center(c) {}

bool MirrorNotifier::mirrorsMatch(const QJsonObject &a, const QJsonObject &b)
{
    const QString tag = s("notification_tag");
    if (a.value(tag) != b.value(tag))
        return false;
    const std::optional<double> idA = numericId(a.value(s("notification_id")));
    const std::optional<double> idB = numericId(b.value(s("notification_id")));
    if (!idA || !idB || *idA != *idB)
        return false;
    const QJsonValue packageA = a.value(s("package_name"));
    if (packageA.isUndefined() || packageA != b.value(s("package_name")))
        return false;
    const QString conversation = s("conversation_iden");
    return a.value(conversation) == b.value(conversation);
}

QString MirrorNotifier::truncatedBody(const QString &body)
{
    if (body.size() <= 100)
        return body;
    // Never half a surrogate pair: that would not survive the trip to the notification server.
    const qsizetype cut = body.at(99).isHighSurrogate() ? 99 : 100;
    return body.left(cut) + QStringLiteral("...");
}

void MirrorNotifier::showMirror(const QJsonObject &mirror)
{
    if (!center)
        return;
    const QJsonValue title = mirror.value(s("title"));
    const QJsonValue appName = mirror.value(s("application_name"));
    const QJsonValue body = mirror.value(s("body"));
    const bool rich = center->supportsRichNotifications();

    DesktopNotification n;
    if (title.isString() && title != appName) {
        n.title = title.toString();
        if (appName.isString())
            n.subtitle = appName.toString();
    } else if (appName.isString()) {
        n.title = appName.toString();
    }
    QString text = body.isString() ? body.toString() : QString();
    n.soundName = QStringLiteral("default");

    const bool hasConversation = mirror.value(s("conversation_iden")).isString();
    if (rich) {
        if (hasConversation) {
            n.hasReplyButton = true;
            n.responsePlaceholder =
                QCoreApplication::translate("MirrorNotifier", "Type a reply and press enter");
        }
        n.senderImage = decodedIcon(mirror.value(s("icon")));
    }

    // Stacking: one notification per phone notification, a conversation's texts joined.
    for (const DesktopNotification &shown : center->deliveredNotifications()) {
        const std::optional<QJsonObject> earlier = payloadOf(shown);
        if (!earlier || !mirrorsMatch(mirror, *earlier))
            continue;
        center->removeDeliveredNotification(shown.identifier);
        if (mirror.contains(s("conversation_iden")))
            text = earlier->value(s("body")).toString() + QLatin1Char('\n') + text;
    }
    text = truncatedBody(text);

    QJsonObject payload = mirror;
    payload.remove(s("icon"));
    payload.insert(s("body"), text);
    const QByteArray serialised = QJsonDocument(payload).toJson(QJsonDocument::Compact);

    if (mirror.value(s("dismissable")).toBool(false)) {
        n.hasActionButton = true;
        n.actionButtonTitle = QCoreApplication::translate("MirrorNotifier", "Dismiss");
        const QJsonValue actions = mirror.value(s("actions"));
        if (rich && actions.isArray() && !actions.toArray().isEmpty()) {
            n.actionButtonTitle = QCoreApplication::translate("MirrorNotifier", "Actions");
            QStringList titles{QCoreApplication::translate("MirrorNotifier", "Dismiss")};
            for (const QJsonValue &action : actions.toArray()) {
                const QJsonObject object = action.toObject();
                if (object.value(s("trigger_key")).isString() &&
                    object.value(s("label")).isString())
                    titles.append(object.value(s("label")).toString());
            }
            n.alternateActionTitles = titles;
            n.alwaysShowAlternateActions = true;
        }
    }

    n.userInfo.insert(s("pushdata"), QVariantMap{{s("type"), s("mirror")}});
    n.userInfo.insert(PayloadKey, serialised);
    n.informativeText = text;
    if (!center->deliverNotification(n))
        qCInfo(lcSync) << "Could not display.. Notification had too much info.";
}

void MirrorNotifier::dismiss(const QJsonObject &dismissal)
{
    if (!center)
        return;
    for (const DesktopNotification &shown : center->deliveredNotifications()) {
        const std::optional<QJsonObject> payload = payloadOf(shown);
        if (payload && mirrorsMatch(dismissal, *payload))
            center->removeDeliveredNotification(shown.identifier);
    }
}
