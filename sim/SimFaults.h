#pragma once

#include "SimFault.h"
#include "SimHttpRequest.h"
#include "SimHttpResponse.h"

#include <QJsonArray>
#include <QList>
#include <functional>
#include <optional>

// The faults waiting for requests. Each fault counts its own matching requests: the first
// `skip` go through, the next `count` (or all) are hit; a used-up fault goes away.
class SimFaults
{
public:
    int add(const SimFault &fault);
    void remove(int id);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QJsonArray toJson() const;

    // The fault that hits this request, if any (and counts the request for every match).
    std::optional<SimFault> take(const SimHttpRequest &request);

    // The reply for a request that a fault hit. `carryOut` runs the request normally (for
    // the kinds that answer with the real reply, late or cut short).
    static SimHttpResponse apply(const SimFault &fault,
                                 const std::function<SimHttpResponse()> &carryOut);

private:
    static SimHttpResponse endlessBody(const SimFault &fault);

    struct Entry {
        int id;
        SimFault fault;
        int seen = 0;
        int hit = 0;
    };
    QList<Entry> m_entries;
    int m_nextId = 1;
};
