// Figures of the client under a misbehaving service: lumrik-probe (the application as main()
// composes it, offscreen, with the real 35 s watchdog and its 0-5 s extra) signed in to the
// local service running as its own process with chaos on.
//
// Method: the service starts with the demo account; the probe signs in with the account's
// token and finishes its first synchronisation. Chaos is switched on (random state 1216): each
// REST request is hit with probability 0.2 by an error status, a reply cut short, a dropped
// connection or a delay of up to 3 s; each second the stream has a 1 in 20 chance of being
// dropped or stalled for up to 60 s (longer than the watchdog, so silent streams are rebuilt).
// A friend meanwhile sends 1,000 notes, one every 200 ms (about 3 min 20 s). Then chaos is
// switched off and the store file is read (read-only, every 250 ms) until it holds all 1,000
// notes or 120 s have passed.
//   chaos_pushes_lost: notes of the friend missing from the store at the end (goal 0); a probe
//                      that exited counts every note not stored by then.
//   chaos_recovery_s:  seconds from chaos off to the store holding every note (goal <= 40 s);
//                      120 when it never did.
//   chaos_quiet_listings_per_min: listings the probe started in the 60 s after that (and at
//                      least 35 s after chaos off, the longest pause before a failed listing is
//                      tried again, and its run), with the service healthy and nothing changing
//                      (goal 0: no polling, no listing left retrying).
// With --runs N the whole run is repeated N times; each run's figures are logged and the worst
// of each figure is reported.

#include "BenchRegistry.h"
#include "BenchService.h"
#include "Preferences.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr int kNotes = 1000;
constexpr int kNoteIntervalMs = 200;
constexpr int kRecoveryCapS = 120;
constexpr int kQuietS = 60;
// The longest pause before a failed listing is tried again, and a few seconds for it to run.
constexpr int kSettleS = 35;

class ChaosRun
{
public:
    bool startService();
    bool startProbe(const QTemporaryDir &dir);
    QJsonObject control(const QByteArray &method, const QString &path,
                        const QJsonObject &body = QJsonObject());
    // The notes among idens that the store holds.
    QSet<QString> storedOf(const QString &storeFile, const QStringList &idens) const;
    void stop();

    QProcess service;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

private:
    QNetworkAccessManager network;
};

bool ChaosRun::startService()
{
    service.setProgram(QStringLiteral(LUMRIK_SIM_EXECUTABLE));
    service.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    service.start();
    // The service prints its LUMRIK_* addresses, the static map's last.
    for (;;) {
        const QByteArray line = BenchService::waitForLine(service, "LUMRIK_", 60000);
        if (line.isEmpty())
            return false;
        const QString text = QString::fromUtf8(line);
        environment.insert(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1));
        if (line.startsWith("LUMRIK_STATIC_MAP_URL="))
            return true;
    }
}

bool ChaosRun::startProbe(const QTemporaryDir &dir)
{
    const QString token = control("GET", QStringLiteral("/_sim/account"))
                              .value(QLatin1String("access_token"))
                              .toString();
    if (token.isEmpty())
        return false;
    // A profile this build has already run, so the launch keeps the sign-in.
    Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
    {
        Preferences prefs;
        prefs.setValue(Preferences::CurrentBuild, Preferences::buildNumber());
        prefs.sync();
    }
    Preferences::setDefaultFilePath(QString());

    probe.setProgram(QStringLiteral(LUMRIK_PROBE_EXECUTABLE));
    probe.setArguments({QStringLiteral("--ini"), dir.filePath(QStringLiteral("lumrik.ini")),
                        QStringLiteral("--store"), dir.filePath(QStringLiteral("data")),
                        QStringLiteral("--token"), token});
    QProcessEnvironment probeEnvironment = environment;
    probeEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probeEnvironment.remove(QStringLiteral("LUMRIK_STREAM_WATCHDOG_MS"));
    probe.setProcessEnvironment(probeEnvironment);
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start();
    return !BenchService::waitForLine(probe, "PROBE synced", 60000).isEmpty();
}

QJsonObject ChaosRun::control(const QByteArray &method, const QString &path,
                              const QJsonObject &body)
{
    QNetworkRequest request(QUrl(environment.value(QStringLiteral("LUMRIK_WEB_URL")) + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(
        request, method, method == "GET" ? QByteArray() : QJsonDocument(body).toJson()));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

QSet<QString> ChaosRun::storedOf(const QString &storeFile, const QStringList &idens) const
{
    QSet<QString> stored;
    const QByteArray path = storeFile.toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM pushes WHERE iden = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            for (const QString &iden : idens) {
                const QByteArray key = iden.toUtf8();
                sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(statement) == SQLITE_ROW)
                    stored.insert(iden);
                sqlite3_reset(statement);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return stored;
}

void ChaosRun::stop()
{
    for (QProcess *process : {&probe, &service}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->kill();
        process->waitForFinished();
    }
}

struct ChaosFigures {
    int lost = 0;
    double recoveryS = 0;
    double quietListingsPerMinute = 0;
};

// The collections of the listings the service was asked for since its request log was last
// emptied, one entry per listing (later pages continue a listing).
QStringList listingsIn(const QJsonArray &requests)
{
    static const QStringList collections = {
        QStringLiteral("/v2/pushes"),        QStringLiteral("/v2/devices"),
        QStringLiteral("/v2/contacts"),      QStringLiteral("/v2/grants"),
        QStringLiteral("/v2/subscriptions"), QStringLiteral("/v2/channels")};
    QStringList listings;
    for (const QJsonValue &value : requests) {
        const QString target = value.toObject().value(QLatin1String("target")).toString();
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        if (collections.contains(path) && !target.contains(QLatin1String("cursor=")))
            listings.append(path);
    }
    return listings;
}

// Which notes (numbered from 1 in sending order) are missing, as ranges: "12-15, 980".
QString missingNotes(const QStringList &idens, const QSet<QString> &stored)
{
    QStringList ranges;
    for (int i = 0; i < idens.size(); ++i) {
        if (stored.contains(idens.at(i)))
            continue;
        int last = i;
        while (last + 1 < idens.size() && !stored.contains(idens.at(last + 1)))
            ++last;
        ranges.append(last == i ? QString::number(i + 1)
                                : QStringLiteral("%1-%2").arg(i + 1).arg(last + 1));
        i = last;
    }
    return ranges.join(QStringLiteral(", "));
}

std::optional<ChaosFigures> runChaosOnce()
{
    QTemporaryDir dir;
    ChaosRun run;
    if (!run.startService()) {
        qWarning("chaos: the local service did not start");
        return std::nullopt;
    }
    if (!run.startProbe(dir)) {
        qWarning("chaos: the probe did not finish its first synchronisation");
        run.stop();
        return std::nullopt;
    }

    run.control("POST", QStringLiteral("/_sim/chaos"),
                QJsonObject{{QStringLiteral("rate"), 0.2},
                            {QStringLiteral("random_state"), 1216},
                            {QStringLiteral("max_delay_ms"), 3000},
                            {QStringLiteral("stream_rate"), 0.05},
                            {QStringLiteral("stream_tick_ms"), 1000},
                            {QStringLiteral("max_stall_ms"), 60000}});
    run.control(
        "POST", QStringLiteral("/_sim/friend/pushes"),
        QJsonObject{{QStringLiteral("sender"), QStringLiteral("amelie.laurent@example.org")},
                    {QStringLiteral("count"), kNotes},
                    {QStringLiteral("interval_ms"), kNoteIntervalMs}});
    QDeadlineTimer sending(kNotes * kNoteIntervalMs + 60000);
    while (!run.control("GET", QStringLiteral("/_sim/friend/pushes"))
                .value(QLatin1String("done"))
                .toBool() &&
           !sending.hasExpired())
        QThread::msleep(1000);
    const QJsonObject chaos = run.control("POST", QStringLiteral("/_sim/chaos"),
                                          QJsonObject{{QStringLiteral("on"), false}});
    QElapsedTimer recovery;
    recovery.start();
    qInfo().noquote() << "chaos: faults injected"
                      << QJsonDocument(chaos.value(QLatin1String("faults")).toObject())
                             .toJson(QJsonDocument::Compact);

    QStringList idens;
    for (const QJsonValue &iden : run.control("GET", QStringLiteral("/_sim/friend/pushes"))
                                      .value(QLatin1String("idens"))
                                      .toArray())
        idens.append(iden.toString());
    const QString storeFile = dir.filePath(QStringLiteral("data/Lumrik.storedata"));
    QSet<QString> stored = run.storedOf(storeFile, idens);
    while (stored.size() < idens.size() && recovery.elapsed() < kRecoveryCapS * 1000 &&
           run.probe.state() == QProcess::Running) {
        QThread::msleep(250);
        stored = run.storedOf(storeFile, idens);
    }
    ChaosFigures figures;
    figures.lost = kNotes - int(stored.size());
    figures.recoveryS =
        stored.size() == idens.size() ? recovery.elapsed() / 1000.0 : double(kRecoveryCapS);
    if (stored.size() < idens.size())
        qInfo().noquote() << "chaos: notes never stored:" << missingNotes(idens, stored);

    // Quiet time: no change on the service and no faults. Listings that failed under the
    // faults are tried again within the longest retry pause; after that nothing should be
    // listed.
    QThread::msleep(quint64(qMax<qint64>(0, kSettleS * 1000 - recovery.elapsed())));
    run.control("DELETE", QStringLiteral("/_sim/requests"));
    QThread::msleep(kQuietS * 1000);
    const QStringList quietListings =
        listingsIn(run.control("GET", QStringLiteral("/_sim/requests"))
                       .value(QLatin1String("requests"))
                       .toArray());
    figures.quietListingsPerMinute = quietListings.size() * 60.0 / kQuietS;
    if (!quietListings.isEmpty())
        qInfo().noquote() << "chaos: listed in quiet time:" << quietListings.join(u' ');

    if (run.probe.state() != QProcess::Running)
        qWarning("chaos: the probe exited");
    if (idens.size() != kNotes)
        qWarning("chaos: the friend sent %d notes of %d", int(idens.size()), kNotes);
    run.stop();
    return figures;
}

void runChaos()
{
    std::optional<ChaosFigures> worst;
    for (int i = 1; i <= BenchRegistry::runs(); ++i) {
        const std::optional<ChaosFigures> figures = runChaosOnce();
        if (!figures)
            return;
        qInfo().noquote() << QStringLiteral("chaos: run %1: %2 lost, recovery %3 s, quiet-time "
                                            "listings %4 per minute")
                                 .arg(i)
                                 .arg(figures->lost)
                                 .arg(figures->recoveryS, 0, 'f', 1)
                                 .arg(figures->quietListingsPerMinute, 0, 'f', 1);
        if (!worst) {
            worst = figures;
            continue;
        }
        worst->lost = qMax(worst->lost, figures->lost);
        worst->recoveryS = qMax(worst->recoveryS, figures->recoveryS);
        worst->quietListingsPerMinute =
            qMax(worst->quietListingsPerMinute, figures->quietListingsPerMinute);
    }
    BenchRegistry::report(QStringLiteral("chaos_pushes_lost"), double(worst->lost),
                          QStringLiteral("pushes"));
    BenchRegistry::report(QStringLiteral("chaos_recovery_s"), worst->recoveryS,
                          QStringLiteral("s"));
    BenchRegistry::report(QStringLiteral("chaos_quiet_listings_per_min"),
                          worst->quietListingsPerMinute, QStringLiteral("listings/min"));
}

const BenchRegistry::Registration chaosFigures({QStringLiteral("chaos_pushes_lost"),
                                                QStringLiteral("chaos_recovery_s"),
                                                QStringLiteral("chaos_quiet_listings_per_min")},
                                               &runChaos);

} // namespace
