/*
 * Translates client calls into requests to the service's REST paths and starts a self-running job
 * for each. Calls that change or fetch a single thing build a JSON body where needed and go
 * through get(), post() or remove(), which add the base address and the key. File pushes are
 * handed to a FileUploader and listings to an iterator that writes to the shared sink. The caller
 * gets a handle to the running job, while the outcome arrives through the ResultCallback passed
 * in.
 */
#include "OrvendelAPI.h"

#include "FileUploader.h"
#include "StartedJob.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrl>

namespace {

// Adds a member unless its value is absent: a null QString or a null/undefined JSON value.
void put(QJsonObject &object, const char *name, const QString &value)
{
    // Only null means absent. An empty but non-null string is inserted, so a caller can send an
    // empty value on purpose.
    if (!value.isNull())
        object.insert(QLatin1String(name), value);
}

void put(QJsonObject &object, const char *name, const QJsonValue &value)
{
    // Zero, false and an empty string are values too and are inserted; a notification id of 0 is
    // sent.
    if (!value.isNull() && !value.isUndefined())
        object.insert(QLatin1String(name), value);
}

// For members that have to be in the body even when the caller has no text: put() would leave a
// null string out.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

OrvendelAPI::OrvendelAPI(QNetworkAccessManager *network, const QString &apiKey,
                         const QString &baseUrl, QObject *parent)
    : QObject(parent), manager(network), key(apiKey), base(baseUrl)
{
    // The paths used below begin with a slash, so trailing ones are cut from the base: "host/v2//"
    // becomes "host/v2", and adding "/pushes" gives "host/v2/pushes". A loop is used because there
    // may be several.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
}

// Picks the body member that names the receiver of a push. The same string argument thus travels
// as "device_iden" for 0, as "email" for 1 and as "channel_tag" for 4.
QString OrvendelAPI::targetKeyForType(int recordKind)
{
    switch (recordKind) {
    case 0:
        return QStringLiteral("device_iden");
    case 1:
        return QStringLiteral("email");
    case 4:
        return QStringLiteral("channel_tag");
    default:
        return QStringLiteral("unknown");
    }
}

// Keeps an identifier within one path segment or query value: "a/b" becomes "a%2Fb" and "a&b"
// becomes "a%26b". It is meant for addresses only; values in a JSON body go in unencoded.
QString OrvendelAPI::encoded(const QString &identifier)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

// The path is appended to the base as it is, so it must begin with a slash and have its variable
// parts already encoded.
OrvendelAPI::Worker OrvendelAPI::get(const QString &path, ResultCallback rc)
{
    return started(new OrvendelWorker(manager, base + path, "GET", key, std::move(rc)));
}

OrvendelAPI::Worker OrvendelAPI::post(const QString &path, const QString &body, ResultCallback rc)
{
    auto *worker = new OrvendelWorker(manager, base + path, "POST", key, std::move(rc));
    // The body is set before started() receives the worker, so that the request has its content
    // from the outset.
    worker->setBody(body);
    return started(worker);
}

// Serializes the object to compact UTF-8 JSON and passes it to the text overload. An object
// without members is sent as "{}", not as an empty body.
OrvendelAPI::Worker OrvendelAPI::post(const QString &path, const QJsonObject &body,
                                      ResultCallback rc)
{
    return post(path, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)),
                std::move(rc));
}

// Sends a DELETE without a body; the path alone names what is to go.
OrvendelAPI::Worker OrvendelAPI::remove(const QString &path, ResultCallback rc)
{
    return started(new OrvendelWorker(manager, base + path, "DELETE", key, std::move(rc)));
}

// Keeps the latest account reply in user. An error envelope also arrives as a successful reply, so
// it is recognised by its "error" member and clears the stored value instead of being taken for an
// account.
void OrvendelAPI::userInfoCallBack(const QJsonValue &reply)
{
    user = reply.toObject().contains(QLatin1String("error")) ? QJsonValue(QJsonValue::Null) : reply;
}

OrvendelAPI::Worker OrvendelAPI::getUserInfo(ResultCallback rc)
{
    // A second callback, bound to this object, updates user alongside the caller's own rc. It is
    // given a success handler only, so userInfoCallBack() is not its answer to a transport
    // failure.
    ResultCallback keep(this, [this](const QJsonValue &reply) { userInfoCallBack(reply); });
    return started(new OrvendelWorker(manager, base + QStringLiteral("/users/me"), "GET", key,
                                      std::move(rc), std::move(keep)));
}

// Registers a device whose type is fixed to "stream". Details passed as null strings are left out
// of the body, so the service sees only what the caller knows.
OrvendelAPI::Worker OrvendelAPI::createDevice(const QString &nickname, const QString &fingerprint,
                                              const QString &manufacturer, const QString &model,
                                              ResultCallback rc)
{
    QJsonObject body;
    put(body, "nickname", nickname);
    body.insert(QLatin1String("type"), QStringLiteral("stream"));
    put(body, "fingerprint", fingerprint);
    put(body, "manufacturer", manufacturer);
    put(body, "model", model);
    return post(QStringLiteral("/devices"), body, std::move(rc));
}

// A null nickname leaves the body as "{}", whereas an empty non-null one is sent as the new value.
OrvendelAPI::Worker OrvendelAPI::setDeviceNick(const QString &iden, const QString &nickname,
                                               ResultCallback rc)
{
    QJsonObject body;
    put(body, "nickname", nickname);
    return post(QStringLiteral("/devices/") + encoded(iden), body, std::move(rc));
}

// The iden goes into the path, so it is encoded first.
OrvendelAPI::Worker OrvendelAPI::deleteDevice(const QString &iden, ResultCallback rc)
{
    return remove(QStringLiteral("/devices/") + encoded(iden), std::move(rc));
}

// Either argument may be null and is then missing from the body; nothing here checks the form of
// the email.
OrvendelAPI::Worker OrvendelAPI::createContact(const QString &name, const QString &email,
                                               ResultCallback rc)
{
    QJsonObject body;
    put(body, "name", name);
    put(body, "email", email);
    return post(QStringLiteral("/contacts"), body, std::move(rc));
}

// Posts to the contact's own path, which is what sets it apart from createContact(): the iden is
// in the address and only the name is in the body.
OrvendelAPI::Worker OrvendelAPI::setContactName(const QString &iden, const QString &name,
                                                ResultCallback rc)
{
    QJsonObject body;
    put(body, "name", name);
    return post(QStringLiteral("/contacts/") + encoded(iden), body, std::move(rc));
}

OrvendelAPI::Worker OrvendelAPI::deleteContact(const QString &iden, ResultCallback rc)
{
    return remove(QStringLiteral("/contacts/") + encoded(iden), std::move(rc));
}

// The tag stands in the query here. Without encoding, a tag such as "a&b" would be cut at the
// ampersand and start a second parameter.
OrvendelAPI::Worker OrvendelAPI::getChannelInfo(const QString &tag, ResultCallback rc)
{
    return get(QStringLiteral("/channel-info?tag=") + encoded(tag), std::move(rc));
}

// Here the tag travels inside the JSON body, so it must not be percent-encoded.
OrvendelAPI::Worker OrvendelAPI::subscribeChannel(const QString &tag, ResultCallback rc)
{
    QJsonObject body;
    put(body, "channel_tag", tag);
    return post(QStringLiteral("/subscriptions"), body, std::move(rc));
}

// Expects the iden of the subscription, not the channel tag that subscribeChannel() takes.
OrvendelAPI::Worker OrvendelAPI::unsubscribeFrom(const QString &iden, ResultCallback rc)
{
    return remove(QStringLiteral("/subscriptions/") + encoded(iden), std::move(rc));
}

// Last step shared by the typed pushes: adds the receiver and posts. The push is taken by value so
// that the added member stays out of the caller's object. For deviceType 1 and device "x", the
// member "email": "x" is added; a null device adds no receiver.
OrvendelAPI::Worker OrvendelAPI::pushObject(QJsonObject push, const QString &device, int deviceType,
                                            ResultCallback rc)
{
    // The temporary byte array lives until the end of this statement, so the pointer from
    // constData() stays valid throughout put().
    put(push, targetKeyForType(deviceType).toLatin1().constData(), device);
    return post(QStringLiteral("/pushes"), push, std::move(rc));
}

// The title member is present even when the caller passes null, while a null body is left out.
// pushObject() then adds the receiver.
OrvendelAPI::Worker OrvendelAPI::pushNote(const QString &device, int deviceType,
                                          const QString &title, const QString &body,
                                          ResultCallback rc)
{
    QJsonObject push{{QStringLiteral("type"), QStringLiteral("note")},
                     {QStringLiteral("title"), orEmpty(title)}};
    put(push, "body", body);
    return pushObject(push, device, deviceType, std::move(rc));
}

// Treats its fields as pushNote() does: the title is kept in any case, the url only when it is not
// null.
OrvendelAPI::Worker OrvendelAPI::pushLink(const QString &device, int deviceType,
                                          const QString &title, const QString &url,
                                          ResultCallback rc)
{
    QJsonObject push{{QStringLiteral("type"), QStringLiteral("link")},
                     {QStringLiteral("title"), orEmpty(title)}};
    put(push, "url", url);
    return pushObject(push, device, deviceType, std::move(rc));
}

// This type carries its heading in "name" instead of "title"; a null address is omitted.
OrvendelAPI::Worker OrvendelAPI::pushAddress(const QString &device, int deviceType,
                                             const QString &name, const QString &address,
                                             ResultCallback rc)
{
    QJsonObject push{{QStringLiteral("type"), QStringLiteral("address")},
                     {QStringLiteral("name"), orEmpty(name)}};
    put(push, "address", address);
    return pushObject(push, device, deviceType, std::move(rc));
}

// The items keep the order of the list, and an empty list is sent as an empty array rather than
// left out.
OrvendelAPI::Worker OrvendelAPI::pushList(const QString &device, int deviceType,
                                          const QString &title, const QStringList &items,
                                          ResultCallback rc)
{
    QJsonObject push{{QStringLiteral("type"), QStringLiteral("list")},
                     {QStringLiteral("title"), orEmpty(title)},
                     {QStringLiteral("items"), QJsonArray::fromStringList(items)}};
    return pushObject(push, device, deviceType, std::move(rc));
}

// Posts the object unchanged. Unlike the typed pushes it adds neither a type nor a receiver, so
// the caller must have put both in.
OrvendelAPI::Worker OrvendelAPI::sendPush(const QJsonObject &push, ResultCallback rc)
{
    return post(QStringLiteral("/pushes"), push, std::move(rc));
}

// Pushes a file read from an address and leaves the source in place, since setFile() is called
// with its default. The uploader receives the base already stripped of trailing slashes.
QPointer<FileUploader> OrvendelAPI::pushFile(const QString &device, int deviceType,
                                             const QString &name, const QString &type,
                                             const QUrl &url, ResultCallback rc,
                                             ProgressHandler progress)
{
    auto *uploader = new FileUploader(manager, key, base, device, deviceType, name, type,
                                      std::move(rc), std::move(progress));
    // The source has to be set before started(), because the uploader looks after itself from then
    // on.
    uploader->setFile(url);
    return started(uploader);
}

// Takes the content from memory, so there is no source file to read or remove. The type of the
// fifth argument, QByteArray or QUrl, selects between this overload and the one above.
QPointer<FileUploader> OrvendelAPI::pushFile(const QString &device, int deviceType,
                                             const QString &name, const QString &type,
                                             const QByteArray &data, ResultCallback rc,
                                             ProgressHandler progress)
{
    auto *uploader = new FileUploader(manager, key, base, device, deviceType, name, type,
                                      std::move(rc), std::move(progress));
    uploader->setData(data);
    return started(uploader);
}

// Lets the caller hand over a temporary file: with deleteWhenDone true, the uploader removes it
// whether or not the upload succeeds. The flag stands before the callback, which tells this
// overload from the first.
QPointer<FileUploader> OrvendelAPI::pushFile(const QString &device, int deviceType,
                                             const QString &name, const QString &type,
                                             const QUrl &url, bool deleteWhenDone,
                                             ResultCallback rc, ProgressHandler progress)
{
    auto *uploader = new FileUploader(manager, key, base, device, deviceType, name, type,
                                      std::move(rc), std::move(progress));
    uploader->setFile(url, deleteWhenDone);
    return started(uploader);
}

// The body is a fixed JSON text, so it goes through the text overload of post() without being
// built as an object.
OrvendelAPI::Worker OrvendelAPI::dismissPush(const QString &iden, ResultCallback rc)
{
    return post(QStringLiteral("/pushes/") + encoded(iden),
                QStringLiteral(R"({"dismissed": true})"), std::move(rc));
}

// Posts to the same path as dismissPush() with the flag reversed; the two bodies should be kept in
// step.
OrvendelAPI::Worker OrvendelAPI::undismissPush(const QString &iden, ResultCallback rc)
{
    return post(QStringLiteral("/pushes/") + encoded(iden),
                QStringLiteral(R"({"dismissed": false})"), std::move(rc));
}

// Sends the whole array given, so a caller changing one entry passes the others along with it.
OrvendelAPI::Worker OrvendelAPI::setItems(const QString &iden, const QJsonArray &items,
                                          ResultCallback rc)
{
    return post(QStringLiteral("/pushes/") + encoded(iden),
                QJsonObject{{QStringLiteral("items"), items}}, std::move(rc));
}

// Removes the push itself, whereas dismissPush() only changes a flag on it.
OrvendelAPI::Worker OrvendelAPI::deletePush(const QString &iden, ResultCallback rc)
{
    return remove(QStringLiteral("/pushes/") + encoded(iden), std::move(rc));
}

// Wraps a message for delivery to kinds of client instead of to one receiver. Two types are
// involved: the outer one is fixed to "push", and the inner one, such as "clip" or "dismissal", is
// set by the caller in the message.
OrvendelAPI::Worker OrvendelAPI::ephemeral(const QJsonArray &targets, const QJsonObject &message,
                                           ResultCallback rc)
{
    const QJsonObject wrapper{{QStringLiteral("type"), QStringLiteral("push")},
                              {QStringLiteral("targets"), targets},
                              {QStringLiteral("push"), message}};
    return post(QStringLiteral("/ephemerals"), wrapper, std::move(rc));
}

// The device given is the sender, and its iden is written to both device members. Null arguments
// leave their members out.
OrvendelAPI::Worker OrvendelAPI::sendClip(const QString &text, const QString &device,
                                          const QString &user, ResultCallback rc)
{
    QJsonObject clip{{QStringLiteral("type"), QStringLiteral("clip")}};
    put(clip, "body", text);
    put(clip, "device_iden", device);
    put(clip, "source_device_iden", device);
    put(clip, "source_user_iden", user);
    return ephemeral({QStringLiteral("stream"), QStringLiteral("android"), QStringLiteral("ios")},
                     clip, std::move(rc));
}

// The id is a JSON value so that it keeps the type it came with: 7 is sent as a number and "7" as
// a string. Of the remaining details, those that are null are left out.
OrvendelAPI::Worker OrvendelAPI::sendDismissal(const QJsonValue &notificationId,
                                               const QString &packageName,
                                               const QString &notificationTag,
                                               const QString &device, const QString &user,
                                               const QString &conversationIden,
                                               const QString &triggerAction, ResultCallback rc)
{
    QJsonObject dismissal{{QStringLiteral("type"), QStringLiteral("dismissal")}};
    put(dismissal, "notification_id", notificationId);
    put(dismissal, "package_name", packageName);
    put(dismissal, "notification_tag", notificationTag);
    put(dismissal, "source_user_iden", user);
    put(dismissal, "source_device_iden", device);
    put(dismissal, "trigger_action", triggerAction);
    put(dismissal, "conversation_iden", conversationIden);
    // The targets differ from those of sendClip() and replyText(): "ios" is not among them.
    return ephemeral({QStringLiteral("stream"), QStringLiteral("android")}, dismissal,
                     std::move(rc));
}

// For a dismissal without an action: the null string passed on makes put() leave "trigger_action"
// out.
OrvendelAPI::Worker OrvendelAPI::sendDismissal(const QJsonValue &notificationId,
                                               const QString &packageName,
                                               const QString &notificationTag,
                                               const QString &device, const QString &user,
                                               const QString &conversationIden, ResultCallback rc)
{
    return sendDismissal(notificationId, packageName, notificationTag, device, user,
                         conversationIden, QString(), std::move(rc));
}

// Six strings stand side by side, so swapping two of them still compiles. The target device comes
// before the source user and source device, and the text becomes the "message" member.
OrvendelAPI::Worker OrvendelAPI::replyText(const QString &text, const QString &packageName,
                                           const QString &targetDevice, const QString &sourceUser,
                                           const QString &sourceDevice, const QString &conversation,
                                           ResultCallback rc)
{
    QJsonObject reply{{QStringLiteral("type"), QStringLiteral("messaging_extension_reply")}};
    put(reply, "package_name", packageName);
    put(reply, "target_device_iden", targetDevice);
    put(reply, "source_user_iden", sourceUser);
    put(reply, "message", text);
    put(reply, "source_device_iden", sourceDevice);
    put(reply, "conversation_iden", conversation);
    return ephemeral({QStringLiteral("stream"), QStringLiteral("android"), QStringLiteral("ios")},
                     reply, std::move(rc));
}

// The "phonebook_" prefix is part of the path and stays outside the encoding: iden "ab" gives
// "/permanents/phonebook_ab".
OrvendelAPI::Worker OrvendelAPI::getPhonebookFor(const QString &deviceIden, ResultCallback rc)
{
    return get(QStringLiteral("/permanents/phonebook_") + encoded(deviceIden), std::move(rc));
}

// Common start of the record listings; the kind says which records are fetched. The iterator
// shares ownership of nothing but what it is given here, and its sink is the one getPushes() uses
// too.
OrvendelAPI::Listing OrvendelAPI::getRecordsModifiedAfter(RecordKind kind, double time,
                                                          ResultCallback rc)
{
    return started(new RecordIterator(manager, kind, key, base, time, sink, std::move(rc)));
}

// This and the other listings without a time argument pass 0 as the starting time, where their
// ModifiedAfter partners pass the caller's.
OrvendelAPI::Listing OrvendelAPI::getDevicesListing(ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindDevice, 0, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getDevicesModifiedAfter(double time, ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindDevice, time, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getContactsListing(ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindContact, 0, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getContactsModifiedAfter(double time, ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindContact, time, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getGrantsListing(ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindGrant, 0, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getGrantsModifiedAfter(double time, ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindGrant, time, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getSubscriptionsListing(ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindSubscription, 0, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getSubscriptionsModifiedAfter(double time, ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindSubscription, time, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getChannelsListing(ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindChannel, 0, std::move(rc));
}

OrvendelAPI::Listing OrvendelAPI::getChannelsModifiedAfter(double time, ResultCallback rc)
{
    return getRecordsModifiedAfter(RecordKindChannel, time, std::move(rc));
}

// The argument order changes on the way to the iterator: target comes first here but after
// undismissed and time there. A bool and a double convert to each other silently, so a swap of
// those two would still compile.
QPointer<PushesIterator> OrvendelAPI::getPushes(const QString &target, bool undismissed,
                                                double time, ResultCallback rc)
{
    return started(
        new PushesIterator(manager, key, base, undismissed, time, target, sink, std::move(rc)));
}

#include "moc_OrvendelAPI.cpp"
