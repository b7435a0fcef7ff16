#pragma once

#include <QJsonObject>
#include <QString>

// Shared rules of the paged listings.
namespace ListingPage {
// base + path + limit [+ "&cursor=" + cursor] + "&modified_after=" + six decimals.
QString address(const QString &base, const QString &collection, int limit, const QString &cursor,
                double modified);
// The reply's cursor as text, or a null string when there is none.
QString cursorOf(const QJsonObject &reply);
// "active" counts only when present and boolean true.
bool isActive(const QJsonObject &object);
} // namespace ListingPage
