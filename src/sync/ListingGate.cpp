#include "ListingGate.h"

#include <QJsonObject>
#include <QTimer>
#include <utility>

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
    report.reset();
    // An error envelope or a failure leaves no report.
    QObject *listing = starter(ResultCallback(this, [this](const QJsonValue &reply) {
        if (!reply.toObject().contains(QLatin1String("error")))
            report = reply;
    }));
    running = listing;
    if (listing)
        connect(listing, &QObject::destroyed, this, &ListingGate::ended);
}

void ListingGate::ended()
{
    running = nullptr;
    const std::optional<QJsonValue> outcome = std::exchange(report, std::nullopt);
    const bool completed = outcome.has_value();
    if (endHandler)
        endHandler(completed, outcome.value_or(QJsonValue()));
    if (dirty) {
        begin();
    } else if (!completed) {
        retryTimer->start(nextRetryMs);
        nextRetryMs = qMin(maxRetryMs, nextRetryMs * 2);
    } else {
        nextRetryMs = firstRetryMs;
    }
}

#include "moc_ListingGate.cpp"
