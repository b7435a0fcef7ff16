// Figures of the application as a process: lumrik-probe (the application as main() composes
// it, offscreen, token handed in memory) signed in against the local service running as its
// own process, with an account of 100,000 pushes and 250 records. A first probe lists the whole
// account into its store (the application's own sign-in sync); the figures come from the
// launches that follow, which find the store full and the cursors current.

#include "BenchRegistry.h"
#include "BenchService.h"
#include "BenchTimer.h"
#include "Preferences.h"
#include "SimAccountGenerator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kStartupPushes = 100000;
constexpr int kStartRuns = 3;
constexpr int kIdleSeconds = 60;

// A "Name: N kB" or "Name: N" line of /proc/PID[/task/TID]/status.
double statusValue(const QString &path, const QString &field)
{
    QFile status(path);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const auto match = QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(field))
                           .match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

double rssMb(qint64 pid)
{
    return statusValue(QStringLiteral("/proc/%1/status").arg(pid), QStringLiteral("VmRSS")) /
           1024.0;
}

// Voluntary context switches of each thread of the process, by thread id: each is a sleep that
// ended, a wake-up (the main thread's event loop, Qt's D-Bus, network and lookup threads).
QHash<QString, double> voluntarySwitches(qint64 pid)
{
    QHash<QString, double> switches;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        switches.insert(tid, statusValue(tasks.filePath(tid + QStringLiteral("/status")),
                                         QStringLiteral("voluntary_ctxt_switches")));
    return switches;
}

// The switches between two readings; a thread that started in between counts whole, one that
// ended in between is lost (Qt's pool threads end after 30 s without work).
double switchesBetween(const QHash<QString, double> &before, const QHash<QString, double> &after)
{
    double total = 0;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        total += it.value() - before.value(it.key(), 0);
    return total;
}

struct Service {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

bool startService(Service &service, const QString &accountFile)
{
    service.process.setProgram(QStringLiteral(LUMRIK_SIM_EXECUTABLE));
    service.process.setArguments(
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--account"), accountFile});
    service.process.start();
    // The service prints its LUMRIK_* addresses, the static map's last.
    for (;;) {
        const QByteArray line = BenchService::waitForLine(service.process, "LUMRIK_", 60000);
        if (line.isEmpty())
            return false;
        const QString text = QString::fromUtf8(line);
        service.environment.insert(text.section(QLatin1Char('='), 0, 0),
                                   text.section(QLatin1Char('='), 1));
        if (line.startsWith("LUMRIK_STATIC_MAP_URL="))
            return true;
    }
}

void startProbe(QProcess &probe, const Service &service, const QTemporaryDir &dir,
                const QString &token)
{
    probe.setProgram(QStringLiteral(LUMRIK_PROBE_EXECUTABLE));
    probe.setArguments({QStringLiteral("--ini"), dir.filePath(QStringLiteral("lumrik.ini")),
                        QStringLiteral("--store"), dir.filePath(QStringLiteral("data")),
                        QStringLiteral("--token"), token});
    QProcessEnvironment environment = service.environment;
    // Offscreen there is no tray, so the launch opens the main window; on a desktop with a
    // tray LUMRIK_BENCH_PROBE_PLATFORM=xcb measures the launch that leaves it closed.
    const QString platform = qEnvironmentVariable("LUMRIK_BENCH_PROBE_PLATFORM");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       platform.isEmpty() ? QStringLiteral("offscreen") : platform);
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start();
}

void stopProbe(QProcess &probe)
{
    probe.write("quit\n");
    if (!probe.waitForFinished(20000)) {
        probe.kill();
        probe.waitForFinished();
    }
}

void runApp()
{
    QTemporaryDir dir;
    SimAccountGenerator::Options options;
    options.pushes = kStartupPushes;
    // 250 records: 100 devices, 100 friends, 20 grants, 20 subscriptions, 10 channels.
    options.devices = 100;
    options.friends = 100;
    options.grants = 20;
    options.subscriptions = 20;
    options.channels = 10;
    const QString token = QStringLiteral("bench-app-token");
    const QString accountFile = BenchService::writeAccount(dir.path(), options, token);
    if (accountFile.isEmpty())
        return;

    Service service;
    if (!startService(service, accountFile)) {
        qWarning("app: the local service did not start");
        return;
    }
    // A profile this build has already run, so the launch keeps the sign-in.
    Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
    {
        Preferences prefs;
        prefs.setValue(Preferences::CurrentBuild, Preferences::buildNumber());
        prefs.sync();
    }
    Preferences::setDefaultFilePath(QString());

    // The first launch lists the whole account into the store.
    {
        QProcess probe;
        startProbe(probe, service, dir, token);
        if (BenchService::waitForLine(probe, "PROBE synced", 600000).isEmpty()) {
            qWarning("app: the first synchronisation did not finish");
            probe.kill();
            probe.waitForFinished();
            return;
        }
        stopProbe(probe);
    }

    // startup_100k_ms: process start to the stream opened (offscreen there is no tray, so the
    // tray icon's own appearance is not waited for); median of 3 launches.
    // startup_100k_rss_mb: VmRSS of the probe at that moment; median of the same launches.
    QList<double> startMs, startRss;
    QProcess probe;
    for (int run = 0; run < kStartRuns; ++run) {
        if (run > 0)
            stopProbe(probe);
        QElapsedTimer timer;
        timer.start();
        startProbe(probe, service, dir, token);
        if (BenchService::waitForLine(probe, "PROBE connected", 60000).isEmpty()) {
            qWarning("app: the probe did not connect");
            probe.kill();
            probe.waitForFinished();
            return;
        }
        startMs.append(timer.nsecsElapsed() / 1e6);
        startRss.append(rssMb(probe.processId()));
    }
    BenchRegistry::report(QStringLiteral("startup_100k_ms"), BenchTimer::median(startMs),
                          QStringLiteral("ms"));
    BenchRegistry::report(QStringLiteral("startup_100k_rss_mb"), BenchTimer::median(startRss),
                          QStringLiteral("MB"));

    // idle_wakeups_per_min: the last launch, once its connection sync has been handled and 2 s
    // more have passed, left alone for 60 s; voluntary context switches of its threads (from
    // /proc/PID/task/*/status) over that minute. The service's stream sends its "nop"
    // every 30 s, as the real one does.
    BenchService::waitForLine(probe, "PROBE synced", 60000);
    QThread::sleep(2);
    const QHash<QString, double> before = voluntarySwitches(probe.processId());
    QThread::sleep(kIdleSeconds);
    const QHash<QString, double> after = voluntarySwitches(probe.processId());
    BenchRegistry::report(QStringLiteral("idle_wakeups_per_min"),
                          switchesBetween(before, after) * 60.0 / kIdleSeconds,
                          QStringLiteral("wakeups/min"));

    // idle_rss_100k_mb: VmRSS of the same process after its first search of the stored pushes
    // (which loads the search text), the process idle again.
    probe.write("search meeting\n");
    if (!BenchService::waitForLine(probe, "PROBE searched", 60000).isEmpty())
        BenchRegistry::report(QStringLiteral("idle_rss_100k_mb"), rssMb(probe.processId()),
                              QStringLiteral("MB"));
    stopProbe(probe);
    service.process.kill();
    service.process.waitForFinished();
}

const BenchRegistry::Registration
    startupFigures({QStringLiteral("startup_100k_ms"), QStringLiteral("startup_100k_rss_mb"),
                    QStringLiteral("idle_wakeups_per_min"), QStringLiteral("idle_rss_100k_mb")},
                   &runApp);

} // namespace
