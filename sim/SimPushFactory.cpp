#include "SimPushFactory.h"

#include "SimAccount.h"
#include "SimJsonBody.h"

#include <QJsonArray>

namespace {

const char *const kTypes[] = {"note", "link", "address", "list", "file"};
const char *const kTextMembers[] = {"title",     "body",      "url",      "name",      "address",
                                    "file_name", "file_type", "file_url", "image_url", "guid"};

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

QJsonObject SimPushFactory::userSender() const
{
    const QJsonObject user = m_account->user();
    return QJsonObject{
        {s("sender_iden"), user.value(s("iden"))},
        {s("sender_email"), user.value(s("email"))},
        {s("sender_email_normalized"), user.value(s("email_normalized"))},
        {s("sender_name"), user.value(s("name"))},
    };
}

SimPushFactory::Result SimPushFactory::createFromUser(const QJsonObject &request)
{
    Sender sender;
    sender.fields = userSender();
    const QJsonValue source = request.value(s("source_device_iden"));
    if (source.isString())
        sender.fields.insert(s("source_device_iden"), source);
    return create(sender, request);
}

SimPushFactory::Result SimPushFactory::createAs(const QString &from, const QJsonObject &request)
{
    Sender sender;
    if (m_account->collection(SimAccount::Devices).active(from)) {
        sender.fields = userSender();
        sender.fields.insert(s("source_device_iden"), from);
        return create(sender, request);
    }
    const QString email = SimAccount::normalizeEmail(from);
    for (const QJsonValue &v : m_account->collection(SimAccount::Contacts).allActive()) {
        const QJsonObject contact = v.toObject();
        if (SimAccount::normalizeEmail(contact.value(s("email")).toString()) != email)
            continue;
        sender.isUser = false;
        sender.fields = QJsonObject{
            {s("sender_iden"), SimAccount::userIdenForEmail(email)},
            {s("sender_email"), contact.value(s("email"))},
            {s("sender_email_normalized"), email},
            {s("sender_name"), contact.value(s("name"))},
            {s("direction"), s("incoming")},
        };
        if (contact.contains(s("image_url")))
            sender.fields.insert(s("sender_image_url"), contact.value(s("image_url")));
        return create(sender, request);
    }
    for (const QJsonValue &v : m_account->collection(SimAccount::Subscriptions).allActive()) {
        const QJsonObject channel = v.toObject().value(s("channel")).toObject();
        if (channel.value(s("tag")).toString() != from)
            continue;
        sender.isUser = false;
        sender.fields = QJsonObject{
            {s("sender_name"), channel.value(s("name"))},
            {s("channel_iden"), channel.value(s("iden"))},
            {s("direction"), s("incoming")},
        };
        if (channel.contains(s("image_url")))
            sender.fields.insert(s("sender_image_url"), channel.value(s("image_url")));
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
        push->insert(s("receiver_iden"), user.value(s("iden")));
        push->insert(s("receiver_email"), user.value(s("email")));
        push->insert(s("receiver_email_normalized"), user.value(s("email_normalized")));
    };
    const QString device = request.value(s("device_iden")).toString();
    const QString email = request.value(s("email")).toString();
    const QString tag = request.value(s("channel_tag")).toString();

    if (!device.isEmpty()) {
        if (!m_account->collection(SimAccount::Devices).active(device)) {
            *error = SimHttpResponse::error(404, QStringLiteral("Device not found"));
            return false;
        }
        push->insert(s("target_device_iden"), device);
        push->insert(s("direction"), s("self"));
        selfReceiver();
        return true;
    }
    if (!email.isEmpty()) {
        const QString normalized = SimAccount::normalizeEmail(email);
        if (!normalized.contains(QLatin1Char('@'))) {
            *error = SimHttpResponse::error(400, QStringLiteral("Invalid email address"));
            return false;
        }
        if (normalized == SimAccount::normalizeEmail(user.value(s("email")).toString())) {
            push->insert(s("direction"), s("self"));
            selfReceiver();
            return true;
        }
        // Anyone can be pushed to by address; people who are not friends get an invitation.
        push->insert(s("direction"), s("outgoing"));
        push->insert(s("receiver_iden"), SimAccount::userIdenForEmail(normalized));
        push->insert(s("receiver_email"), email.trimmed());
        push->insert(s("receiver_email_normalized"), normalized);
        return true;
    }
    if (!tag.isEmpty()) {
        for (const QJsonValue &v : m_account->collection(SimAccount::Channels).allActive()) {
            if (v.toObject().value(s("tag")).toString() != tag)
                continue;
            push->insert(s("channel_iden"), v.toObject().value(s("iden")));
            push->insert(s("direction"), s("outgoing"));
            return true;
        }
        *error = m_account->channelByTag(tag).isEmpty()
                     ? SimHttpResponse::error(404, QStringLiteral("Channel not found"))
                     : SimHttpResponse::error(
                           400, QStringLiteral("Only the owner of a channel can push to it"));
        return false;
    }
    // No target: every device of the account.
    push->insert(s("direction"), s("self"));
    selfReceiver();
    return true;
}

SimPushFactory::Result SimPushFactory::create(const Sender &sender, const QJsonObject &request)
{
    Result result;
    SimJsonBody body(request);
    const QString type = body.requireString(s("type"));
    bool known = false;
    for (const char *t : kTypes)
        known = known || type == QLatin1String(t);
    if (body.ok() && !known)
        body.fail(QStringLiteral("Unknown push type \"%1\"").arg(type));

    QJsonObject push = sender.fields;
    for (const char *member : kTextMembers) {
        if (const std::optional<QString> value = body.optionalString(s(member)))
            push.insert(s(member), *value);
    }
    for (const char *member : {"image_width", "image_height"}) {
        if (const std::optional<double> value = body.optionalNumber(s(member)))
            push.insert(s(member), *value);
    }
    if (const std::optional<QJsonArray> items = body.optionalItems(s("items"), true))
        push.insert(s("items"), *items);
    body.optionalString(s("source_device_iden"));
    int targets = 0;
    for (const char *key : {"device_iden", "email", "channel_tag"}) {
        const std::optional<QString> value = body.optionalString(s(key));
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
        if (required && !push.contains(s(required)))
            body.requireString(s(required));
        if (type == QLatin1String("file") && !push.contains(s("file_name")))
            body.requireString(s("file_name"));
    }
    if (!body.ok()) {
        result.error = body.error();
        return result;
    }

    push.insert(s("type"), type);
    if (sender.isUser) {
        if (!resolveTarget(request, &push, &result.error))
            return result;
    } else {
        const QJsonObject user = m_account->user();
        push.insert(s("receiver_iden"), user.value(s("iden")));
        push.insert(s("receiver_email"), user.value(s("email")));
        push.insert(s("receiver_email_normalized"), user.value(s("email_normalized")));
        const QString device = request.value(s("device_iden")).toString();
        if (!device.isEmpty()) {
            if (!m_account->collection(SimAccount::Devices).active(device)) {
                result.error = SimHttpResponse::error(404, QStringLiteral("Device not found"));
                return result;
            }
            push.insert(s("target_device_iden"), device);
        }
    }
    push.insert(s("owner_iden"), m_account->userIden());
    push.insert(s("dismissed"), false);
    push.remove(s("iden"));
    result.push = m_account->add(SimAccount::Pushes, push);
    return result;
}
