#include "PushesIterator.h"

#include "CoreDataHelper.h"
#include "ListingPage.h"
#include "Utility.h"

PushesIterator::PushesIterator(const QString &k, const QString &baseUrl, bool onlyUndismissed,
                               double time, const QString &targetIden, ResultCallback rc)
    : key(k), modified(time), target(targetIden), undismissed(onlyUndismissed), base(baseUrl),
      result(std::move(rc))
{}

QPointer<PushesIterator> PushesIterator::initWithKey(const QString &key, const QString &baseUrl,
                                                     bool undismissed, double modified,
                                                     const QString &target, ResultCallback rc)
{
    // Owns itself until the listing ends (see end()).
    auto *iterator = new PushesIterator(key, baseUrl, undismissed, modified, target, std::move(rc));
    iterator->requestPage(QString());
    return iterator;
}

void PushesIterator::requestPage(const QString &cursor)
{
    const QString url =
        ListingPage::address(base, QStringLiteral("pushes"), limit, cursor, modified);
    pushWorker = OrvendelWorker::initWithURLString(
        url, "GET", key,
        ResultCallback(
            this, [this](const QJsonValue &reply) { internalCallback(reply); },
            [this](const ServiceError &error) { internalErrback(error); }));
}

void PushesIterator::internalCallback(const QJsonValue &value)
{
    pushWorker = nullptr;
    const QJsonObject reply = value.toObject();
    if (reply.contains(QLatin1String("error"))) {
        procPushes.reset();
        CoreDataHelper::savePushes();
        end();
        Utility::invokeSelector(result.callback, result.sender, value);
        return;
    }

    // The service prepares the next page while this one goes into the store.
    const QString cursor = ListingPage::cursorOf(reply);
    if (!cursor.isNull())
        requestPage(cursor);

    const QJsonValue pushes = reply.value(QLatin1String("pushes"));
    if (pushes.isArray()) {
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
            CoreDataHelper::updateInsertOrDeletePush(push);
            const bool targetPasses =
                target.isNull() || (pushTarget.isString() && pushTarget.toString() == target);
            if (targetPasses && active && !(undismissed && dismissed))
                procPushes->pushes.append(push);
            if (pushModified > procPushes->modified)
                procPushes->modified = pushModified;
        }
    }

    if (canceled || !cursor.isNull())
        return;

    if (procPushes)
        userPushes = QJsonObject{{QStringLiteral("pushes"), procPushes->pushes},
                                 {QStringLiteral("modified"), procPushes->modified}};
    else
        userPushes = QJsonValue::Null;
    procPushes.reset();
    CoreDataHelper::savePushes();
    end();
    Utility::invokeSelector(result.callback, result.sender, userPushes);
}

void PushesIterator::internalErrback(const ServiceError &error)
{
    pushWorker = nullptr;
    procPushes.reset();
    CoreDataHelper::savePushes();
    end();
    Utility::invokeSelector(result.errback, result.sender, error);
}

void PushesIterator::cancel()
{
    if (finished)
        return;
    procPushes.reset();
    CoreDataHelper::savePushes();
    if (pushWorker)
        pushWorker->cancel();
    pushWorker = nullptr;
    canceled = true;
    end();
}

void PushesIterator::end()
{
    finished = true;
    deleteLater();
}
