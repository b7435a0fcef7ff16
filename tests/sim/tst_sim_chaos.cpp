// The local service's chaos mode: faults picked at random, repeatable from a random state,
// only on the REST API, and gone once chaos is off.
#include "OrvendelSim.h"
#include "SimChaos.h"
#include "SimStreamServer.h"
#include "SimTestClient.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fills in only the method and the target. The query string stays in the target, so the choice by
// path has to cope with it.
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
        // Each request makes one pick. The kind and its delay are joined into one text, so two
        // lists are equal only when the delays match too.
        const std::optional<SimFault> fault = chaos.pick(requestTo("/v2/pushes?limit=100"));
        kinds.append(fault ? SimFault::kindName(fault->kind) + QString::number(fault->delayMs)
                           : u"-"_s);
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
    // Starting again with the same settings has to rewind the random sequence; without that the
    // second 200 picks would carry on where the first ended.
    chaos.start(settings);
    QCOMPARE(picks(chaos, 200), first);
    // Every kind shows up, and about half the requests go through.
    for (const char *kind : {"status", "close", "drop", "delay"})
        QVERIFY2(!first.filter(QLatin1String(kind)).isEmpty(), kind);
    // Counts the entries that are exactly a dash. At a rate of 0.5 about 100 of 200 are expected,
    // with a standard deviation near 7, so the bounds 60 and 140 lie more than five deviations
    // away.
    const qsizetype clean = first.count(u"-"_s);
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
    // A rate of 1 leaves nothing to chance: a request without a fault can only have been spared
    // for its path.
    settings.rate = 1;
    settings.streamRate = 0;
    chaos.start(settings);
    QVERIFY(chaos.pick(requestTo("/v2/users/me")));
    QVERIFY(!chaos.pick(requestTo("/authorize?client_id=x")));
    QVERIFY(!chaos.pick(requestTo("/files/abc/note.txt")));
    // The path has to match /v2 as a whole segment; a longer segment that merely begins with v2 is
    // spared.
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
    // Stalls may last up to ten minutes, so one that has begun is not expected to end by itself
    // before stop() is called.
    settings.maxStallMs = 600000;
    // Drops come and go; a stall stays until chaos stops.
    chaos.start(settings);
    QTRY_VERIFY(stream.isStalled());
    chaos.stop();
    // Checked without returning to the event loop, so stop() has to end the stall before it
    // returns.
    QVERIFY(!stream.isStalled());
    QVERIFY(!chaos.pick(requestTo("/v2/pushes")));
    const QJsonObject counts = chaos.toJson().value(u"faults"_s).toObject();
    QVERIFY(counts.value(u"stream_stall"_s).toInt() >= 1);
    QVERIFY(!chaos.toJson().value(u"on"_s).toBool());
}

void TestSimChaos::badSettingsRefused_data()
{
    // Each row holds a single member, so the refusal can only come from that value. 4294967296 is
    // 2 to the power 32, one past the largest unsigned 32-bit number.
    QTest::addColumn<QJsonObject>("json");
    QTest::newRow("rate over 1") << QJsonObject{{u"rate"_s, 1.5}};
    QTest::newRow("negative stream rate") << QJsonObject{{u"stream_rate"_s, -0.1}};
    QTest::newRow("random state negative") << QJsonObject{{u"random_state"_s, -1}};
    QTest::newRow("random state fraction") << QJsonObject{{u"random_state"_s, 1.5}};
    QTest::newRow("random state over 32 bits") << QJsonObject{{u"random_state"_s, 4294967296.0}};
    QTest::newRow("negative delay") << QJsonObject{{u"max_delay_ms"_s, -1}};
    QTest::newRow("tick of 0") << QJsonObject{{u"stream_tick_ms"_s, 0}};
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
    // The REST address, where the faults land, and the web address, which serves the control
    // routes, get a client each, so chaos can be steered while REST requests fail.
    SimTestClient api(sim.apiUrl(), sim.accessToken());
    SimTestClient control(sim.webUrl(), QString());

    QCOMPARE(control.post(u"/_sim/chaos"_s, QJsonObject{{u"rate"_s, 2}}).status, 400);
    const SimTestReply on =
        control.post(u"/_sim/chaos"_s,
                     QJsonObject{{u"rate"_s, 1}, {u"max_delay_ms"_s, 0}, {u"stream_rate"_s, 0}});
    QVERIFY(on.json.value(u"on"_s).toBool());
    // Every REST request is hit (a delay answers normally, late), while the control routes
    // answer.
    int failed = 0;
    for (int i = 0; i < 8; ++i) {
        const SimTestReply reply = api.get(u"/users/me"_s);
        // A fault shows either as a network error or as an error member in the answer. A delayed
        // answer has neither, so the number of failures may stay under 8.
        if (reply.error != QNetworkReply::NoError || reply.json.contains(u"error"_s))
            ++failed;
    }
    QVERIFY(failed > 0);
    int hits = 0;
    const QJsonObject counts = control.get(u"/_sim/chaos"_s).json.value(u"faults"_s).toObject();
    for (const QJsonValue &count : counts)
        hits += count.toInt();
    // The client sends a GET again when its connection is dropped: count what arrived.
    QCOMPARE(hits, int(sim.requests().size()));
    // Eight calls were made and a repeated GET is counted again, so the total can be above 8 but
    // not below.
    QVERIFY(hits >= 8);
    const SimTestReply off = control.post(u"/_sim/chaos"_s, QJsonObject{{u"on"_s, false}});
    QVERIFY(!off.json.value(u"on"_s).toBool());
    QCOMPARE(api.get(u"/users/me"_s).status, 200);

    // The friend: a bad sender is refused; otherwise notes go out, the first at once.
    QCOMPARE(control
                 .post(u"/_sim/friend/pushes"_s,
                       QJsonObject{{u"sender"_s, u"nobody@example.invalid"_s}, {u"count"_s, 2}})
                 .status,
             400);
    const SimTestReply started = control.post(
        u"/_sim/friend/pushes"_s, QJsonObject{{u"sender"_s, u"amelie.laurent@example.org"_s},
                                              {u"count"_s, 3},
                                              {u"interval_ms"_s, 1}});
    // The reply to the starting request already counts the first note; the other two follow at the
    // interval.
    QCOMPARE(started.json.value(u"sent"_s).toInt(), 1);
    QTRY_VERIFY(control.get(u"/_sim/friend/pushes"_s).json.value(u"done"_s).toBool());
    const QJsonArray idens = control.get(u"/_sim/friend/pushes"_s).json.value(u"idens"_s).toArray();
    QCOMPARE(idens.size(), 3);
    QJsonObject last;
    // Looks up the last reported iden in the account itself, which shows that the note was really
    // stored there, with its number in the title.
    for (const QJsonValue &push : sim.account()->toJson().value(u"pushes"_s).toArray()) {
        if (push.toObject().value(u"iden"_s) == idens.last())
            last = push.toObject();
    }
    QCOMPARE(last.value(u"title"_s).toString(), u"Note 3"_s);
    QCOMPARE(last.value(u"sender_email"_s).toString(), u"amelie.laurent@example.org"_s);
}

QTEST_GUILESS_MAIN(TestSimChaos)
#include "tst_sim_chaos.moc"
