#pragma once

#include "RecordKind.h"

class QJsonObject;

// Where the listing iterators put what they fetch, so that the layer above decides how it is
// kept. Objects arrive in page order; a save follows once per listing, when it has ended in any
// way (last page, error envelope, failure or cancel), and covers what was put before it.
class ListingSink
{
public:
    virtual ~ListingSink() = default;
    virtual void putPush(const QJsonObject &push) = 0;
    // Whether what was put before is now kept.
    virtual bool savePushes() = 0;
    virtual void putRecord(const QJsonObject &record, RecordKind kind) = 0;
    virtual bool saveRecords() = 0;
};
