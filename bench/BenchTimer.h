#pragma once

#include <QList>
#include <functional>

// Small timing helpers for the benchmarks.
class BenchTimer
{
public:
    // Wall time of one call, in milliseconds.
    static double milliseconds(const std::function<void()> &work);
    // Median of `runs` calls, in milliseconds.
    static double medianMilliseconds(int runs, const std::function<void()> &work);
    static double median(QList<double> values);
};
