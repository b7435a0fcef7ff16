#include "RecordIterator.h"

#include "CoreDataHelper.h"
#include "ListingPage.h"

RecordIterator::RecordIterator(Collection c, const QString &key, const QString &baseUrl,
                               double time, ResultCallback rc)
    : ListingIterator(c.member, key, baseUrl, time, std::move(rc)), collection(std::move(c))
{}

void RecordIterator::takePage(const QJsonObject &reply)
{
    // A member that is not an array carries nothing, like an absent one.
    const QJsonValue records = reply.value(collection.member);
    if (!records.isArray())
        return;
    if (!procRecords)
        procRecords = QJsonArray();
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

QJsonValue RecordIterator::takeReport()
{
    const QJsonObject userRecords{{collection.member, procRecords.value_or(QJsonArray())}};
    procRecords.reset();
    return userRecords;
}

void RecordIterator::save()
{
    procRecords.reset();
    CoreDataHelper::saveDevices();
}

// Each iterator owns itself until its listing ends (see ListingIterator).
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
