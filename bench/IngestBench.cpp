// End-to-end ingest: a full listing of 100,000 pushes from a local service process on loopback
// into an empty store, pages of 100 as the client asks for them.
// ingest_100k_pushes_per_s: pushes in the account / wall time from the first request to the
//   listing's report, median of 3 runs (each into an emptied store).
// ingest_100k_peak_rss_mb: VmHWM of this process (the client side only; the service is its own
//   process) over those runs, after the peak is reset with /proc/self/clear_refs.

#include "BenchMemory.h"
#include "BenchRegistry.h"
#include "BenchService.h"
#include "BenchTimer.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "SimAccountGenerator.h"
#include "StoreListingSink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kIngestPushes = 100000;
constexpr int kIngestRuns = 3;

void runIngest()
{
    QTemporaryDir dir;
    SimAccountGenerator::Options options;
    options.pushes = kIngestPushes;
    const QString token = QStringLiteral("bench-ingest-token");
    const QString accountFile = BenchService::writeAccount(dir.path(), options, token);
    if (accountFile.isEmpty())
        return;

    QProcess service;
    const QString apiUrl = BenchService::start(service, {QStringLiteral("--account"), accountFile});
    if (apiUrl.isEmpty()) {
        qWarning("ingest: the local service did not start");
        return;
    }

    LocalStore store(dir.filePath(QStringLiteral("store")), nullptr);
    QNetworkAccessManager network;
    OrvendelAPI api(&network, token, apiUrl);
    api.setListingSink(std::make_shared<StoreListingSink>(store));
    // Each run lists everything into an empty store; the median run is reported.
    QList<double> rates;
    double peakMb = 0;
    for (int run = 0; run < kIngestRuns; ++run) {
        store.clearStores();
        BenchMemory::resetPeak();
        QEventLoop loop;
        int listed = -1; // active pushes; the account also holds deleted ones
        QElapsedTimer timer;
        timer.start();
        api.getPushes(QString(), false, 0,
                      ResultCallback(
                          &loop,
                          [&](const QJsonValue &reply) {
                              listed = reply[QLatin1String("count")].toInt(-1);
                              loop.quit();
                          },
                          [&](const ServiceError &) { loop.quit(); }));
        loop.exec();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (listed < 0) {
            qWarning("ingest: the listing failed");
            return;
        }
        rates.append(kIngestPushes / seconds);
        peakMb = qMax(peakMb, BenchMemory::statusMb("VmHWM"));
    }

    BenchRegistry::report(QStringLiteral("ingest_100k_pushes_per_s"), BenchTimer::median(rates),
                          QStringLiteral("pushes/s"));
    BenchRegistry::report(QStringLiteral("ingest_100k_peak_rss_mb"), peakMb, QStringLiteral("MB"));
    service.kill();
    service.waitForFinished();
    store.clearStores();
}

const BenchRegistry::Registration ingestFigures({QStringLiteral("ingest_100k_pushes_per_s"),
                                                 QStringLiteral("ingest_100k_peak_rss_mb")},
                                                &runIngest);

} // namespace
