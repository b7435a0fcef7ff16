#include "BenchRegistry.h"

#include <QApplication>
#include <cstdio>

// lumrik-bench [--runs N] [figure...]: runs every benchmark, or those producing the named
// figures; benchmarks that repeat themselves whole (chaos) do so N times and report the worst.
int main(int argc, char **argv)
{
    // The main window figures draw widgets; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList selected = app.arguments().mid(1);
    const qsizetype runsAt = selected.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0) {
        bool ok = false;
        const int runs = selected.value(runsAt + 1).toInt(&ok);
        if (!ok || runs < 1) {
            std::fprintf(stderr, "--runs expects a positive number\n");
            return 1;
        }
        BenchRegistry::setRuns(runs);
        selected.remove(runsAt, 2);
    }
    if (selected.contains(QStringLiteral("--list"))) {
        for (const QString &name : BenchRegistry::figureNames())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    if (BenchRegistry::runSelected(selected) == 0) {
        std::fprintf(stderr, "no benchmark produces %s\n", qPrintable(selected.join(u' ')));
        return 1;
    }
    return 0;
}
