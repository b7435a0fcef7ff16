#include "FreedesktopNotifications.h"
#include "NotificationDuties.h"
#include "NotifyFixture.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "ServiceConfig.h"
#include "SimPhone.h"
#include "SimStreamServer.h"
#include "SyncCoordinator.h"
#include "TestNotificationServer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The whole path in one process: the local service's phone and friends, the event stream, the
// event handler with its notification duties and a notification server on a private bus.
class TestPhoneStream : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mirrorRepliedOnTheDesktop();
    void phoneDismissalClosesTheMirror();
    void friendsPushRaisesANotification();

private:
    std::unique_ptr<NotifyFixture> f;
    std::unique_ptr<TestNotificationServer> server;
    std::unique_ptr<FreedesktopNotifications> center;
    std::unique_ptr<SyncCoordinator> controller;
    std::unique_ptr<NotificationDuties> duties;
    std::unique_ptr<PushRunner> runner;
};

void TestPhoneStream::init()
{
    f = std::make_unique<NotifyFixture>();
    QVERIFY(f->start());
    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, true);
    prefs.setValue(Preferences::ShowPushes, true);
    // Pushes already on the service were seen before.
    double newest = 0;
    for (const QJsonValue &push : f->sim->account()->collection(SimAccount::Pushes).all())
        newest = qMax(newest, push.toObject().value(s("modified")).toDouble());
    prefs.setValue(Preferences::LastModified, newest);
    prefs.sync();

    server = std::make_unique<TestNotificationServer>(
        QStringList{s("actions"), s("body"), s("body-markup"), s("inline-reply")});
    QVERIFY(server->start());
    center = std::make_unique<FreedesktopNotifications>();
    QSignalSpy probed(center.get(), &FreedesktopNotifications::serverStateChanged);
    QVERIFY(probed.wait());

    controller =
        std::make_unique<SyncCoordinator>(&f->host.session, f->store.get(), &f->hub, center.get());
    duties = std::make_unique<NotificationDuties>(f->host.services(), center.get(), nullptr,
                                                  f->downloads.get());
    controller->setNotificationDuties(duties.get());
    runner = std::make_unique<PushRunner>(f->sim->streamUrl(), PushRunner::DefaultWatchdogMs);
    controller->listenTo(*runner);
    runner->start();
    runner->setAPIKey(f->sim->accessToken());
    QTRY_COMPARE(f->sim->stream()->connectionCount(), 1);
}

void TestPhoneStream::cleanup()
{
    runner.reset();
    controller.reset();
    duties.reset();
    center.reset();
    server.reset();
    f.reset();
}

void TestPhoneStream::mirrorRepliedOnTheDesktop()
{
    SimPhone phone(f->sim->account());
    phone.sendMirror(
        QJsonObject{{s("conversation_iden"), s("+15550100")}, {s("body"), s("<i>Dinner?</i>")}});
    QTRY_COMPARE(server->notifyCalls().size(), 1);
    const TestNotificationServer::NotifyCall shown = server->notifyCalls().first();
    QCOMPARE(shown.summary, s("Camille"));
    // The server renders markup; the phone's text reaches it escaped.
    QVERIFY2(shown.body.contains(s("&lt;i&gt;Dinner?&lt;/i&gt;")), qPrintable(shown.body));
    QVERIFY(shown.actions.contains(s("inline-reply")));

    emit server->NotificationReplied(shown.id, s("on my way"));
    QTRY_COMPARE(f->sentEphemerals().size(), 2);
    QJsonObject reply, dismissal;
    for (const QJsonObject &e : f->sentEphemerals())
        (e.value(s("type")).toString() == QLatin1String("dismissal") ? dismissal : reply) = e;
    QCOMPARE(reply.value(s("type")).toString(), s("messaging_extension_reply"));
    QCOMPARE(reply.value(s("message")).toString(), s("on my way"));
    QCOMPARE(reply.value(s("target_device_iden")).toString(), phone.deviceIden());
    QCOMPARE(dismissal.value(s("notification_id")).toString(), s("1"));
    QCOMPARE(dismissal.value(s("conversation_iden")).toString(), s("+15550100"));
}

void TestPhoneStream::phoneDismissalClosesTheMirror()
{
    SimPhone phone(f->sim->account());
    phone.sendMirror();
    QTRY_COMPARE(server->notifyCalls().size(), 1);
    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, false);
    prefs.sync();
    phone.sendDismissal(QJsonObject{{s("notification_id"), 1}});
    QTRY_COMPARE(server->closeCalls(), QList<uint>{server->notifyCalls().first().id});
}

void TestPhoneStream::friendsPushRaisesANotification()
{
    const QJsonArray contacts = f->sim->account()->collection(SimAccount::Contacts).allActive();
    QVERIFY(!contacts.isEmpty());
    const QString friendEmail = contacts.first().toObject().value(s("email")).toString();
    const QJsonObject push = f->sim->createPushAs(
        friendEmail, QJsonObject{{s("type"), s("note")}, {s("title"), s("From a friend")}});
    QVERIFY2(!push.contains(s("error")), QJsonDocument(push).toJson().constData());
    QTRY_VERIFY(!server->notifyCalls().isEmpty());
    bool found = false;
    for (const TestNotificationServer::NotifyCall &call : server->notifyCalls())
        found = found || call.summary == s("From a friend");
    QVERIFY(found);
    QTRY_COMPARE(Preferences().doubleValue(Preferences::LastModified),
                 push.value(s("modified")).toDouble());
}

QTEST_MAIN(TestPhoneStream)
#include "tst_phone_stream.moc"
