/*
 * Runs the service and the client as child processes in a temporary home and checks that what
 * happens on the one reaches the store file of the other. Control requests over local HTTP create
 * pushes and count the open streams, while the client's store is read directly with SQLite.
 * initTestCase() must bring up the service before the client, because the client's profile needs
 * the service's token. Both test functions share the two processes, and the second one replaces
 * the service.
 */
#include "E2eProfile.h"

#include <QDir>
#include <QFile>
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

constexpr int WatchdogMs = 1500;

} // namespace

// The service and the client as separate processes: the client's store follows the service
// over the event stream, and the stream comes back after the service restarts.
class TestStreamEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pushReachesStoreFile();
    void reconnectsAfterServiceRestart();

private:
    bool startService();
    void stopService();
    QJsonObject control(const QByteArray &method, const QString &path,
                        const QJsonObject &body = QJsonObject());
    QString createPushAsFriend(const QString &title);
    bool storeHasPush(const QString &iden) const;
    int openStreams();

    QTemporaryDir home;
    // Both ports are chosen once and kept, so a restarted service answers where the running client
    // was told to look.
    quint16 port = 0;
    quint16 streamPort = 0;
    std::unique_ptr<QProcess> service;
    std::unique_ptr<QProcess> client;
    QNetworkAccessManager network;
};

bool TestStreamEndToEnd::startService()
{
    service = std::make_unique<QProcess>();
    service->setProgram(QString::fromUtf8(ORVENDEL_SIM_EXECUTABLE));
    service->setArguments(
        {u"--port"_s, QString::number(port), u"--stream-port"_s, QString::number(streamPort)});
    service->setProcessChannelMode(QProcess::SeparateChannels);
    service->start();
    if (!service->waitForStarted(10000))
        return false;
    // The service prints its addresses once it listens.
    QSignalSpy ready(service.get(), &QProcess::readyReadStandardOutput);
    // Output may already be buffered before the spy exists, and its signal would not come again,
    // so the buffer is looked at first.
    return service->bytesAvailable() > 0 || ready.wait(10000);
}

void TestStreamEndToEnd::stopService()
{
    if (!service)
        return;
    service->kill();
    // The process has to be gone before startService() can use the same ports again.
    service->waitForFinished(5000);
    service.reset();
}

void TestStreamEndToEnd::initTestCase()
{
    QVERIFY(home.isValid());
    port = E2eProfile::freePort();
    streamPort = E2eProfile::freePort();
    QVERIFY(port && streamPort && port != streamPort);
    QVERIFY(startService());

    const QString token = control("GET", u"/_sim/account"_s).value(u"access_token"_s).toString();
    QVERIFY(!token.isEmpty());

    QVERIFY(E2eProfile::writeCarriedOverProfile(home.filePath(u"config"_s), token));
    QProcessEnvironment env =
        E2eProfile::streamEnvironment(home.path(), port, streamPort, WatchdogMs);
    client = std::make_unique<QProcess>();
    client->setProcessEnvironment(env);
    client->setProgram(QString::fromUtf8(LUMRIK_EXECUTABLE));
    client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client->start();
    QVERIFY(client->waitForStarted(10000));

    // Signed in from the stored token: the stream opens and the full refresh fills the store.
    QTRY_VERIFY_WITH_TIMEOUT(openStreams() == 1, 30000);
    // storeHasPush() opens the file read-only and cannot create it, so the tests start only once
    // it exists.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(u"data/lumrik/Lumrik.storedata"_s)),
                             10000);
}

void TestStreamEndToEnd::cleanupTestCase()
{
    if (client) {
        client->kill();
        client->waitForFinished(5000);
    }
    stopService();
}

// Runs an event loop until the reply ends, which makes the call synchronous. A wait of more than
// 10 seconds or a reply that is no JSON object gives an empty object, so callers look for the
// member they need.
QJsonObject TestStreamEndToEnd::control(const QByteArray &method, const QString &path,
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

QString TestStreamEndToEnd::createPushAsFriend(const QString &title)
{
    const QJsonObject push =
        control("POST", u"/_sim/pushes"_s,
                QJsonObject{{u"sender"_s, u"amelie.laurent@example.org"_s},
                            {u"push"_s, QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, title}}}});
    return push.value(u"iden"_s).toString();
}

int TestStreamEndToEnd::openStreams()
{
    const QJsonObject stream = control("GET", u"/_sim/stream"_s);
    // -1 marks a missing answer, so that it is not mistaken for a service with 0 connections.
    return stream.contains(u"connections"_s) ? stream.value(u"connections"_s).toInt() : -1;
}

bool TestStreamEndToEnd::storeHasPush(const QString &iden) const
{
    const QByteArray path = home.filePath(u"data/lumrik/Lumrik.storedata"_s).toUtf8();
    sqlite3 *db = nullptr;
    bool found = false;
    // Each call opens the file anew and reports every failure as false, so the QTRY macros can
    // poll it until the client has saved.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The client may be writing at this moment; SQLite then retries for up to a second before
        // it reports the file as busy.
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM pushes WHERE iden = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            const QByteArray key = iden.toUtf8();
            sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            found = sqlite3_step(statement) == SQLITE_ROW;
        }
        // Finalizing a null statement does nothing, so a failed prepare needs no branch. The
        // statement has to go before the connection is closed.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return found;
}

void TestStreamEndToEnd::pushReachesStoreFile()
{
    const QString iden = createPushAsFriend(u"From the other side"_s);
    QVERIFY(!iden.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(storeHasPush(iden), 5000);
}

// A new process begins without connections, so a count of 1 means that the client has come back.
// The wait is 4 * 1500 + 5000 = 11000 ms.
void TestStreamEndToEnd::reconnectsAfterServiceRestart()
{
    stopService();
    QVERIFY(startService());
    // The client's watchdog finds the silent stream and reconnects to the new service.
    QTRY_VERIFY_WITH_TIMEOUT(openStreams() == 1, 4 * WatchdogMs + 5000);
    const QString iden = createPushAsFriend(u"After the restart"_s);
    QVERIFY(!iden.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(storeHasPush(iden), 5000);
}

QTEST_GUILESS_MAIN(TestStreamEndToEnd)
#include "tst_stream_e2e.moc"
