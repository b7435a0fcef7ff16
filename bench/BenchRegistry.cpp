/*
 * Collects run functions with the names of the figures they produce and runs those a caller picks.
 * Registration objects fill the list, and runSelected() walks it in the order they were added.
 * Figures are printed by report(), one line per call.
 */
#include "BenchRegistry.h"

#include <QList>
#include <cstdio>

namespace {

struct Entry {
    QStringList figures;
    BenchRegistry::RunFunction run;
};

// The list is built on first use, so a Registration in another source file can append to it
// whatever order the files' statics are initialised in.
QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}

int repeats = 1;

} // namespace

BenchRegistry::Registration::Registration(const QStringList &figures, RunFunction run)
{
    entries().append(Entry{figures, std::move(run)});
}

int BenchRegistry::runSelected(const QStringList &selected)
{
    int ran = 0;
    for (const Entry &entry : std::as_const(entries())) {
        bool wanted = selected.isEmpty();
        // An entry runs once even when several of its figures are selected.
        for (const QString &figure : entry.figures)
            wanted = wanted || selected.contains(figure);
        if (!wanted)
            continue;
        entry.run();
        ++ran;
    }
    return ran;
}

QStringList BenchRegistry::figureNames()
{
    QStringList names;
    for (const Entry &entry : std::as_const(entries()))
        names += entry.figures;
    return names;
}

void BenchRegistry::report(const QString &figure, double value, const QString &unit)
{
    std::printf("BENCH %s %.3f %s\n", qPrintable(figure), value, qPrintable(unit));
    std::fflush(stdout);
}

int BenchRegistry::runs()
{
    return repeats;
}

void BenchRegistry::setRuns(int runs)
{
    repeats = qMax(1, runs);
}
