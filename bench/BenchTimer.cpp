/*
 * Times a callable and condenses repeated runs to their median, so that a single slow run hardly
 * moves the result.
 */
#include "BenchTimer.h"

#include <QElapsedTimer>
#include <algorithm>

double BenchTimer::milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double BenchTimer::medianMilliseconds(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(milliseconds(work));
    return median(times);
}

double BenchTimer::median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // Sorted values 1, 2, 4, 9 give mid 2 and the result (2 + 4) / 2 = 3; three values give mid 1,
    // the middle one.
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}
