#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Benchmarks register themselves here from their own source files:
//   static const BenchRegistry::Registration reg({"my_figure"}, &runMyFigures);
// A run function prints its figures with BenchRegistry::report().
class BenchRegistry
{
public:
    using RunFunction = std::function<void()>;

    struct Registration {
        Registration(const QStringList &figures, RunFunction run);
    };

    // Runs every registered benchmark, or those producing one of `selected` figures.
    static int runSelected(const QStringList &selected);
    static QStringList figureNames();

    static void report(const QString &figure, double value, const QString &unit);

    // How many times a benchmark that repeats itself whole runs ("--runs N"); at least 1.
    static int runs();
    static void setRuns(int runs);
};
