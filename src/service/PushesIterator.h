#pragma once

#include "OrvendelWorker.h"
#include "ResultCallback.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <optional>

// Walks the paged push listing, writes every push into the store, saves once at the end and
// reports {"pushes": [listed pushes], "modified": newest modification seen}, or null when no
// page carried a "pushes" array. Owns itself until the listing has ended.
class PushesIterator : public QObject
{
    Q_OBJECT
public:
    // target: when not null only pushes with that "target_device_iden" are listed;
    // undismissed: dismissed pushes are stored but not listed.
    static QPointer<PushesIterator> initWithKey(const QString &key, const QString &baseUrl,
                                                bool undismissed, double modified,
                                                const QString &target, ResultCallback rc);
    void cancel();
    bool isRunning() const { return !finished; }

    const QString key;
    const double modified;
    const QString target;
    const bool undismissed;
    const int limit = 100;

private:
    PushesIterator(const QString &key, const QString &baseUrl, bool undismissed, double modified,
                   const QString &target, ResultCallback rc);
    void requestPage(const QString &cursor);
    void internalCallback(const QJsonValue &reply);
    void internalErrback(const ServiceError &error);
    void end();

    struct Collected {
        QJsonArray pushes;
        double modified = 0.0;
    };

    const QString base;
    ResultCallback result;
    bool canceled = false;
    bool finished = false;
    QPointer<OrvendelWorker> pushWorker;
    std::optional<Collected> procPushes;
    QJsonValue userPushes = QJsonValue::Null;
};
