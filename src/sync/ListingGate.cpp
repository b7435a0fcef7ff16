#include "ListingGate.h"

#include <QJsonObject>
#include <QTimer>

ListingGate::ListingGate(Starter start, QObject *parent)
    : QObject(parent), starter(std::move(start)), retryTimer(new QTimer(this))
{
    retryTimer->setSingleShot(true);
    connect(retryTimer, &QTimer::timeout, this, &ListingGate::begin);
}

ListingGate::~ListingGate()
{
    // A listing still running may end after us; it must not reach a gate that has gone.
    if (running)
        disconnect(running, nullptr, this, nullptr);
}

void ListingGate::setRetryDelays(int firstMs, int maxMs)
{
    firstRetryMs = qMax(1, firstMs);
    maxRetryMs = qMax(firstRetryMs, maxMs);
    nextRetryMs = firstRetryMs;
}

bool ListingGate::isRetryPending() const
{
    return retryTimer->isActive();
}

void ListingGate::request()
{
    if (running) {
        dirty = true;
        return;
    }
    begin();
}

void ListingGate::begin()
{
    retryTimer->stop();
    dirty = false;
    failed = false;
    QObject *listing = starter(ResultCallback(
        this,
        [this](const QJsonValue &reply) {
            if (reply.toObject().contains(QLatin1String("error")))
                failed = true;
        },
        [this](const ServiceError &) { failed = true; }));
    running = listing;
    if (listing)
        connect(listing, &QObject::destroyed, this, &ListingGate::ended);
}

void ListingGate::ended()
{
    running = nullptr;
    const bool completed = !failed;
    if (endHandler)
        endHandler(completed);
    if (dirty) {
        begin();
    } else if (!completed) {
        retryTimer->start(nextRetryMs);
        nextRetryMs = qMin(maxRetryMs, nextRetryMs * 2);
    } else {
        nextRetryMs = firstRetryMs;
    }
}
