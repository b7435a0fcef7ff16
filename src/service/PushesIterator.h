#pragma once

#include "ListingIterator.h"

#include <optional>

// Walks the paged push listing, hands every push to the sink, saves once at the end and
// reports {"count": number of listed pushes, "modified": newest modification seen}, or null
// when no page carried a "pushes" array. The listed pushes themselves are not kept: they are
// in the store, no caller reads them from the report, and a full listing of a large account
// would otherwise hold all of them in memory. Owns itself until the listing has ended.
class PushesIterator : public ListingIterator
{
    Q_OBJECT
public:
    // target: when not null only pushes with that "target_device_iden" are listed;
    // undismissed: dismissed pushes are stored but not listed.
    PushesIterator(QNetworkAccessManager *network, const QString &key, const QString &baseUrl,
                   bool undismissed, double modified, const QString &target,
                   std::shared_ptr<ListingSink> sink, ResultCallback rc);

    const QString target;
    const bool undismissed;

private:
    void takePage(const QJsonObject &reply) override;
    QJsonValue takeReport() override;
    bool save() override;

    struct Collected {
        qint64 count = 0;
        double modified = 0.0;
    };

    std::optional<Collected> procPushes;
};
