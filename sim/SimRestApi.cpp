#include "SimRestApi.h"

#include "SimAuth.h"
#include "SimJsonBody.h"
#include "SimPushFactory.h"
#include "SimRouter.h"
#include "SimServiceUrls.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

SimHttpResponse notFound(const QString &what)
{
    return SimHttpResponse::error(404, QStringLiteral("%1 not found").arg(what), s("not_found"));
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
        s("/v2"), [this](const SimHttpRequest &request) -> std::optional<SimHttpResponse> {
            if (m_account->isValidToken(SimAuth::tokenFromRequest(request)))
                return std::nullopt;
            return SimHttpResponse::error(401,
                                          QStringLiteral("Access token is missing or invalid."),
                                          s("invalid_access_token"));
        });

    router->addRoute("GET", s("/v2/users/me"),
                     [this](const SimHttpRequest &, const QStringList &) { return userInfo(); });

    for (int k = 0; k < SimAccount::KindCount; ++k) {
        const auto kind = SimAccount::Kind(k);
        const QString base = s("/v2/") + SimAccount::collectionName(kind);
        router->addRoute("GET", base, [this, kind](const SimHttpRequest &r, const QStringList &) {
            return list(kind, r);
        });
        if (kind != SimAccount::Channels) {
            router->addRoute("DELETE", base + s("/*"),
                             [this, kind](const SimHttpRequest &, const QStringList &c) {
                                 return remove(kind, c.at(0));
                             });
        }
    }

    router->addRoute(
        "POST", s("/v2/devices"),
        [this](const SimHttpRequest &r, const QStringList &) { return createDevice(r); });
    router->addRoute(
        "POST", s("/v2/devices/*"),
        [this](const SimHttpRequest &r, const QStringList &c) { return updateDevice(c.at(0), r); });
    router->addRoute(
        "POST", s("/v2/contacts"),
        [this](const SimHttpRequest &r, const QStringList &) { return createContact(r); });
    router->addRoute("POST", s("/v2/contacts/*"),
                     [this](const SimHttpRequest &r, const QStringList &c) {
                         return updateContact(c.at(0), r);
                     });
    router->addRoute(
        "GET", s("/v2/channel-info"),
        [this](const SimHttpRequest &r, const QStringList &) { return channelInfo(r); });
    router->addRoute("POST", s("/v2/subscriptions"),
                     [this](const SimHttpRequest &r, const QStringList &) { return subscribe(r); });
    router->addRoute("POST", s("/v2/pushes"), [this](const SimHttpRequest &r, const QStringList &) {
        return createPush(r);
    });
    router->addRoute(
        "POST", s("/v2/pushes/*"),
        [this](const SimHttpRequest &r, const QStringList &c) { return updatePush(c.at(0), r); });
    router->addRoute("POST", s("/v2/ephemerals"),
                     [this](const SimHttpRequest &r, const QStringList &) { return ephemeral(r); });
    router->addRoute(
        "GET", s("/v2/permanents/phonebook_*"),
        [this](const SimHttpRequest &, const QStringList &c) { return phonebook(c.at(0)); });
}

SimHttpResponse SimRestApi::list(SimAccount::Kind kind, const SimHttpRequest &request) const
{
    int limit = MaxPageSize;
    if (request.hasQueryValue(s("limit"))) {
        bool ok = false;
        limit = request.queryValue(s("limit")).toInt(&ok);
        if (!ok || limit < 1)
            return SimHttpResponse::error(400, QStringLiteral("Invalid value for \"limit\""));
        limit = qMin(limit, int(MaxPageSize));
    }
    std::optional<qint64> after;
    if (request.hasQueryValue(s("modified_after"))) {
        bool ok = false;
        const double value = request.queryValue(s("modified_after")).toDouble(&ok);
        if (!ok)
            return SimHttpResponse::error(400,
                                          QStringLiteral("Invalid value for \"modified_after\""));
        after = SimCollection::toMicros(value);
    }
    // Listings are the bulk of the traffic: their pages are put together from the objects'
    // rendered text rather than serialised again on every request.
    const std::optional<SimCollection::Page> page = m_account->collection(kind).page(
        limit, request.queryValue(s("cursor")), after, m_urls->webUrl(),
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
    QJsonObject device{{s("nickname"), body.requireString(s("nickname"))}};
    for (const char *key : {"type", "kind", "fingerprint", "manufacturer", "model", "icon"}) {
        if (const std::optional<QString> value = body.optionalString(s(key)))
            device.insert(s(key), *value);
    }
    const std::optional<double> version = body.optionalNumber(s("app_version"));
    const std::optional<bool> pushable = body.optionalBool(s("pushable"));
    const std::optional<bool> hasSms = body.optionalBool(s("has_sms"));
    if (!body.ok())
        return body.error();
    if (!device.contains(s("type")))
        device.insert(s("type"), s("stream"));
    if (!device.contains(s("kind")))
        device.insert(s("kind"), device.value(s("type")));
    device.insert(s("app_version"), version.value_or(0));
    device.insert(s("pushable"), pushable.value_or(true));
    device.insert(s("has_sms"), hasSms.value_or(false));
    return reply(m_account->add(SimAccount::Devices, device));
}

SimHttpResponse SimRestApi::updateDevice(const QString &iden, const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    QJsonObject changes;
    for (const char *key : {"nickname", "fingerprint", "manufacturer", "model", "icon"}) {
        if (const std::optional<QString> value = body.optionalString(s(key)))
            changes.insert(s(key), *value);
    }
    if (const std::optional<double> version = body.optionalNumber(s("app_version")))
        changes.insert(s("app_version"), *version);
    for (const char *key : {"pushable", "has_sms"}) {
        if (const std::optional<bool> value = body.optionalBool(s(key)))
            changes.insert(s(key), *value);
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
    const QString name = body.requireString(s("name"));
    const QString email = body.requireString(s("email"));
    if (!body.ok())
        return body.error();
    const QString normalized = SimAccount::normalizeEmail(email);
    if (!normalized.contains(QLatin1Char('@')))
        return SimHttpResponse::error(400, QStringLiteral("Invalid email address"));
    for (const QJsonValue &v : m_account->collection(SimAccount::Contacts).allActive()) {
        if (v.toObject().value(s("email_normalized")).toString() == normalized)
            return SimHttpResponse::error(400, QStringLiteral("Contact already exists"));
    }
    return reply(m_account->add(SimAccount::Contacts, QJsonObject{
                                                          {s("name"), name},
                                                          {s("email"), email.trimmed()},
                                                          {s("email_normalized"), normalized},
                                                          {s("status"), s("user")},
                                                      }));
}

SimHttpResponse SimRestApi::updateContact(const QString &iden, const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    const QString name = body.requireString(s("name"));
    if (!body.ok())
        return body.error();
    const QJsonObject contact =
        m_account->update(SimAccount::Contacts, iden, QJsonObject{{s("name"), name}});
    if (contact.isEmpty())
        return notFound(QStringLiteral("Contact"));
    return reply(contact);
}

SimHttpResponse SimRestApi::channelInfo(const SimHttpRequest &request) const
{
    const QString tag = request.queryValue(s("tag"));
    if (tag.isEmpty())
        return SimHttpResponse::error(400, QStringLiteral("Missing required parameter \"tag\""));
    QJsonObject channel = m_account->channelByTag(tag);
    if (channel.isEmpty())
        return notFound(QStringLiteral("Channel"));
    QJsonObject info;
    for (const char *key : {"iden", "tag", "name", "description", "image_url", "website_url"}) {
        if (channel.contains(s(key)))
            info.insert(s(key), channel.value(s(key)));
    }
    info.insert(s("subscriber_count"), 12 + int(tag.size()) * 131);
    return reply(info);
}

SimHttpResponse SimRestApi::subscribe(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    const QString tag = body.requireString(s("channel_tag"));
    if (!body.ok())
        return body.error();
    const QJsonObject channel = m_account->channelByTag(tag);
    if (channel.isEmpty())
        return notFound(QStringLiteral("Channel"));
    for (const QJsonValue &v : m_account->collection(SimAccount::Subscriptions).allActive()) {
        if (v.toObject().value(s("channel")).toObject().value(s("tag")).toString() == tag)
            return SimHttpResponse::error(400,
                                          QStringLiteral("Already subscribed to this channel"));
    }
    QJsonObject summary;
    for (const char *key : {"iden", "tag", "name", "description", "image_url"}) {
        if (channel.contains(s(key)))
            summary.insert(s(key), channel.value(s(key)));
    }
    return reply(m_account->add(SimAccount::Subscriptions,
                                QJsonObject{{s("channel"), summary}, {s("muted"), false}}));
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
    if (const std::optional<bool> dismissed = body.optionalBool(s("dismissed")))
        changes.insert(s("dismissed"), *dismissed);
    if (const std::optional<QJsonArray> items = body.optionalItems(s("items")))
        changes.insert(s("items"), *items);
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
    body.requireString(s("type"));
    if (body.ok() && !body.optionalObject(s("push")))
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
    if (!device || !device->value(s("has_sms")).toBool())
        return notFound(QStringLiteral("Phonebook"));
    return reply(QJsonObject{{s("phonebook"), m_account->phonebook(deviceIden)}});
}
