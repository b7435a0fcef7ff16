/*
 * Turns the distance between two times into a short translated phrase or, for older times, a date.
 * The phrase is chosen by testing ever wider ranges in order, so each test relies on the narrower
 * ones before it having failed. Times are in seconds since the epoch throughout, the unit the
 * system clock here returns too.
 */
#include "AgeText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

// The NOOP macros at the call sites only mark the literals for extraction; the lookup happens
// here, so both must name the same "AgeText" context.
QString ageWord(Translations::Wording wording, const char *text, int n = -1)
{
    return Translations::text(wording, "AgeText", text, n);
}

} // namespace

QString AgeText::text(double time, double now, const QLocale &locale, Translations::Wording wording)
{
    const double d = std::fabs(now - time);
    if (d > Limit)
        return mediumDate(time, locale);
    // Units are rounded down: 59.9 seconds reads as 59 seconds, and 150 seconds as 2 minutes.
    const qint64 seconds = qint64(std::floor(d));
    const qint64 minutes = seconds / 60;
    if (d < 5)
        return ageWord(wording, QT_TRANSLATE_NOOP("AgeText", "Just now"));
    if (d < 60)
        return ageWord(wording, QT_TRANSLATE_N_NOOP("AgeText", "%n seconds ago"), int(seconds));
    if (d < 120)
        return ageWord(wording, QT_TRANSLATE_NOOP("AgeText", "A minute ago"));
    if (minutes < 60)
        return ageWord(wording, QT_TRANSLATE_N_NOOP("AgeText", "%n minutes ago"), int(minutes));
    if (minutes < 120)
        return ageWord(wording, QT_TRANSLATE_NOOP("AgeText", "An hour ago"));
    if (minutes < 1440)
        return ageWord(wording, QT_TRANSLATE_N_NOOP("AgeText", "%n hours ago"), int(minutes / 60));
    if (minutes < 2880)
        return ageWord(wording, QT_TRANSLATE_NOOP("AgeText", "Yesterday"));
    if (minutes < 10080)
        return ageWord(wording, QT_TRANSLATE_N_NOOP("AgeText", "%n days ago"), int(minutes / 1440));
    return ageWord(wording, QT_TRANSLATE_NOOP("AgeText", "Last week"));
}

QString AgeText::mediumDate(double time, const QLocale &locale)
{
    // Qt knows only short and long date formats: the long one without its weekday and with
    // the month abbreviated is what other toolkits call medium.
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("dddd[,.]?\\s*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // The day is taken in local time, so it can differ from the UTC day.
    const QDate date = QDateTime::fromMSecsSinceEpoch(qint64(time * 1000.0)).date();
    return locale.toString(date, format.trimmed());
}

AgeText::Clock AgeText::systemClock()
{
    return [] {
        return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    };
}
