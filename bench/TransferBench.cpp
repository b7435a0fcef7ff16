// File transfers through the local service on loopback: a 20 MiB upload (slot, multipart
// storage post, file push) and a 20 MiB download into a folder, with the upload's peak memory
// and the peak memory of a 200 MB download, which goes to disk as it arrives.

#include "BenchMemory.h"
#include "BenchRegistry.h"
#include "BenchService.h"
#include "FileDownloader.h"
#include "FileUploader.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "StartedJob.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr qint64 kFileSize = 20LL * 1024 * 1024;
constexpr int kTransferRuns = 5;

QByteArray fileContent()
{
    QByteArray content(kFileSize, Qt::Uninitialized);
    char *bytes = content.data();
    for (qint64 i = 0; i < kFileSize; ++i)
        bytes[i] = char((i * 131) >> 3);
    return content;
}

// Runs one upload of the file at `path`; true when the push was created.
bool uploadOnce(OrvendelAPI &api, const QString &path)
{
    QEventLoop loop;
    bool ok = false;
    api.pushFile(QStringLiteral("friend@example.org"), 1, QStringLiteral("bench.bin"),
                 QStringLiteral("application/octet-stream"), QUrl::fromLocalFile(path),
                 ResultCallback(
                     &loop,
                     [&](const QJsonValue &reply) {
                         ok = reply[QLatin1String("iden")].isString();
                         loop.quit();
                     },
                     [&](const ServiceError &) { loop.quit(); }),
                 {});
    loop.exec();
    return ok;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The local service in this process on a thread of its own, as a separate service would run
// beside the client.
class ServiceThread
{
public:
    ServiceThread()
    {
        thread.start();
        run([this] {
            sim = new OrvendelSim; // deleted on this thread in the destructor
            sim->setMaxBodySize(64LL * 1024 * 1024);
            started = sim->start(0);
        });
    }
    ~ServiceThread()
    {
        run([this] { delete sim; });
        thread.quit();
        thread.wait();
    }
    void run(const std::function<void()> &work)
    {
        QObject context;
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    OrvendelSim *sim = nullptr;
    bool started = false;
};

void runSpeeds()
{
    QTemporaryDir dir;
    ServiceThread service;
    if (!service.started) {
        qWarning("transfer: the local service did not start");
        return;
    }
    OrvendelSim &sim = *service.sim;
    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    const QByteArray content = fileContent();
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    if (!writeFile(source, content))
        return;

    double bestUpload = 0;
    for (int run = 0; run < kTransferRuns; ++run) {
        service.run([&] { sim.clearRequests(); }); // the request log would keep every body
        QElapsedTimer timer;
        timer.start();
        if (!uploadOnce(api, source)) {
            qWarning("transfer: upload failed");
            return;
        }
        bestUpload = qMax(bestUpload, kFileSize / 1e6 / (timer.nsecsElapsed() / 1e9));
    }
    BenchRegistry::report(QStringLiteral("upload_20mb_mb_per_s"), bestUpload,
                          QStringLiteral("MB/s"));

    QString url;
    service.run([&] {
        url = sim.storage()->putFile(QStringLiteral("bench.bin"), content,
                                     "application/octet-stream");
    });
    double bestDownload = 0;
    for (int run = 0; run < kTransferRuns; ++run) {
        QTemporaryDir folder;
        const QString target = folder.path();
        QEventLoop loop;
        bool ok = false;
        QElapsedTimer timer;
        timer.start();
        started(new FileDownloader(api.network(), url, QStringLiteral("bench.bin"),
                                   ResultCallback(
                                       &loop,
                                       [&](const QJsonValue &reply) {
                                           ok = reply[QLatin1String("file_path")].isString();
                                           loop.quit();
                                       },
                                       [&](const ServiceError &) { loop.quit(); }),
                                   {}, [target] { return target; }));
        loop.exec();
        if (!ok) {
            qWarning("transfer: download failed");
            return;
        }
        bestDownload = qMax(bestDownload, kFileSize / 1e6 / (timer.nsecsElapsed() / 1e9));
    }
    BenchRegistry::report(QStringLiteral("download_20mb_mb_per_s"), bestDownload,
                          QStringLiteral("MB/s"));
}

// The service runs as its own process so that the figure is the client's memory alone.
void runUploadMemory()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    if (!writeFile(source, fileContent()))
        return;

    QProcess service;
    const QString apiUrl = BenchService::start(service, {});
    if (apiUrl.isEmpty()) {
        qWarning("transfer: the local service did not start");
        return;
    }
    // The demo account's token: the service prints its addresses, not the token.
    OrvendelSim demo;
    QNetworkAccessManager network;
    OrvendelAPI api(&network, demo.accessToken(), apiUrl);

    // A first small upload brings up the network stack, so "idle" includes it.
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    writeFile(small, QByteArray(1024, 's'));
    uploadOnce(api, small);

#ifdef __GLIBC__
    malloc_trim(0); // freed memory handed back, so that idle is what the process really holds
#endif
    BenchMemory::resetPeak();
    const double idle = BenchMemory::statusMb("VmRSS");
    const bool ok = uploadOnce(api, source);
    const double peak = BenchMemory::statusMb("VmHWM");
    service.kill();
    service.waitForFinished();
    if (!ok) {
        qWarning("transfer: upload failed");
        return;
    }
    BenchRegistry::report(QStringLiteral("upload_20mb_peak_rss_mb"), peak - idle,
                          QStringLiteral("MB"));
}

// Runs one download of `url` into `folder`; true when the file was saved.
bool downloadOnce(QNetworkAccessManager *network, const QString &url, const QString &folder)
{
    QEventLoop loop;
    bool ok = false;
    started(new FileDownloader(network, url, QStringLiteral("bench.bin"),
                               ResultCallback(
                                   &loop,
                                   [&](const QJsonValue &reply) {
                                       ok = reply[QLatin1String("file_path")].isString();
                                       loop.quit();
                                   },
                                   [&](const ServiceError &) { loop.quit(); }),
                               {}, [folder] { return folder; }));
    loop.exec();
    return ok;
}

void runDownloadMemory()
{
    constexpr qint64 kLargeSize = 200LL * 1000 * 1000;
    QProcess service;
    const QString apiUrl = BenchService::start(service, {});
    if (apiUrl.isEmpty()) {
        qWarning("transfer: the local service did not start");
        return;
    }
    const QString webUrl = apiUrl.chopped(int(qstrlen("/v2")));
    QNetworkAccessManager network;
    // The service streams the large body from a fault, so that it holds no copy of it either:
    // the second file request gets kLargeSize bytes, the first (the warm-up) goes through.
    QNetworkRequest control(QUrl(webUrl + QStringLiteral("/_sim/faults")));
    control.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject fault{{QStringLiteral("kind"), QStringLiteral("endless")},
                            {QStringLiteral("method"), QStringLiteral("GET")},
                            {QStringLiteral("path"), QStringLiteral("/files/")},
                            {QStringLiteral("skip"), 1},
                            {QStringLiteral("size"), double(kLargeSize)}};
    QNetworkReply *injected =
        network.post(control, QJsonDocument(fault).toJson(QJsonDocument::Compact));
    QEventLoop wait;
    QObject::connect(injected, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    const bool faultSet = injected->error() == QNetworkReply::NoError;
    injected->deleteLater();

    QTemporaryDir folder;
    // A first request brings up the network stack (its file does not exist), so "idle"
    // includes it.
    downloadOnce(&network, webUrl + QStringLiteral("/files/0/warm.bin"), folder.path());
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    BenchMemory::resetPeak();
    const double idle = BenchMemory::statusMb("VmRSS");
    const bool ok = faultSet && downloadOnce(&network, webUrl + QStringLiteral("/files/1/big.bin"),
                                             folder.path());
    const double peak = BenchMemory::statusMb("VmHWM");
    service.kill();
    service.waitForFinished();
    if (!ok || QFileInfo(folder.filePath(QStringLiteral("bench.bin"))).size() != kLargeSize) {
        qWarning("transfer: large download failed");
        return;
    }
    BenchRegistry::report(QStringLiteral("download_200mb_peak_rss_mb"), peak - idle,
                          QStringLiteral("MB"));
}

const BenchRegistry::Registration speeds({QStringLiteral("upload_20mb_mb_per_s"),
                                          QStringLiteral("download_20mb_mb_per_s")},
                                         &runSpeeds);
const BenchRegistry::Registration memory({QStringLiteral("upload_20mb_peak_rss_mb")},
                                         &runUploadMemory);

const BenchRegistry::Registration downloadMemory({QStringLiteral("download_200mb_peak_rss_mb")},
                                                 &runDownloadMemory);

} // namespace
