#include "SimHttpRequest.h"

#include <QUrl>

namespace {

QByteArray rawQuery(const QByteArray &target)
{
    const int q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

// Splits the raw query ourselves so that an encoded "&" or "=" inside a value stays in it.
QString findQueryValue(const QByteArray &query, const QString &key, bool *found)
{
    *found = false;
    const QList<QByteArray> pairs = query.split('&');
    for (const QByteArray &pair : pairs) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        const QByteArray rawKey = eq < 0 ? pair : pair.left(eq);
        const QByteArray rawValue = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        if (QUrl::fromPercentEncoding(rawKey) != key)
            continue;
        *found = true;
        return QUrl::fromPercentEncoding(rawValue);
    }
    return QString();
}

} // namespace

QByteArray SimHttpRequest::rawPath() const
{
    const int q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QString SimHttpRequest::path() const
{
    return QUrl::fromPercentEncoding(rawPath());
}

QStringList SimHttpRequest::segments() const
{
    QStringList result;
    const QList<QByteArray> parts = rawPath().split('/');
    for (const QByteArray &part : parts) {
        if (!part.isEmpty())
            result << QUrl::fromPercentEncoding(part);
    }
    return result;
}

QString SimHttpRequest::queryValue(const QString &key) const
{
    bool found = false;
    return findQueryValue(rawQuery(target), key, &found);
}

bool SimHttpRequest::hasQueryValue(const QString &key) const
{
    bool found = false;
    findQueryValue(rawQuery(target), key, &found);
    return found;
}

QByteArray SimHttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool SimHttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
