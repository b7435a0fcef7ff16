#include "SimRequestLog.h"

#include <QJsonObject>

void SimRequestLog::append(const SimHttpRequest &request)
{
    if (m_entries.size() >= MaxEntries)
        m_entries.removeFirst();
    m_entries.append(request);
}

QList<SimHttpRequest> SimRequestLog::matching(const QByteArray &method,
                                              const QString &pathContains) const
{
    QList<SimHttpRequest> result;
    for (const SimHttpRequest &r : m_entries) {
        if ((method.isEmpty() || r.method == method) &&
            QString::fromUtf8(r.target).contains(pathContains))
            result.append(r);
    }
    return result;
}

QJsonArray SimRequestLog::toJson() const
{
    QJsonArray result;
    for (const SimHttpRequest &r : m_entries) {
        QJsonObject headers;
        for (const auto &h : r.headers)
            headers.insert(QString::fromLatin1(h.first), QString::fromLatin1(h.second));
        result.append(QJsonObject{
            {QStringLiteral("method"), QString::fromLatin1(r.method)},
            {QStringLiteral("target"), QString::fromUtf8(r.target)},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("body"), QString::fromUtf8(r.body)},
        });
    }
    return result;
}
