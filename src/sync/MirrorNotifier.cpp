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

using namespace Qt::StringLiterals;

namespace {

const QString PayloadKey = QStringLiteral("payload");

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
    const QString tag = u"notification_tag"_s;
    if (a.value(tag) != b.value(tag))
        return false;
    const std::optional<double> idA = numericId(a.value(u"notification_id"_s));
    const std::optional<double> idB = numericId(b.value(u"notification_id"_s));
    if (!idA || !idB || *idA != *idB)
        return false;
    const QJsonValue packageA = a.value(u"package_name"_s);
    if (packageA.isUndefined() || packageA != b.value(u"package_name"_s))
        return false;
    const QString conversation = u"conversation_iden"_s;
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
    const QJsonValue title = mirror.value(u"title"_s);
    const QJsonValue appName = mirror.value(u"application_name"_s);
    const QJsonValue body = mirror.value(u"body"_s);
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

    const bool hasConversation = mirror.value(u"conversation_iden"_s).isString();
    if (rich) {
        if (hasConversation) {
            n.hasReplyButton = true;
            n.responsePlaceholder =
                QCoreApplication::translate("MirrorNotifier", "Type a reply and press enter");
        }
        n.senderImage = decodedIcon(mirror.value(u"icon"_s));
    }

    // Stacking: one notification per phone notification, a conversation's texts joined.
    for (const DesktopNotification &shown : center->deliveredNotifications()) {
        const std::optional<QJsonObject> earlier = payloadOf(shown);
        if (!earlier || !mirrorsMatch(mirror, *earlier))
            continue;
        center->removeDeliveredNotification(shown.identifier);
        if (mirror.contains(u"conversation_iden"_s))
            text = earlier->value(u"body"_s).toString() + QLatin1Char('\n') + text;
    }
    text = truncatedBody(text);

    QJsonObject payload = mirror;
    payload.remove(u"icon"_s);
    payload.insert(u"body"_s, text);
    const QByteArray serialised = QJsonDocument(payload).toJson(QJsonDocument::Compact);

    if (mirror.value(u"dismissable"_s).toBool(false)) {
        n.hasActionButton = true;
        n.actionButtonTitle = QCoreApplication::translate("MirrorNotifier", "Dismiss");
        const QJsonValue actions = mirror.value(u"actions"_s);
        if (rich && actions.isArray() && !actions.toArray().isEmpty()) {
            n.actionButtonTitle = QCoreApplication::translate("MirrorNotifier", "Actions");
            QStringList titles{QCoreApplication::translate("MirrorNotifier", "Dismiss")};
            for (const QJsonValue &action : actions.toArray()) {
                const QJsonObject object = action.toObject();
                if (object.value(u"trigger_key"_s).isString() &&
                    object.value(u"label"_s).isString())
                    titles.append(object.value(u"label"_s).toString());
            }
            n.alternateActionTitles = titles;
            n.alwaysShowAlternateActions = true;
        }
    }

    n.userInfo.insert(u"pushdata"_s, QVariantMap{{u"type"_s, u"mirror"_s}});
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
