// The service and the client as processes, with the service misbehaving at random from the
// client's first synchronisation on: error replies, replies cut short, dropped connections,
// late replies, dropped and stalled streams. A friend sends notes all the while; once the
// faults stop, the client's store holds every push of the account (the history of its first
// listing and every note), each once, within one watchdog period and its random extra, and the
// client never exited. As with the real service, the stream's "nop" comes more often than the
// client's watchdog fires, so a healthy stream is never rebuilt.
#include "E2eProfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int WatchdogMs = 2000;
constexpr int NopMs = 1500;
// The client's extra wait before reconnecting is at most the period itself at this length.
constexpr int JitterMs = WatchdogMs;
constexpr int Notes = 100;
constexpr int NoteIntervalMs = 200;
constexpr int MaxDelayMs = 1000;

} // namespace

class TestChaosEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPushStoredOnceAfterChaos();

private:
    QJsonObject control(const QByteArray &method, const QString &path,
                        const QJsonObject &body = QJsonObject());
    // How many times each iden is stored; idens not stored are absent.
    QHash<QString, int> storedCounts(const QStringList &idens) const;
    QStringList activePushesOnService();

    QTemporaryDir home;
    quint16 port = 0;
    QProcess service;
    QProcess client;
    QNetworkAccessManager network;
    bool clientEnded = false;
};

void TestChaosEndToEnd::initTestCase()
{
    QVERIFY(home.isValid());
    port = E2eProfile::freePort();
    const quint16 streamPort = E2eProfile::freePort();
    QVERIFY(port && streamPort && port != streamPort);
    service.setProgram(QString::fromUtf8(ORVENDEL_SIM_EXECUTABLE));
    service.setArguments({u"--port"_s, QString::number(port), u"--stream-port"_s,
                          QString::number(streamPort), u"--nop-interval"_s,
                          QString::number(NopMs)});
    service.start();
    QVERIFY(service.waitForStarted(10000));
    QSignalSpy ready(&service, &QProcess::readyReadStandardOutput);
    QVERIFY(service.bytesAvailable() > 0 || ready.wait(10000));

    const QString token = control("GET", u"/_sim/account"_s).value(u"access_token"_s).toString();
    QVERIFY(!token.isEmpty());
    QVERIFY(E2eProfile::writeCarriedOverProfile(home.filePath(u"config"_s), token));
    QProcessEnvironment env =
        E2eProfile::streamEnvironment(home.path(), port, streamPort, WatchdogMs);
    // LUMRIK_CHAOS_RANDOM_STATE repeats (or varies) the sequence of faults.
    bool stateGiven = false;
    const uint randomState = qEnvironmentVariableIntValue("LUMRIK_CHAOS_RANDOM_STATE", &stateGiven);
    const QJsonObject chaos{
        {u"rate"_s, 0.3},
        {u"random_state"_s, double(stateGiven ? randomState : 1216u)},
        {u"max_delay_ms"_s, MaxDelayMs},
        // Every half second a one in five chance to drop or stall the stream; stalls run up to
        // longer than the watchdog period, so that the client rebuilds silent streams.
        {u"stream_rate"_s, 0.2},
        {u"stream_tick_ms"_s, 500},
        {u"max_stall_ms"_s, WatchdogMs * 3 / 2},
    };
    QVERIFY(control("POST", u"/_sim/chaos"_s, chaos).value(u"on"_s).toBool());
    // Whatever chaos picks, the second page of the first listing fails (the account's history
    // is four pages; no other collection has a second page): the announced pushes of its first
    // page move the client's cursor past the pushes on the pages it never got.
    QVERIFY(control("POST", u"/_sim/faults"_s,
                    QJsonObject{{u"kind"_s, u"status"_s},
                                {u"method"_s, u"GET"_s},
                                {u"path"_s, u"cursor="_s}})
                .contains(u"id"_s));

    client.setProcessEnvironment(env);
    client.setProgram(QString::fromUtf8(LUMRIK_EXECUTABLE));
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&client, &QProcess::finished, this, [this] { clientEnded = true; });
    client.start();
    QVERIFY(client.waitForStarted(10000));

    // Signed in from the stored token: the stream opens and the first refresh fills the store.
    QTRY_VERIFY_WITH_TIMEOUT(control("GET", u"/_sim/stream"_s).value(u"connections"_s).toInt() == 1,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(u"data/lumrik/Lumrik.storedata"_s)),
                             10000);
}

void TestChaosEndToEnd::cleanupTestCase()
{
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
    }
    if (service.state() != QProcess::NotRunning) {
        service.kill();
        service.waitForFinished(5000);
    }
}

QJsonObject TestChaosEndToEnd::control(const QByteArray &method, const QString &path,
                                       const QJsonObject &body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(
        request, method, method == "GET" ? QByteArray() : QJsonDocument(body).toJson()));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(10000))
        return QJsonObject();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

QStringList TestChaosEndToEnd::activePushesOnService()
{
    QStringList idens;
    for (const QJsonValue &push : control("GET", u"/_sim/account"_s).value(u"pushes"_s).toArray()) {
        if (push.toObject().value(u"active"_s).toBool())
            idens.append(push.toObject().value(u"iden"_s).toString());
    }
    return idens;
}

QHash<QString, int> TestChaosEndToEnd::storedCounts(const QStringList &idens) const
{
    QHash<QString, int> counts;
    const QByteArray path = home.filePath(u"data/lumrik/Lumrik.storedata"_s).toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM pushes WHERE iden = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            for (const QString &iden : idens) {
                const QByteArray key = iden.toUtf8();
                sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0)
                    counts.insert(iden, sqlite3_column_int(statement, 0));
                sqlite3_reset(statement);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return counts;
}

void TestChaosEndToEnd::everyPushStoredOnceAfterChaos()
{
    const QJsonObject started = control("POST", u"/_sim/friend/pushes"_s,
                                        QJsonObject{{u"sender"_s, u"amelie.laurent@example.org"_s},
                                                    {u"count"_s, Notes},
                                                    {u"interval_ms"_s, NoteIntervalMs}});
    QCOMPARE(started.value(u"count"_s).toInt(), Notes);

    QTRY_VERIFY_WITH_TIMEOUT(control("GET", u"/_sim/friend/pushes"_s).value(u"done"_s).toBool(),
                             Notes * NoteIntervalMs + 20000);
    const QJsonObject faults = control("POST", u"/_sim/chaos"_s, QJsonObject{{u"on"_s, false}});
    QElapsedTimer recovery;
    recovery.start();
    qInfo().noquote()
        << "faults injected:"
        << QJsonDocument(faults.value(u"faults"_s).toObject()).toJson(QJsonDocument::Compact);
    QVERIFY(!clientEnded);

    QStringList notes;
    for (const QJsonValue &iden :
         control("GET", u"/_sim/friend/pushes"_s).value(u"idens"_s).toArray())
        notes.append(iden.toString());
    QCOMPARE(notes.size(), Notes);

    // One last note whose listing fails: the stream stays healthy, so no announcement or
    // reconnection comes to fetch it again.
    QVERIFY(control("POST", u"/_sim/faults"_s,
                    QJsonObject{{u"kind"_s, u"status"_s},
                                {u"method"_s, u"GET"_s},
                                {u"path"_s, u"/v2/pushes"_s}})
                .contains(u"id"_s));
    const QJsonObject last = control(
        "POST", u"/_sim/pushes"_s,
        QJsonObject{{u"sender"_s, u"amelie.laurent@example.org"_s},
                    {u"push"_s, QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, u"Last"_s}}}});
    notes.append(last.value(u"iden"_s).toString());
    QVERIFY(!notes.last().isEmpty());
    const QStringList idens = activePushesOnService();
    for (const QString &note : std::as_const(notes))
        QVERIFY(idens.contains(note));

    // One watchdog period and its extra; a reply already held back may still be on its way,
    // and a loaded machine gets a few seconds more.
    const int deadline = WatchdogMs + JitterMs + MaxDelayMs + 5000;
    QTRY_VERIFY2_WITH_TIMEOUT(storedCounts(idens).size() == idens.size(),
                              qPrintable(QStringLiteral("%1 of %2 pushes stored")
                                             .arg(storedCounts(idens).size())
                                             .arg(idens.size())),
                              deadline);
    qInfo() << "store complete" << recovery.elapsed() << "ms after the faults stopped";
    const QHash<QString, int> counts = storedCounts(idens);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
    QVERIFY(!clientEnded);
    QCOMPARE(client.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestChaosEndToEnd)
#include "tst_chaos_e2e.moc"
