#pragma once

#include "Translations.h"

#include <QLocale>
#include <QString>
#include <functional>

// The age of a push as the lists and the details pane show it ("Just now", "5 minutes ago",
// ..., "Last week", then a date), measured against a clock that tests can set.
class AgeText
{
public:
    // Seconds since the Unix epoch.
    using Clock = std::function<double()>;

    static constexpr double Limit = 604800.0; // seven days

    // The text for `time` seen at `now`; a time in the future reads like one in the past.
    static QString text(double time, double now, const QLocale &locale = QLocale(),
                        Translations::Wording wording = Translations::Wording::User);
    // The locale's medium date (abbreviated month, no weekday, no time).
    static QString mediumDate(double time, const QLocale &locale = QLocale());
    static Clock systemClock();
};
