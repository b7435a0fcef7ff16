// The local service's chaos mode: faults picked at random, repeatable from a random state,
// only on the REST API, and gone once chaos is off.
#include "OrvendelSim.h"
#include "SimChaos.h"
#include "SimStreamServer.h"
#include "SimTestClient.h"

#include <QJsonArray>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

SimHttpRequest requestTo(const char *target)
{
    SimHttpRequest request;
    request.method = "GET";
    request.target = target;
    return request;
}

// The kinds (with delays) chaos picks for `count` REST requests.
QStringList picks(SimChaos &chaos, int count)
{
    QStringList kinds;
    for (int i = 0; i < count; ++i) {
        const std::optional<SimFault> fault = chaos.pick(requestTo("/v2/pushes?limit=100"));
        kinds.append(fault ? SimFault::kindName(fault->kind) + QString::number(fault->delayMs)
                           : s("-"));
    }
    return kinds;
}

} // namespace

class TestSimChaos : public QObject
{
    Q_OBJECT

private slots:
    void sameRandomStateSameFaults();
    void onlyTheRestApiIsHit();
    void stopEndsAStallAndThePicks();
    void badSettingsRefused_data();
    void badSettingsRefused();
    void controlRoutesSwitchChaosAndSendNotes();
};

void TestSimChaos::sameRandomStateSameFaults()
{
    SimStreamServer stream([](const QString &) { return true; });
    SimChaos chaos(&stream);
    SimChaos::Settings settings;
    settings.rate = 0.5;
    settings.streamRate = 0;
    settings.randomState = 42;
    chaos.start(settings);
    const QStringList first = picks(chaos, 200);
    chaos.start(settings);
    QCOMPARE(picks(chaos, 200), first);
    // Every kind shows up, and about half the requests go through.
    for (const char *kind : {"status", "close", "drop", "delay"})
        QVERIFY2(!first.filter(QLatin1String(kind)).isEmpty(), kind);
    const qsizetype clean = first.count(s("-"));
    QVERIFY(clean > 60 && clean < 140);

    settings.randomState = 43;
    chaos.start(settings);
    QVERIFY(picks(chaos, 200) != first);
}

void TestSimChaos::onlyTheRestApiIsHit()
{
    SimStreamServer stream([](const QString &) { return true; });
    SimChaos chaos(&stream);
    SimChaos::Settings settings;
    settings.rate = 1;
    settings.streamRate = 0;
    chaos.start(settings);
    QVERIFY(chaos.pick(requestTo("/v2/users/me")));
    QVERIFY(!chaos.pick(requestTo("/authorize?client_id=x")));
    QVERIFY(!chaos.pick(requestTo("/files/abc/note.txt")));
    QVERIFY(!chaos.pick(requestTo("/v2x/pushes")));
}

void TestSimChaos::stopEndsAStallAndThePicks()
{
    SimStreamServer stream([](const QString &) { return true; });
    SimChaos chaos(&stream);
    SimChaos::Settings settings;
    settings.rate = 1;
    settings.streamRate = 1;
    settings.streamTickMs = 10;
    settings.maxStallMs = 600000;
    // Drops come and go; a stall stays until chaos stops.
    chaos.start(settings);
    QTRY_VERIFY(stream.isStalled());
    chaos.stop();
    QVERIFY(!stream.isStalled());
    QVERIFY(!chaos.pick(requestTo("/v2/pushes")));
    const QJsonObject counts = chaos.toJson().value(s("faults")).toObject();
    QVERIFY(counts.value(s("stream_stall")).toInt() >= 1);
    QVERIFY(!chaos.toJson().value(s("on")).toBool());
}

void TestSimChaos::badSettingsRefused_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::newRow("rate over 1") << QJsonObject{{s("rate"), 1.5}};
    QTest::newRow("negative stream rate") << QJsonObject{{s("stream_rate"), -0.1}};
    QTest::newRow("random state negative") << QJsonObject{{s("random_state"), -1}};
    QTest::newRow("random state fraction") << QJsonObject{{s("random_state"), 1.5}};
    QTest::newRow("random state over 32 bits") << QJsonObject{{s("random_state"), 4294967296.0}};
    QTest::newRow("negative delay") << QJsonObject{{s("max_delay_ms"), -1}};
    QTest::newRow("tick of 0") << QJsonObject{{s("stream_tick_ms"), 0}};
}

void TestSimChaos::badSettingsRefused()
{
    QFETCH(QJsonObject, json);
    SimChaos::Settings settings;
    QString error;
    QVERIFY(!SimChaos::settingsFromJson(json, &settings, &error));
    QVERIFY(!error.isEmpty());
}

void TestSimChaos::controlRoutesSwitchChaosAndSendNotes()
{
    OrvendelSim sim;
    QVERIFY(sim.start());
    SimTestClient api(sim.apiUrl(), sim.accessToken());
    SimTestClient control(sim.webUrl(), QString());

    QCOMPARE(control.post(s("/_sim/chaos"), QJsonObject{{s("rate"), 2}}).status, 400);
    const SimTestReply on =
        control.post(s("/_sim/chaos"),
                     QJsonObject{{s("rate"), 1}, {s("max_delay_ms"), 0}, {s("stream_rate"), 0}});
    QVERIFY(on.json.value(s("on")).toBool());
    // Every REST request is hit (a delay answers normally, late), while the control routes
    // answer.
    int failed = 0;
    for (int i = 0; i < 8; ++i) {
        const SimTestReply reply = api.get(s("/users/me"));
        if (reply.error != QNetworkReply::NoError || reply.json.contains(s("error")))
            ++failed;
    }
    QVERIFY(failed > 0);
    int hits = 0;
    const QJsonObject counts = control.get(s("/_sim/chaos")).json.value(s("faults")).toObject();
    for (const QJsonValue &count : counts)
        hits += count.toInt();
    // The client sends a GET again when its connection is dropped: count what arrived.
    QCOMPARE(hits, int(sim.requests().size()));
    QVERIFY(hits >= 8);
    const SimTestReply off = control.post(s("/_sim/chaos"), QJsonObject{{s("on"), false}});
    QVERIFY(!off.json.value(s("on")).toBool());
    QCOMPARE(api.get(s("/users/me")).status, 200);

    // The friend: a bad sender is refused; otherwise notes go out, the first at once.
    QCOMPARE(control
                 .post(s("/_sim/friend/pushes"),
                       QJsonObject{{s("sender"), s("nobody@example.invalid")}, {s("count"), 2}})
                 .status,
             400);
    const SimTestReply started = control.post(
        s("/_sim/friend/pushes"), QJsonObject{{s("sender"), s("amelie.laurent@example.org")},
                                              {s("count"), 3},
                                              {s("interval_ms"), 1}});
    QCOMPARE(started.json.value(s("sent")).toInt(), 1);
    QTRY_VERIFY(control.get(s("/_sim/friend/pushes")).json.value(s("done")).toBool());
    const QJsonArray idens = control.get(s("/_sim/friend/pushes")).json.value(s("idens")).toArray();
    QCOMPARE(idens.size(), 3);
    QJsonObject last;
    for (const QJsonValue &push : sim.account()->toJson().value(s("pushes")).toArray()) {
        if (push.toObject().value(s("iden")) == idens.last())
            last = push.toObject();
    }
    QCOMPARE(last.value(s("title")).toString(), s("Note 3"));
    QCOMPARE(last.value(s("sender_email")).toString(), s("amelie.laurent@example.org"));
}

QTEST_GUILESS_MAIN(TestSimChaos)
#include "tst_sim_chaos.moc"
