#include "RecordIterator.h"

#include "ListingPage.h"

namespace {

QStringList requiredMembers(RecordKind kind)
{
    switch (kind) {
    case RecordKindDevice:
        return {QStringLiteral("iden"), QStringLiteral("nickname")};
    case RecordKindContact:
        return {QStringLiteral("iden"), QStringLiteral("name")};
    default:
        return {QStringLiteral("iden")};
    }
}

} // namespace

QString RecordIterator::collectionOf(RecordKind kind)
{
    switch (kind) {
    case RecordKindDevice:
        return QStringLiteral("devices");
    case RecordKindContact:
        return QStringLiteral("contacts");
    case RecordKindGrant:
        return QStringLiteral("grants");
    case RecordKindSubscription:
        return QStringLiteral("subscriptions");
    case RecordKindChannel:
        return QStringLiteral("channels");
    }
    return QString();
}

RecordIterator::RecordIterator(QNetworkAccessManager *network, RecordKind k, const QString &key,
                               const QString &baseUrl, double time,
                               std::shared_ptr<ListingSink> sink, ResultCallback rc)
    : ListingIterator(network, collectionOf(k), key, baseUrl, time, std::move(sink), std::move(rc)),
      kind(k), member(collectionOf(k)), required(requiredMembers(k))
{}

void RecordIterator::takePage(const QJsonObject &reply)
{
    // A member that is not an array carries nothing, like an absent one.
    const QJsonValue records = reply.value(member);
    if (!records.isArray())
        return;
    if (!procRecords)
        procRecords = QJsonArray();
    for (const QJsonValue &item : records.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject object = item.toObject();
        if (sink)
            sink->putRecord(object, kind);
        if (!ListingPage::isActive(object))
            continue;
        bool listed = true;
        for (const QString &name : required) {
            const QJsonValue v = object.value(name);
            listed = listed && !v.isUndefined() && !v.isNull();
        }
        if (listed)
            procRecords->append(object);
    }
}

QJsonValue RecordIterator::takeReport()
{
    const QJsonObject userRecords{{member, procRecords.value_or(QJsonArray())}};
    procRecords.reset();
    return userRecords;
}

bool RecordIterator::save()
{
    procRecords.reset();
    return !sink || sink->saveRecords();
}

#include "moc_RecordIterator.cpp"
