#include "E2eProfile.h"
#include "FakeBackgroundPortal.h"
#include "TestNotificationServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               int *status = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        p.kill();
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000))
        p.kill();
    p.waitForFinished(1000);
}

} // namespace

// Lumrik on a real Wayland compositor (headless sway with a tray bar), driven as a user of that
// desktop would: other applications copy and paste with wl-clipboard while no Lumrik window has
// the focus, and the phone sends clips through the local service.
class TestWaylandEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clipboardRoundTripWithoutFocus();
    void trayItemIsRegistered();
    void closingTheLastWindowWithoutTrayKeepsRunning();

private:
    QJsonObject call(const QByteArray &verb, const QString &path,
                     const QJsonObject &body = QJsonObject());
    QStringList clipsSent(const QString &body);
    QProcessEnvironment profile(const QString &name);

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QNetworkAccessManager network;
    QProcess sim;
    QProcess lumrik;
    QProcess lonelyBus; // a session bus where no tray host answers
    QProcess lonely;    // an instance on that bus
};

QJsonObject TestWaylandEndToEnd::call(const QByteArray &verb, const QString &path,
                                      const QJsonObject &body)
{
    QNetworkRequest request(QUrl(environment.value(u"LUMRIK_WEB_URL"_s) + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    std::unique_ptr<QNetworkReply> reply(
        network.sendCustomRequest(request, verb, QJsonDocument(body).toJson()));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return QJsonObject();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// The sources of the clips with this body that reached the service.
QStringList TestWaylandEndToEnd::clipsSent(const QString &body)
{
    QStringList sources;
    const QJsonArray clips =
        call("GET", u"/_sim/ephemerals?type=clip"_s).value(u"ephemerals"_s).toArray();
    for (const QJsonValue &clip : clips) {
        if (clip[u"body"_s].toString() == body)
            sources.append(clip[u"source_device_iden"_s].toString());
    }
    return sources;
}

QProcessEnvironment TestWaylandEndToEnd::profile(const QString &name)
{
    QProcessEnvironment env = environment;
    env.insert(u"HOME"_s, dir.filePath(name));
    env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(name + u"/config"_s));
    env.insert(u"XDG_CACHE_HOME"_s, dir.filePath(name + u"/cache"_s));
    QDir().mkpath(dir.filePath(name + u"/config"_s));
    return env;
}

void TestWaylandEndToEnd::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsEmpty("LUMRIK_TEST_KEYRING"))
        QSKIP("needs a Wayland compositor and a keyring (run through with-sway.sh)");
    QVERIFY(dir.isValid());
    environment = QProcessEnvironment::systemEnvironment();
    QVERIFY(E2eProfile::startService(sim, QString::fromUtf8(ORVENDEL_SIM), &environment));
    const QString token = call("POST", u"/_sim/tokens"_s).value(u"access_token"_s).toString();
    QVERIFY(!token.isEmpty());

    const QProcessEnvironment env = profile(u"main"_s);
    QVERIFY(E2eProfile::writeCarriedOverProfile(env.value(u"XDG_CONFIG_HOME"_s), token));
    lumrik.setProgram(QString::fromUtf8(LUMRIK));
    lumrik.setProcessEnvironment(env);
    lumrik.setProcessChannelMode(QProcess::ForwardedChannels);
    lumrik.start();
    QVERIFY(lumrik.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        run(QString::fromUtf8(LUMRIK), {u"status"_s}, env).contains("Stream: connected"), 20000);
}

void TestWaylandEndToEnd::cleanupTestCase()
{
    for (QProcess *p : {&lonely, &lonelyBus, &lumrik, &sim})
        stop(*p);
}

void TestWaylandEndToEnd::clipboardRoundTripWithoutFocus()
{
    // An empty workspace has the focus: no Lumrik window can have it.
    run(u"swaymsg"_s, {u"workspace 2"_s});
    const QString copied = u"copied in another application ✓"_s;
    run(u"wl-copy"_s, {copied});
    QTRY_COMPARE_WITH_TIMEOUT(clipsSent(copied).size(), 1, 15000);

    const QString fromPhone = u"from the phone\nsecond line"_s;
    QVERIFY(!call("POST", u"/_sim/phone/clip"_s, {{u"body"_s, fromPhone}}).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(run(u"wl-paste"_s, {u"-n"_s})), fromPhone, 15000);
    // Past the clipboard check that would send it back: only the phone's own clip is known.
    QTest::qWait(4500);
    QCOMPARE(clipsSent(fromPhone).size(), 1);
}

void TestWaylandEndToEnd::trayItemIsRegistered()
{
    // A plain Properties.Get: QDBusInterface would introspect the watcher, and Qt's parser of
    // the introspection keeps a piece of it to the end of the process.
    QDBusMessage get = QDBusMessage::createMethodCall(
        u"org.kde.StatusNotifierWatcher"_s, u"/StatusNotifierWatcher"_s,
        u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << u"org.kde.StatusNotifierWatcher"_s << u"RegisteredStatusNotifierItems"_s;
    QVERIFY2(QDBusConnection::sessionBus()
                 .interface()
                 ->isServiceRegistered(u"org.kde.StatusNotifierWatcher"_s)
                 .value(),
             "the bar's tray host is not on the bus");
    const auto items = [&] {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
        return reply.arguments().isEmpty()
                   ? QStringList()
                   : reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!items().isEmpty(), 10000);
}

void TestWaylandEndToEnd::closingTheLastWindowWithoutTrayKeepsRunning()
{
    lonelyBus.start(u"dbus-daemon"_s, {QString::fromUtf8("--config-file=" SESSION_BUS_CONF),
                                       u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY(lonelyBus.waitForStarted());
    QTRY_VERIFY(lonelyBus.canReadLine());
    const QString busAddress = QString::fromUtf8(lonelyBus.readLine()).trimmed();
    // The desktop's notification server and background portal, but no tray host.
    TestNotificationServer notifications({u"body"_s});
    QVERIFY(notifications.start(busAddress));
    FakeBackgroundPortal portal;
    QVERIFY(portal.start(busAddress));

    // Signed out: the sign-in window opens.
    QProcessEnvironment env = profile(u"lonely"_s);
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, busAddress);
    lonely.setProcessEnvironment(env);
    lonely.setStandardOutputFile(dir.filePath(u"lonely.log"_s));
    lonely.setProcessChannelMode(QProcess::MergedChannels);
    lonely.start(QString::fromUtf8(LUMRIK), QStringList());
    QVERIFY(lonely.waitForStarted());
    const QString itsWindows = u"[pid=%1]"_s.arg(lonely.processId());
    const auto windows = [&] {
        return run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s})
            .count(QStringLiteral("\"pid\": %1,").arg(lonely.processId()).toUtf8());
    };
    const auto notices = [&] {
        int n = 0;
        for (const auto &call : notifications.notifyCalls())
            n += call.body.contains(u"keeps running to show your pushes"_s);
        return n;
    };
    // Twice: the window comes back when lumrik is started again, and closes again.
    for (int round = 0; round < 2; ++round) {
        if (round > 0)
            run(QString::fromUtf8(LUMRIK), {}, env);
        QTRY_VERIFY_WITH_TIMEOUT(windows() > 0, 20000);
        // Closed as the user would, through the compositor.
        run(u"swaymsg"_s, {itsWindows + u" kill"_s});
        QTRY_COMPARE_WITH_TIMEOUT(windows(), 0, 10000);
        QTRY_COMPARE(portal.requests.size(), 1);
        QTRY_COMPARE(notices(), 1);
    }
    QCOMPARE(lonely.state(), QProcess::Running);
    int status = -1;
    const QByteArray answer = run(QString::fromUtf8(LUMRIK), {u"status"_s}, env, &status);
    QCOMPARE(status, 0);
    QVERIFY2(answer.startsWith("Not signed in"), answer.constData());
}

QTEST_GUILESS_MAIN(TestWaylandEndToEnd)
#include "tst_wayland_e2e.moc"
