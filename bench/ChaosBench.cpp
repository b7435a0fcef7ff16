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
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

namespace {

constexpr int kNotes = 1000;
constexpr int kNoteIntervalMs = 200;
constexpr int kRecoveryCapS = 120;

class ChaosRun
{
public:
    bool startService();
    bool startProbe(const QTemporaryDir &dir);
    QJsonObject control(const QByteArray &method, const QString &path,
                        const QJsonObject &body = QJsonObject());
    int storedOf(const QString &storeFile, const QStringList &idens) const;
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

int ChaosRun::storedOf(const QString &storeFile, const QStringList &idens) const
{
    int stored = 0;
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
                    ++stored;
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

void runChaos()
{
    QTemporaryDir dir;
    ChaosRun run;
    if (!run.startService()) {
        qWarning("chaos: the local service did not start");
        return;
    }
    if (!run.startProbe(dir)) {
        qWarning("chaos: the probe did not finish its first synchronisation");
        run.stop();
        return;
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
    int stored = run.storedOf(storeFile, idens);
    while (stored < idens.size() && recovery.elapsed() < kRecoveryCapS * 1000 &&
           run.probe.state() == QProcess::Running) {
        QThread::msleep(250);
        stored = run.storedOf(storeFile, idens);
    }
    const double seconds =
        stored == idens.size() ? recovery.elapsed() / 1000.0 : double(kRecoveryCapS);
    if (run.probe.state() != QProcess::Running)
        qWarning("chaos: the probe exited");
    if (idens.size() != kNotes)
        qWarning("chaos: the friend sent %d notes of %d", int(idens.size()), kNotes);
    BenchRegistry::report(QStringLiteral("chaos_pushes_lost"), double(kNotes - stored),
                          QStringLiteral("pushes"));
    BenchRegistry::report(QStringLiteral("chaos_recovery_s"), seconds, QStringLiteral("s"));
    run.stop();
}

const BenchRegistry::Registration registration({QStringLiteral("chaos_pushes_lost"),
                                                QStringLiteral("chaos_recovery_s")},
                                               &runChaos);

} // namespace
