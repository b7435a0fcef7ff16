#include "AgeText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

QString AgeText::text(double time, double now, const QLocale &locale)
{
    const double d = std::fabs(now - time);
    if (d > Limit)
        return mediumDate(time, locale);
    const qint64 seconds = qint64(std::floor(d));
    const qint64 minutes = seconds / 60;
    if (d < 5)
        return QStringLiteral("Just now");
    if (d < 60)
        return QStringLiteral("%1 seconds ago").arg(seconds);
    if (d < 120)
        return QStringLiteral("A minute ago");
    if (minutes < 60)
        return QStringLiteral("%1 minutes ago").arg(minutes);
    if (minutes < 120)
        return QStringLiteral("An hour ago");
    if (minutes < 1440)
        return QStringLiteral("%1 hours ago").arg(minutes / 60);
    if (minutes < 2880)
        return QStringLiteral("Yesterday");
    if (minutes < 10080)
        return QStringLiteral("%1 days ago").arg(minutes / 1440);
    return QStringLiteral("Last week");
}

QString AgeText::mediumDate(double time, const QLocale &locale)
{
    // Qt knows only short and long date formats: the long one without its weekday and with
    // the month abbreviated is what other toolkits call medium.
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("dddd[,.]?\\s*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    const QDate date = QDateTime::fromMSecsSinceEpoch(qint64(time * 1000.0)).date();
    return locale.toString(date, format.trimmed());
}

AgeText::Clock AgeText::systemClock()
{
    return [] {
        return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    };
}
