/*
 * Builds the query address of a listing page and reads the reply fields that paging and filtering
 * depend on.
 */
#include "ListingPage.h"

#include <QUrl>

namespace ListingPage {

QString address(const QString &base, const QString &collection, int limit, const QString &cursor,
                double modified)
{
    QString url =
        base + QLatin1Char('/') + collection + QStringLiteral("?limit=") + QString::number(limit);
    if (!cursor.isNull())
        url += QStringLiteral("&cursor=") + QString::fromLatin1(QUrl::toPercentEncoding(cursor));
    // Fixed notation avoids an exponent: 1400000000.5 becomes 1400000000.500000.
    url += QStringLiteral("&modified_after=") + QString::number(modified, 'f', 6);
    return url;
}

QString cursorOf(const QJsonObject &reply)
{
    const QJsonValue cursor = reply.value(QLatin1String("cursor"));
    if (cursor.isString())
        return cursor.toString();
    // Seventeen significant digits let a numeric cursor survive the trip through text unchanged. A
    // cursor of another type counts as none, which ends the listing.
    if (cursor.isDouble())
        return QString::number(cursor.toDouble(), 'g', 17);
    return QString();
}

bool isActive(const QJsonObject &object)
{
    const QJsonValue active = object.value(QLatin1String("active"));
    return active.isBool() && active.toBool();
}

} // namespace ListingPage
