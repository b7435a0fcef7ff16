#pragma once

#include "SimHttpRequest.h"

#include <QJsonArray>
#include <QList>

// The requests the service received, oldest first, for tests to check what a client sent.
class SimRequestLog
{
public:
    static constexpr int MaxEntries = 20000;

    void append(const SimHttpRequest &request);
    void clear() { m_entries.clear(); }
    const QList<SimHttpRequest> &entries() const { return m_entries; }
    // Requests whose method matches (empty: any) and whose raw path contains the text.
    QList<SimHttpRequest> matching(const QByteArray &method, const QString &pathContains) const;
    // [{"method", "target", "headers": {name: value}, "body"}]
    QJsonArray toJson() const;

private:
    QList<SimHttpRequest> m_entries;
};
