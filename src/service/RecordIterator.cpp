#include "RecordIterator.h"

#include "CoreDataHelper.h"
#include "ListingPage.h"
#include "Utility.h"

RecordIterator::RecordIterator(Collection c, const QString &k, const QString &baseUrl, double time,
                               ResultCallback rc)
    : key(k), modified(time), collection(std::move(c)), base(baseUrl), result(std::move(rc))
{}

void RecordIterator::start()
{
    requestPage(QString());
}

void RecordIterator::requestPage(const QString &cursor)
{
    const QString url = ListingPage::address(base, collection.member, limit, cursor, modified);
    pushWorker = OrvendelWorker::initWithURLString(
        url, "GET", key,
        ResultCallback(
            this, [this](const QJsonValue &reply) { internalCallback(reply); },
            [this](const ServiceError &error) { internalErrback(error); }));
}

void RecordIterator::internalCallback(const QJsonValue &value)
{
    pushWorker = nullptr;
    const QJsonObject reply = value.toObject();
    if (reply.contains(QLatin1String("error"))) {
        CoreDataHelper::saveDevices();
        end();
        Utility::invokeSelector(result.callback, result.sender, value);
        return;
    }

    // The service prepares the next page while this one goes into the store.
    const QString cursor = ListingPage::cursorOf(reply);
    if (!cursor.isNull())
        requestPage(cursor);

    // A member that is not an array carries nothing, like an absent one.
    const QJsonValue records = reply.value(collection.member);
    if (records.isArray()) {
        if (!procRecords) {
            procRecords = QJsonArray();
        }
        for (const QJsonValue &item : records.toArray()) {
            if (!item.isObject())
                continue;
            const QJsonObject object = item.toObject();
            CoreDataHelper::updateInsertOrDeleteDevice(object, collection.kind);
            if (!ListingPage::isActive(object))
                continue;
            bool listed = true;
            for (const QString &member : collection.required) {
                const QJsonValue v = object.value(member);
                listed = listed && !v.isUndefined() && !v.isNull();
            }
            if (listed)
                procRecords->append(object);
        }
    }

    if (canceled || !cursor.isNull())
        return;

    userRecords = QJsonObject{{collection.member, procRecords.value_or(QJsonArray())}};
    procRecords.reset();
    CoreDataHelper::saveDevices();
    end();
    Utility::invokeSelector(result.callback, result.sender, userRecords);
}

void RecordIterator::internalErrback(const ServiceError &error)
{
    pushWorker = nullptr;
    CoreDataHelper::saveDevices();
    end();
    Utility::invokeSelector(result.errback, result.sender, error);
}

void RecordIterator::cancel()
{
    if (finished)
        return;
    CoreDataHelper::saveDevices();
    if (pushWorker)
        pushWorker->cancel();
    pushWorker = nullptr;
    canceled = true;
    end();
}

void RecordIterator::end()
{
    finished = true;
    deleteLater();
}

// Each iterator owns itself until its listing ends (see RecordIterator::end).
QPointer<DevicesIterator> DevicesIterator::initWithKey(const QString &key, const QString &baseUrl,
                                                       double modified, ResultCallback rc)
{
    auto *iterator = new DevicesIterator(
        {QStringLiteral("devices"), 0, {QStringLiteral("iden"), QStringLiteral("nickname")}}, key,
        baseUrl, modified, std::move(rc));
    iterator->start();
    return iterator;
}

QPointer<ContactsIterator> ContactsIterator::initWithKey(const QString &key, const QString &baseUrl,
                                                         double modified, ResultCallback rc)
{
    auto *iterator = new ContactsIterator(
        {QStringLiteral("contacts"), 1, {QStringLiteral("iden"), QStringLiteral("name")}}, key,
        baseUrl, modified, std::move(rc));
    iterator->start();
    return iterator;
}

QPointer<GrantsIterator> GrantsIterator::initWithKey(const QString &key, const QString &baseUrl,
                                                     double modified, ResultCallback rc)
{
    auto *iterator = new GrantsIterator({QStringLiteral("grants"), 2, {QStringLiteral("iden")}},
                                        key, baseUrl, modified, std::move(rc));
    iterator->start();
    return iterator;
}

QPointer<SubscriptionsIterator> SubscriptionsIterator::initWithKey(const QString &key,
                                                                   const QString &baseUrl,
                                                                   double modified,
                                                                   ResultCallback rc)
{
    auto *iterator =
        new SubscriptionsIterator({QStringLiteral("subscriptions"), 3, {QStringLiteral("iden")}},
                                  key, baseUrl, modified, std::move(rc));
    iterator->start();
    return iterator;
}

QPointer<ChannelsIterator> ChannelsIterator::initWithKey(const QString &key, const QString &baseUrl,
                                                         double modified, ResultCallback rc)
{
    auto *iterator = new ChannelsIterator({QStringLiteral("channels"), 4, {QStringLiteral("iden")}},
                                          key, baseUrl, modified, std::move(rc));
    iterator->start();
    return iterator;
}
