#include "SimPushFactory.h"

#include "SimAccount.h"
#include "SimJsonBody.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

const char *const kTypes[] = {"note", "link", "address", "list", "file"};
const char *const kTextMembers[] = {"title",     "body",      "url",      "name",      "address",
                                    "file_name", "file_type", "file_url", "image_url", "guid"};

} // namespace

QJsonObject SimPushFactory::userSender() const
{
    const QJsonObject user = m_account->user();
    return QJsonObject{
        {u"sender_iden"_s, user.value(u"iden"_s)},
        {u"sender_email"_s, user.value(u"email"_s)},
        {u"sender_email_normalized"_s, user.value(u"email_normalized"_s)},
        {u"sender_name"_s, user.value(u"name"_s)},
    };
}

SimPushFactory::Result SimPushFactory::createFromUser(const QJsonObject &request)
{
    Sender sender;
    sender.fields = userSender();
    const QJsonValue source = request.value(u"source_device_iden"_s);
    if (source.isString())
        sender.fields.insert(u"source_device_iden"_s, source);
    return create(sender, request);
}

SimPushFactory::Result SimPushFactory::createAs(const QString &from, const QJsonObject &request)
{
    Sender sender;
    if (m_account->collection(SimAccount::Devices).active(from)) {
        sender.fields = userSender();
        sender.fields.insert(u"source_device_iden"_s, from);
        return create(sender, request);
    }
    const QString email = SimAccount::normalizeEmail(from);
    for (const QJsonValue &v : m_account->collection(SimAccount::Contacts).allActive()) {
        const QJsonObject contact = v.toObject();
        if (SimAccount::normalizeEmail(contact.value(u"email"_s).toString()) != email)
            continue;
        sender.isUser = false;
        sender.fields = QJsonObject{
            {u"sender_iden"_s, SimAccount::userIdenForEmail(email)},
            {u"sender_email"_s, contact.value(u"email"_s)},
            {u"sender_email_normalized"_s, email},
            {u"sender_name"_s, contact.value(u"name"_s)},
            {u"direction"_s, u"incoming"_s},
        };
        if (contact.contains(u"image_url"_s))
            sender.fields.insert(u"sender_image_url"_s, contact.value(u"image_url"_s));
        return create(sender, request);
    }
    for (const QJsonValue &v : m_account->collection(SimAccount::Subscriptions).allActive()) {
        const QJsonObject channel = v.toObject().value(u"channel"_s).toObject();
        if (channel.value(u"tag"_s).toString() != from)
            continue;
        sender.isUser = false;
        sender.fields = QJsonObject{
            {u"sender_name"_s, channel.value(u"name"_s)},
            {u"channel_iden"_s, channel.value(u"iden"_s)},
            {u"direction"_s, u"incoming"_s},
        };
        if (channel.contains(u"image_url"_s))
            sender.fields.insert(u"sender_image_url"_s, channel.value(u"image_url"_s));
        return create(sender, request);
    }
    Result result;
    result.error = SimHttpResponse::error(
        404, QStringLiteral("No friend, device or subscribed channel \"%1\"").arg(from));
    return result;
}

bool SimPushFactory::resolveTarget(const QJsonObject &request, QJsonObject *push,
                                   std::optional<SimHttpResponse> *error) const
{
    const QJsonObject user = m_account->user();
    const auto selfReceiver = [&] {
        push->insert(u"receiver_iden"_s, user.value(u"iden"_s));
        push->insert(u"receiver_email"_s, user.value(u"email"_s));
        push->insert(u"receiver_email_normalized"_s, user.value(u"email_normalized"_s));
    };
    const QString device = request.value(u"device_iden"_s).toString();
    const QString email = request.value(u"email"_s).toString();
    const QString tag = request.value(u"channel_tag"_s).toString();

    if (!device.isEmpty()) {
        if (!m_account->collection(SimAccount::Devices).active(device)) {
            *error = SimHttpResponse::error(404, QStringLiteral("Device not found"));
            return false;
        }
        push->insert(u"target_device_iden"_s, device);
        push->insert(u"direction"_s, u"self"_s);
        selfReceiver();
        return true;
    }
    if (!email.isEmpty()) {
        const QString normalized = SimAccount::normalizeEmail(email);
        if (!normalized.contains(QLatin1Char('@'))) {
            *error = SimHttpResponse::error(400, QStringLiteral("Invalid email address"));
            return false;
        }
        if (normalized == SimAccount::normalizeEmail(user.value(u"email"_s).toString())) {
            push->insert(u"direction"_s, u"self"_s);
            selfReceiver();
            return true;
        }
        // Anyone can be pushed to by address; people who are not friends get an invitation.
        push->insert(u"direction"_s, u"outgoing"_s);
        push->insert(u"receiver_iden"_s, SimAccount::userIdenForEmail(normalized));
        push->insert(u"receiver_email"_s, email.trimmed());
        push->insert(u"receiver_email_normalized"_s, normalized);
        return true;
    }
    if (!tag.isEmpty()) {
        for (const QJsonValue &v : m_account->collection(SimAccount::Channels).allActive()) {
            if (v.toObject().value(u"tag"_s).toString() != tag)
                continue;
            push->insert(u"channel_iden"_s, v.toObject().value(u"iden"_s));
            push->insert(u"direction"_s, u"outgoing"_s);
            return true;
        }
        *error = m_account->channelByTag(tag).isEmpty()
                     ? SimHttpResponse::error(404, QStringLiteral("Channel not found"))
                     : SimHttpResponse::error(
                           400, QStringLiteral("Only the owner of a channel can push to it"));
        return false;
    }
    // No target: every device of the account.
    push->insert(u"direction"_s, u"self"_s);
    selfReceiver();
    return true;
}

SimPushFactory::Result SimPushFactory::create(const Sender &sender, const QJsonObject &request)
{
    Result result;
    SimJsonBody body(request);
    const QString type = body.requireString(u"type"_s);
    bool known = false;
    for (const char *t : kTypes)
        known = known || type == QLatin1String(t);
    if (body.ok() && !known)
        body.fail(QStringLiteral("Unknown push type \"%1\"").arg(type));

    QJsonObject push = sender.fields;
    for (const char *member : kTextMembers) {
        if (const std::optional<QString> value = body.optionalString(QString::fromLatin1(member)))
            push.insert(QString::fromLatin1(member), *value);
    }
    for (const char *member : {"image_width", "image_height"}) {
        if (const std::optional<double> value = body.optionalNumber(QString::fromLatin1(member)))
            push.insert(QString::fromLatin1(member), *value);
    }
    if (const std::optional<QJsonArray> items = body.optionalItems(u"items"_s, true))
        push.insert(u"items"_s, *items);
    body.optionalString(u"source_device_iden"_s);
    int targets = 0;
    for (const char *key : {"device_iden", "email", "channel_tag"}) {
        const std::optional<QString> value = body.optionalString(QString::fromLatin1(key));
        targets += value && !value->isEmpty() ? 1 : 0;
    }
    if (body.ok() && targets > 1)
        body.fail(QStringLiteral("Give at most one of \"device_iden\", \"email\" and "
                                 "\"channel_tag\""));
    if (body.ok()) {
        const char *required = type == QLatin1String("link")      ? "url"
                               : type == QLatin1String("address") ? "address"
                               : type == QLatin1String("file")    ? "file_url"
                                                                  : nullptr;
        if (required && !push.contains(QString::fromLatin1(required)))
            body.requireString(QString::fromLatin1(required));
        if (type == QLatin1String("file") && !push.contains(u"file_name"_s))
            body.requireString(u"file_name"_s);
    }
    if (!body.ok()) {
        result.error = body.error();
        return result;
    }

    push.insert(u"type"_s, type);
    if (sender.isUser) {
        if (!resolveTarget(request, &push, &result.error))
            return result;
    } else {
        const QJsonObject user = m_account->user();
        push.insert(u"receiver_iden"_s, user.value(u"iden"_s));
        push.insert(u"receiver_email"_s, user.value(u"email"_s));
        push.insert(u"receiver_email_normalized"_s, user.value(u"email_normalized"_s));
        const QString device = request.value(u"device_iden"_s).toString();
        if (!device.isEmpty()) {
            if (!m_account->collection(SimAccount::Devices).active(device)) {
                result.error = SimHttpResponse::error(404, QStringLiteral("Device not found"));
                return result;
            }
            push.insert(u"target_device_iden"_s, device);
        }
    }
    push.insert(u"owner_iden"_s, m_account->userIden());
    push.insert(u"dismissed"_s, false);
    push.remove(u"iden"_s);
    result.push = m_account->add(SimAccount::Pushes, push);
    return result;
}
