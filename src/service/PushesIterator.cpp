#include "PushesIterator.h"

#include "ListingPage.h"

#include <QJsonArray>

PushesIterator::PushesIterator(QNetworkAccessManager *network, const QString &key,
                               const QString &baseUrl, bool onlyUndismissed, double time,
                               const QString &targetIden, std::shared_ptr<ListingSink> sink,
                               ResultCallback rc)
    : ListingIterator(network, QStringLiteral("pushes"), key, baseUrl, time, std::move(sink),
                      std::move(rc)),
      target(targetIden), undismissed(onlyUndismissed)
{}

void PushesIterator::takePage(const QJsonObject &reply)
{
    const QJsonValue pushes = reply.value(QLatin1String("pushes"));
    if (!pushes.isArray())
        return;
    if (!procPushes)
        procPushes = Collected();
    for (const QJsonValue &item : pushes.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject push = item.toObject();
        const bool active = ListingPage::isActive(push);
        const bool dismissed = push.value(QLatin1String("dismissed")).toBool(false);
        const double pushModified = push.value(QLatin1String("modified")).toDouble(0.0);
        const QJsonValue pushTarget = push.value(QLatin1String("target_device_iden"));
        if (sink)
            sink->putPush(push);
        const bool targetPasses =
            target.isNull() || (pushTarget.isString() && pushTarget.toString() == target);
        if (targetPasses && active && !(undismissed && dismissed))
            ++procPushes->count;
        if (pushModified > procPushes->modified)
            procPushes->modified = pushModified;
    }
}

QJsonValue PushesIterator::takeReport()
{
    QJsonValue userPushes = QJsonValue::Null;
    if (procPushes)
        userPushes = QJsonObject{{QStringLiteral("count"), procPushes->count},
                                 {QStringLiteral("modified"), procPushes->modified}};
    procPushes.reset();
    return userPushes;
}

bool PushesIterator::save()
{
    procPushes.reset();
    return !sink || sink->savePushes();
}

#include "moc_PushesIterator.cpp"
