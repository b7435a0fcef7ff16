#include "SimRestApi.h"

#include "SimAuth.h"
#include "SimJsonBody.h"
#include "SimPushFactory.h"
#include "SimRouter.h"
#include "SimServiceUrls.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

SimHttpResponse notFound(const QString &what)
{
    return SimHttpResponse::error(404, QStringLiteral("%1 not found").arg(what), u"not_found"_s);
}

} // namespace

SimRestApi::SimRestApi(SimAccount *account, SimPushFactory *pushes, const SimServiceUrls *urls)
    : m_account(account), m_pushes(pushes), m_urls(urls)
{}

SimHttpResponse SimRestApi::reply(const QJsonObject &object) const
{
    return SimHttpResponse::json(m_urls->resolve(object));
}

void SimRestApi::install(SimRouter *router)
{
    router->addGuard(
        u"/v2"_s, [this](const SimHttpRequest &request) -> std::optional<SimHttpResponse> {
            if (m_account->isValidToken(SimAuth::tokenFromRequest(request)))
                return std::nullopt;
            return SimHttpResponse::error(401,
                                          QStringLiteral("Access token is missing or invalid."),
                                          u"invalid_access_token"_s);
        });

    router->addRoute("GET", u"/v2/users/me"_s,
                     [this](const SimHttpRequest &, const QStringList &) { return userInfo(); });

    for (int k = 0; k < SimAccount::KindCount; ++k) {
        const auto kind = SimAccount::Kind(k);
        const QString base = u"/v2/"_s + SimAccount::collectionName(kind);
        router->addRoute("GET", base, [this, kind](const SimHttpRequest &r, const QStringList &) {
            return list(kind, r);
        });
        if (kind != SimAccount::Channels) {
            router->addRoute("DELETE", base + u"/*"_s,
                             [this, kind](const SimHttpRequest &, const QStringList &c) {
                                 return remove(kind, c.at(0));
                             });
        }
    }

    router->addRoute(
        "POST", u"/v2/devices"_s,
        [this](const SimHttpRequest &r, const QStringList &) { return createDevice(r); });
    router->addRoute(
        "POST", u"/v2/devices/*"_s,
        [this](const SimHttpRequest &r, const QStringList &c) { return updateDevice(c.at(0), r); });
    router->addRoute(
        "POST", u"/v2/contacts"_s,
        [this](const SimHttpRequest &r, const QStringList &) { return createContact(r); });
    router->addRoute("POST", u"/v2/contacts/*"_s,
                     [this](const SimHttpRequest &r, const QStringList &c) {
                         return updateContact(c.at(0), r);
                     });
    router->addRoute(
        "GET", u"/v2/channel-info"_s,
        [this](const SimHttpRequest &r, const QStringList &) { return channelInfo(r); });
    router->addRoute("POST", u"/v2/subscriptions"_s,
                     [this](const SimHttpRequest &r, const QStringList &) { return subscribe(r); });
    router->addRoute("POST", u"/v2/pushes"_s, [this](const SimHttpRequest &r, const QStringList &) {
        return createPush(r);
    });
    router->addRoute(
        "POST", u"/v2/pushes/*"_s,
        [this](const SimHttpRequest &r, const QStringList &c) { return updatePush(c.at(0), r); });
    router->addRoute("POST", u"/v2/ephemerals"_s,
                     [this](const SimHttpRequest &r, const QStringList &) { return ephemeral(r); });
    router->addRoute(
        "GET", u"/v2/permanents/phonebook_*"_s,
        [this](const SimHttpRequest &, const QStringList &c) { return phonebook(c.at(0)); });
}

SimHttpResponse SimRestApi::list(SimAccount::Kind kind, const SimHttpRequest &request) const
{
    int limit = MaxPageSize;
    if (request.hasQueryValue(u"limit"_s)) {
        bool ok = false;
        limit = request.queryValue(u"limit"_s).toInt(&ok);
        if (!ok || limit < 1)
            return SimHttpResponse::error(400, QStringLiteral("Invalid value for \"limit\""));
        limit = qMin(limit, int(MaxPageSize));
    }
    std::optional<qint64> after;
    if (request.hasQueryValue(u"modified_after"_s)) {
        bool ok = false;
        const double value = request.queryValue(u"modified_after"_s).toDouble(&ok);
        if (!ok)
            return SimHttpResponse::error(400,
                                          QStringLiteral("Invalid value for \"modified_after\""));
        after = SimCollection::toMicros(value);
    }
    // Listings are the bulk of the traffic: their pages are put together from the objects'
    // rendered text rather than serialised again on every request.
    const std::optional<SimCollection::Page> page = m_account->collection(kind).page(
        limit, request.queryValue(u"cursor"_s), after, m_urls->webUrl(),
        [this](const QJsonObject &object) {
            return QJsonDocument(m_urls->resolve(object)).toJson(QJsonDocument::Compact);
        });
    if (!page)
        return SimHttpResponse::error(400, QStringLiteral("Invalid cursor"));
    SimHttpResponse response;
    response.body.reserve(page->items.size() + page->cursor.size() + 32);
    response.body.append("{\"").append(SimAccount::collectionName(kind).toUtf8()).append("\":");
    response.body.append(page->items);
    // Cursors are base64url text: nothing in them needs escaping.
    if (!page->cursor.isEmpty())
        response.body.append(",\"cursor\":\"").append(page->cursor.toLatin1()).append('"');
    response.body.append('}');
    return response;
}

SimHttpResponse SimRestApi::remove(SimAccount::Kind kind, const QString &iden)
{
    if (!m_account->remove(kind, iden))
        return notFound(QStringLiteral("Object"));
    return reply(QJsonObject());
}

SimHttpResponse SimRestApi::userInfo() const
{
    return reply(m_account->user());
}

SimHttpResponse SimRestApi::createDevice(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    QJsonObject device{{u"nickname"_s, body.requireString(u"nickname"_s)}};
    for (const char *key : {"type", "kind", "fingerprint", "manufacturer", "model", "icon"}) {
        if (const std::optional<QString> value = body.optionalString(QString::fromLatin1(key)))
            device.insert(QString::fromLatin1(key), *value);
    }
    const std::optional<double> version = body.optionalNumber(u"app_version"_s);
    const std::optional<bool> pushable = body.optionalBool(u"pushable"_s);
    const std::optional<bool> hasSms = body.optionalBool(u"has_sms"_s);
    if (!body.ok())
        return body.error();
    if (!device.contains(u"type"_s))
        device.insert(u"type"_s, u"stream"_s);
    if (!device.contains(u"kind"_s))
        device.insert(u"kind"_s, device.value(u"type"_s));
    device.insert(u"app_version"_s, version.value_or(0));
    device.insert(u"pushable"_s, pushable.value_or(true));
    device.insert(u"has_sms"_s, hasSms.value_or(false));
    return reply(m_account->add(SimAccount::Devices, device));
}

SimHttpResponse SimRestApi::updateDevice(const QString &iden, const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    QJsonObject changes;
    for (const char *key : {"nickname", "fingerprint", "manufacturer", "model", "icon"}) {
        if (const std::optional<QString> value = body.optionalString(QString::fromLatin1(key)))
            changes.insert(QString::fromLatin1(key), *value);
    }
    if (const std::optional<double> version = body.optionalNumber(u"app_version"_s))
        changes.insert(u"app_version"_s, *version);
    for (const char *key : {"pushable", "has_sms"}) {
        if (const std::optional<bool> value = body.optionalBool(QString::fromLatin1(key)))
            changes.insert(QString::fromLatin1(key), *value);
    }
    if (!body.ok())
        return body.error();
    const QJsonObject device = m_account->update(SimAccount::Devices, iden, changes);
    if (device.isEmpty())
        return notFound(QStringLiteral("Device"));
    return reply(device);
}

SimHttpResponse SimRestApi::createContact(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    const QString name = body.requireString(u"name"_s);
    const QString email = body.requireString(u"email"_s);
    if (!body.ok())
        return body.error();
    const QString normalized = SimAccount::normalizeEmail(email);
    if (!normalized.contains(QLatin1Char('@')))
        return SimHttpResponse::error(400, QStringLiteral("Invalid email address"));
    for (const QJsonValue &v : m_account->collection(SimAccount::Contacts).allActive()) {
        if (v.toObject().value(u"email_normalized"_s).toString() == normalized)
            return SimHttpResponse::error(400, QStringLiteral("Contact already exists"));
    }
    return reply(m_account->add(SimAccount::Contacts, QJsonObject{
                                                          {u"name"_s, name},
                                                          {u"email"_s, email.trimmed()},
                                                          {u"email_normalized"_s, normalized},
                                                          {u"status"_s, u"user"_s},
                                                      }));
}

SimHttpResponse SimRestApi::updateContact(const QString &iden, const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    const QString name = body.requireString(u"name"_s);
    if (!body.ok())
        return body.error();
    const QJsonObject contact =
        m_account->update(SimAccount::Contacts, iden, QJsonObject{{u"name"_s, name}});
    if (contact.isEmpty())
        return notFound(QStringLiteral("Contact"));
    return reply(contact);
}

SimHttpResponse SimRestApi::channelInfo(const SimHttpRequest &request) const
{
    const QString tag = request.queryValue(u"tag"_s);
    if (tag.isEmpty())
        return SimHttpResponse::error(400, QStringLiteral("Missing required parameter \"tag\""));
    QJsonObject channel = m_account->channelByTag(tag);
    if (channel.isEmpty())
        return notFound(QStringLiteral("Channel"));
    QJsonObject info;
    for (const char *key : {"iden", "tag", "name", "description", "image_url", "website_url"}) {
        if (channel.contains(QString::fromLatin1(key)))
            info.insert(QString::fromLatin1(key), channel.value(QString::fromLatin1(key)));
    }
    info.insert(u"subscriber_count"_s, 12 + int(tag.size()) * 131);
    return reply(info);
}

SimHttpResponse SimRestApi::subscribe(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    const QString tag = body.requireString(u"channel_tag"_s);
    if (!body.ok())
        return body.error();
    const QJsonObject channel = m_account->channelByTag(tag);
    if (channel.isEmpty())
        return notFound(QStringLiteral("Channel"));
    for (const QJsonValue &v : m_account->collection(SimAccount::Subscriptions).allActive()) {
        if (v.toObject().value(u"channel"_s).toObject().value(u"tag"_s).toString() == tag)
            return SimHttpResponse::error(400,
                                          QStringLiteral("Already subscribed to this channel"));
    }
    QJsonObject summary;
    for (const char *key : {"iden", "tag", "name", "description", "image_url"}) {
        if (channel.contains(QString::fromLatin1(key)))
            summary.insert(QString::fromLatin1(key), channel.value(QString::fromLatin1(key)));
    }
    return reply(m_account->add(SimAccount::Subscriptions,
                                QJsonObject{{u"channel"_s, summary}, {u"muted"_s, false}}));
}

SimHttpResponse SimRestApi::createPush(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    if (!body.ok())
        return body.error();
    const SimPushFactory::Result result = m_pushes->createFromUser(body.object());
    if (result.error)
        return *result.error;
    return reply(result.push);
}

SimHttpResponse SimRestApi::updatePush(const QString &iden, const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    QJsonObject changes;
    if (const std::optional<bool> dismissed = body.optionalBool(u"dismissed"_s))
        changes.insert(u"dismissed"_s, *dismissed);
    if (const std::optional<QJsonArray> items = body.optionalItems(u"items"_s))
        changes.insert(u"items"_s, *items);
    if (body.ok() && changes.isEmpty())
        body.fail(QStringLiteral("Nothing to change: give \"dismissed\" or \"items\""));
    if (!body.ok())
        return body.error();
    const QJsonObject push = m_account->update(SimAccount::Pushes, iden, changes);
    if (push.isEmpty())
        return notFound(QStringLiteral("Push"));
    return reply(push);
}

SimHttpResponse SimRestApi::ephemeral(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    body.requireString(u"type"_s);
    if (body.ok() && !body.optionalObject(u"push"_s))
        body.fail(QStringLiteral("Missing required member \"push\""));
    if (!body.ok())
        return body.error();
    m_account->recordEphemeral(body.object());
    return reply(QJsonObject());
}

SimHttpResponse SimRestApi::phonebook(const QString &deviceIden) const
{
    const std::optional<QJsonObject> device =
        m_account->collection(SimAccount::Devices).active(deviceIden);
    if (!device || !device->value(u"has_sms"_s).toBool())
        return notFound(QStringLiteral("Phonebook"));
    return reply(QJsonObject{{u"phonebook"_s, m_account->phonebook(deviceIden)}});
}
