#include "OrvendelSim.h"
#include "PushRunner.h"
#include "RecordingRunnerListener.h"
#include "ServiceConfig.h"
#include "SimPhone.h"
#include "SimStreamServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int LongWatchdog = 60000;

} // namespace

// The stream runner against the local service's event stream.
class TestPushRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dispatchesMessages_data();
    void dispatchesMessages();
    void binaryFrameOnlyRearmsWatchdog();
    void oversizedMessageDropped();
    void relaysPhoneEphemerals();
    void controlRoutesActAsPhoneAndOnStreams();
    void sameTokenTwiceKeepsConnection();
    void newTokenReconnectsAtOnce();
    void signOutAndSignInRearmWatchdog();
    void droppedStreamReportedOnceAndReopenedByWatchdog();
    void silentStreamRebuiltAfterWatchdog();
    void refusedConnectionRetriedEveryPeriod();
    void watchdogWaitsARandomExtra();
    void noTokenConnectsNothing();

private:
    void pointClientAt(const QString &streamUrl);
    // Connects a runner with the given watchdog and waits for the stream to open.
    void openRunner(int watchdogMs = LongWatchdog);
    // Waits until the watchdog has visibly run down, so that a re-arm can be seen.
    void letWatchdogRunDown();

    std::unique_ptr<OrvendelSim> sim;
    std::unique_ptr<PushRunner> runner;
    std::unique_ptr<RecordingRunnerListener> listener;
    QString streamUrl;
};

void TestPushRunner::init()
{
    sim = std::make_unique<OrvendelSim>();
    QVERIFY(sim->start());
    pointClientAt(sim->streamUrl());
    listener = std::make_unique<RecordingRunnerListener>();
}

void TestPushRunner::cleanup()
{
    runner.reset();
    listener.reset();
    sim.reset();
}

void TestPushRunner::pointClientAt(const QString &url)
{
    streamUrl = url;
}

void TestPushRunner::openRunner(int watchdogMs)
{
    runner = std::make_unique<PushRunner>(streamUrl, watchdogMs);
    listener->listenTo(*runner);
    runner->start();
    runner->setAPIKey(sim->accessToken());
    QTRY_COMPARE(listener->calls, QStringList{u"connected"_s});
    QTRY_COMPARE(sim->stream()->connectionCount(), 1);
}

void TestPushRunner::letWatchdogRunDown()
{
    QTRY_VERIFY(runner->watchdogRemaining() >= 0 &&
                runner->watchdogRemaining() < runner->watchdogInterval() - 300);
}

void TestPushRunner::dispatchesMessages_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("device") << uR"({"type":"tickle","subtype":"device"})"_s
                            << QStringList{u"device"_s};
    QTest::newRow("push") << uR"({"type":"tickle","subtype":"push"})"_s << QStringList{u"push"_s};
    QTest::newRow("contact") << uR"({"type":"tickle","subtype":"contact"})"_s
                             << QStringList{u"contact"_s};
    QTest::newRow("grant") << uR"({"type":"tickle","subtype":"grant"})"_s
                           << QStringList{u"grant"_s};
    QTest::newRow("subscription") << uR"({"type":"tickle","subtype":"subscription"})"_s
                                  << QStringList{u"subscription"_s};
    QTest::newRow("channel") << uR"({"type":"tickle","subtype":"channel"})"_s
                             << QStringList{u"channel"_s};
    QTest::newRow("ephemeral") << uR"({"type":"push","push":{"type":"clip","body":"x"}})"_s
                               << QStringList{uR"(ephemeral:{"body":"x","type":"clip"})"_s};
    QTest::newRow("unknown subtype") << uR"({"type":"tickle","subtype":"account"})"_s << none;
    QTest::newRow("subtype of another case")
        << uR"({"type":"tickle","subtype":"Device"})"_s << none;
    QTest::newRow("tickle without subtype") << uR"({"type":"tickle"})"_s << none;
    QTest::newRow("ephemeral without push") << uR"({"type":"push"})"_s << none;
    QTest::newRow("ephemeral not an object") << uR"({"type":"push","push":"clip"})"_s << none;
    QTest::newRow("nop") << uR"({"type":"nop"})"_s << none;
    QTest::newRow("no type") << uR"({"subtype":"device"})"_s << none;
    QTest::newRow("type not a string") << uR"({"type":7,"subtype":"device"})"_s << none;
    QTest::newRow("not json") << u"tickle device"_s << none;
    QTest::newRow("truncated json") << uR"({"type":"tickle","subtype":"dev)"_s << none;
    QTest::newRow("json array") << uR"([{"type":"tickle","subtype":"device"}])"_s << none;
    QTest::newRow("json string") << uR"("tickle")"_s << none;
    QTest::newRow("empty") << QString() << none;
}

void TestPushRunner::dispatchesMessages()
{
    QFETCH(QString, frame);
    QFETCH(QStringList, expected);
    openRunner();
    listener->calls.clear();

    letWatchdogRunDown();
    sim->stream()->sendText(frame);
    // Every message re-arms the watchdog, whatever it holds.
    QTRY_VERIFY(runner->watchdogRemaining() > runner->watchdogInterval() - 200);
    // A marker behind it shows that the frame itself has been handled.
    const QString marker = uR"(ephemeral:{"marker":1})"_s;
    sim->stream()->sendText(uR"({"type":"push","push":{"marker":1}})"_s);
    QTRY_COMPARE(listener->calls.value(listener->calls.size() - 1), marker);
    QCOMPARE(listener->calls, expected + QStringList{marker});
}

void TestPushRunner::binaryFrameOnlyRearmsWatchdog()
{
    openRunner();
    listener->calls.clear();
    letWatchdogRunDown();
    sim->stream()->sendBinary(QByteArrayLiteral(R"({"type":"tickle","subtype":"device"})"));
    QTRY_VERIFY(runner->watchdogRemaining() > runner->watchdogInterval() - 200);
    sim->stream()->sendText(uR"({"type":"tickle","subtype":"channel"})"_s);
    QTRY_COMPARE(listener->calls, QStringList{u"channel"_s});
}

void TestPushRunner::oversizedMessageDropped()
{
    openRunner();
    listener->calls.clear();
    // A 2 MiB tickle: over the cap, so it is never dispatched.
    const QString padding(2 * 1024 * 1024, QLatin1Char('x'));
    sim->stream()->sendText(uR"({"type":"tickle","subtype":"device","padding":")"_s + padding +
                            uR"("})"_s);
    sim->stream()->sendText(uR"({"type":"tickle","subtype":"channel"})"_s);
    // The message behind it arrives on the same connection.
    QTRY_COMPARE(listener->calls, QStringList{u"channel"_s});
    QCOMPARE(sim->stream()->connectionCount(), 1);
}

void TestPushRunner::relaysPhoneEphemerals()
{
    // The service relays what a phone posts, and announces changes to collections.
    openRunner();
    listener->calls.clear();
    SimPhone phone(sim->account());
    const QJsonObject clip = phone.sendClip(u"copied on the phone"_s);
    QTRY_COMPARE(listener->calls.size(), 1);
    QCOMPARE(listener->calls.first(),
             u"ephemeral:"_s +
                 QString::fromUtf8(QJsonDocument(clip).toJson(QJsonDocument::Compact)));

    sim->createPushAs(u"amelie.laurent@example.org"_s,
                      QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, u"Hello"_s}});
    QTRY_COMPARE(listener->calls.size(), 2);
    QCOMPARE(listener->calls.last(), u"push"_s);
}

void TestPushRunner::controlRoutesActAsPhoneAndOnStreams()
{
    openRunner(1000);
    listener->calls.clear();
    QNetworkAccessManager network;
    const auto post = [&](const QString &path, const QJsonObject &body) {
        QNetworkRequest request(QUrl(sim->webUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        std::unique_ptr<QNetworkReply> reply(
            network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(5000);
        return QJsonDocument::fromJson(reply->readAll()).object();
    };

    // A mirror and a dismissal as one of the account's phones reach every open stream.
    const QJsonObject mirror =
        post(u"/_sim/phone/mirror"_s, QJsonObject{{u"title"_s, u"Missed call"_s}})
            .value(u"push"_s)
            .toObject();
    QCOMPARE(mirror.value(u"type"_s).toString(), u"mirror"_s);
    QCOMPARE(mirror.value(u"title"_s).toString(), u"Missed call"_s);
    QVERIFY(!mirror.value(u"source_device_iden"_s).toString().isEmpty());
    post(u"/_sim/phone/dismissal"_s, QJsonObject{{u"notification_id"_s, u"7"_s}});
    post(u"/_sim/phone/clip"_s, QJsonObject{{u"body"_s, u"copied"_s}});
    QTRY_COMPARE(listener->calls.size(), 3);
    QVERIFY(listener->calls.at(0).contains(uR"("type":"mirror")"_s));
    QVERIFY(listener->calls.at(1).contains(uR"("notification_id":"7")"_s));
    QVERIFY(listener->calls.at(2).contains(uR"("body":"copied")"_s));

    // A stalled stream stays open but says nothing, so the watchdog rebuilds it.
    post(u"/_sim/stream/stall"_s, QJsonObject{{u"stalled"_s, true}});
    QVERIFY(sim->stream()->isStalled());
    QTRY_VERIFY(listener->count(u"disconnected"_s) >= 1);
    post(u"/_sim/stream/stall"_s, QJsonObject{{u"stalled"_s, false}});

    // A drop closes the streams at once (a runner whose watchdog stays out of the way).
    runner.reset();
    listener->calls.clear();
    openRunner();
    post(u"/_sim/stream/drop"_s, QJsonObject());
    QTRY_COMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s}));
}

void TestPushRunner::sameTokenTwiceKeepsConnection()
{
    openRunner();
    QSignalSpy opened(sim->stream(), &SimStreamServer::clientConnected);
    runner->setAPIKey(sim->accessToken());
    // Anything still on its way arrives before the marker.
    sim->stream()->sendText(uR"({"type":"tickle","subtype":"grant"})"_s);
    QTRY_COMPARE(listener->calls, (QStringList{u"connected"_s, u"grant"_s}));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(sim->stream()->connectionCount(), 1);
}

void TestPushRunner::newTokenReconnectsAtOnce()
{
    openRunner();
    letWatchdogRunDown();
    const QString second = sim->account()->mintToken();
    runner->setAPIKey(second);
    QCOMPARE(runner->apiKey(), second);
    // Re-armed by the new token, and reconnected without waiting for the watchdog.
    QVERIFY(runner->watchdogRemaining() > runner->watchdogInterval() - 200);
    QCOMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s}));
    QTRY_COMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s, u"connected"_s}));
    QTRY_COMPARE(sim->stream()->connectionCount(), 1);
}

void TestPushRunner::signOutAndSignInRearmWatchdog()
{
    openRunner();
    runner->setAPIKey(QString());
    QCOMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s}));
    QVERIFY(runner->apiKey().isEmpty());
    QVERIFY(!runner->holdsConnection());
    QVERIFY(runner->hasTimer());
    QVERIFY(!runner->isWatchdogArmed());
    QTRY_COMPARE(sim->stream()->connectionCount(), 0);

    // The cancelled timer stays: start() does not bring it back.
    runner->start();
    QVERIFY(!runner->isWatchdogArmed());

    runner->setAPIKey(sim->accessToken());
    QVERIFY(runner->isWatchdogArmed());
    QTRY_COMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s, u"connected"_s}));

    // Nothing from the closed connection arrived after the sign-out.
    QCOMPARE(listener->count(u"disconnected"_s), 1);
}

void TestPushRunner::droppedStreamReportedOnceAndReopenedByWatchdog()
{
    openRunner(1500);
    sim->stream()->dropAll();
    QTRY_COMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s}));
    // Not reopened at once; the watchdog's connect() drops the dead connection (reported
    // again) and opens a new one.
    QVERIFY(runner->holdsConnection());
    QTRY_COMPARE(listener->calls, (QStringList{u"connected"_s, u"disconnected"_s, u"disconnected"_s,
                                               u"connected"_s}));
    QTRY_COMPARE(sim->stream()->connectionCount(), 1);
}

void TestPushRunner::silentStreamRebuiltAfterWatchdog()
{
    openRunner(400);
    sim->stream()->setStalled(true);
    // Silent for one period: dropped (reported) and opened again, without any failure.
    QTRY_VERIFY(listener->calls.size() >= 3);
    QCOMPARE(listener->calls.mid(0, 3),
             (QStringList{u"connected"_s, u"disconnected"_s, u"connected"_s}));
    QTRY_COMPARE(sim->stream()->connectionCount(), 1);
}

// The random extra of every arming comes from the given source: at the start, at each message
// and at each firing, which is when a silent stream is rebuilt.
void TestPushRunner::watchdogWaitsARandomExtra()
{
    QList<int> bounds;
    int extra = 4000;
    runner = std::make_unique<PushRunner>(streamUrl, LongWatchdog);
    runner->setReconnectJitter(5000, [&](int bound) {
        bounds.append(bound);
        return extra;
    });
    listener->listenTo(*runner);
    runner->start();
    runner->setAPIKey(sim->accessToken());
    QTRY_COMPARE(listener->calls, QStringList{u"connected"_s});
    QVERIFY(runner->watchdogRemaining() > LongWatchdog + 3000);
    QVERIFY(!bounds.isEmpty());
    QCOMPARE(bounds.last(), 5001);

    extra = 0;
    qsizetype draws = bounds.size();
    sim->stream()->tickle(u"device"_s);
    QTRY_COMPARE(listener->count(u"device"_s), 1);
    QCOMPARE(bounds.size(), draws + 1);
    QVERIFY(runner->watchdogRemaining() <= LongWatchdog);

    // A short period on a silent stream: the firing draws again for the period after it.
    listener->calls.clear();
    runner = std::make_unique<PushRunner>(streamUrl, 300);
    runner->setReconnectJitter(100, [&](int bound) {
        bounds.append(bound);
        return 50;
    });
    listener->listenTo(*runner);
    runner->start();
    sim->stream()->setStalled(true);
    runner->setAPIKey(sim->accessToken());
    draws = bounds.size();
    QTRY_VERIFY(listener->count(u"connected"_s) >= 2);
    QVERIFY(bounds.size() > draws);
    QCOMPARE(bounds.last(), 101);
}

void TestPushRunner::refusedConnectionRetriedEveryPeriod()
{
    // A port that nothing listens on.
    QTcpServer placeholder;
    QVERIFY(placeholder.listen(QHostAddress::LocalHost));
    const quint16 port = placeholder.serverPort();
    placeholder.close();
    pointClientAt(QStringLiteral("ws://127.0.0.1:%1").arg(port));

    runner = std::make_unique<PushRunner>(streamUrl, 300);
    listener->listenTo(*runner);
    runner->start();
    runner->setAPIKey(sim->accessToken());
    // Each attempt fails; the next firing drops it (reported again) and tries anew.
    QTRY_VERIFY(listener->count(u"disconnected"_s) >= 4);
    QCOMPARE(listener->count(u"connected"_s), 0);

    // Once the service listens there, the next attempt gets through.
    OrvendelSim late;
    QVERIFY(late.loadAccount(sim->account()->toJson()));
    QVERIFY(late.start(0, port));
    QTRY_COMPARE(listener->count(u"connected"_s), 1);
    QTRY_COMPARE(late.stream()->connectionCount(), 1);
    runner.reset();
}

void TestPushRunner::noTokenConnectsNothing()
{
    runner = std::make_unique<PushRunner>(streamUrl, 100);
    listener->listenTo(*runner);
    runner->start();
    QVERIFY(runner->isWatchdogArmed());
    auto *watchdog = runner->findChild<QTimer *>();
    QVERIFY(watchdog);
    QSignalSpy firings(watchdog, &QTimer::timeout);
    QTRY_VERIFY(firings.size() >= 3);
    QVERIFY(listener->calls.isEmpty());
    QVERIFY(!runner->holdsConnection());
    QCOMPARE(sim->stream()->connectionCount(), 0);
}

QTEST_GUILESS_MAIN(TestPushRunner)
#include "tst_pushrunner.moc"
