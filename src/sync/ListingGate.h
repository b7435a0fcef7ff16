#pragma once

#include "ResultCallback.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QTimer;

// Runs the listings of one collection one at a time. A request while a listing runs only
// marks the collection dirty, and one more listing starts when the running one ends, from
// the cursor that listing left: a burst of change announcements costs two listings, not one
// each. A listing that fails (transfer failure, or an error envelope: also what a listing
// the store could not save ends with) is started again after a pause that doubles from
// `firstRetryMs` up to `maxRetryMs`, until one completes, so that a change announced while the
// service was failing is not left behind once it recovers. So is a listing that ends without
// reporting at all (cancelled).
class ListingGate : public QObject
{
    Q_OBJECT
public:
    // Starts one listing that reports to the given callback and returns it (it deletes itself
    // when it ends), or returns null when no listing can start (signed out).
    using Starter = std::function<QObject *(ResultCallback rc)>;
    // Told when a listing has ended: whether it completed, and what it reported when it did.
    using EndHandler = std::function<void(bool completed, const QJsonValue &report)>;

    static constexpr int DefaultFirstRetryMs = 2000;
    static constexpr int DefaultMaxRetryMs = 30000;

    explicit ListingGate(Starter starter, QObject *parent = nullptr);
    ~ListingGate() override;

    void setEndHandler(EndHandler handler) { endHandler = std::move(handler); }
    void setRetryDelays(int firstMs, int maxMs);

    void request();
    bool isRunning() const { return running != nullptr; }
    bool isRetryPending() const;

private:
    void begin();
    void ended();

    Starter starter;
    EndHandler endHandler;
    QPointer<QObject> running;
    QTimer *retryTimer;
    int firstRetryMs = DefaultFirstRetryMs;
    int maxRetryMs = DefaultMaxRetryMs;
    int nextRetryMs = DefaultFirstRetryMs;
    bool dirty = false;
    // What the running listing reported, once it has completed; a listing that ends without a
    // report (failed, or cancelled by anyone) counts as failed.
    std::optional<QJsonValue> report;
};
