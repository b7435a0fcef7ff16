/*
 * Follows notifications from the simulated service to a desktop notification server and back.
 * Events travel from the simulated account over the stream to the runner, the coordinator and the
 * duties, then through FreedesktopNotifications to the test server, whose recorded calls are
 * checked; a reply goes the other way and ends in the ephemerals the fixture recorded. Results
 * arrive through the event loop, so the tests poll for them. init() brings up the server, the
 * center and the stream in that order before a test begins.
 */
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

using namespace Qt::StringLiterals;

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
        newest = qMax(newest, push.toObject().value(u"modified"_s).toDouble());
    // The cursor starts at the newest modified time, or at 0 with no pushes, so only a push made
    // by the test is later than it.
    prefs.setValue(Preferences::LastModified, newest);
    prefs.sync();

    server = std::make_unique<TestNotificationServer>(
        QStringList{u"actions"_s, u"body"_s, u"body-markup"_s, u"inline-reply"_s});
    QVERIFY(server->start());
    center = std::make_unique<FreedesktopNotifications>();
    // The center reports the state of its server through the event loop. The spy is connected
    // before the loop runs, and the wait keeps a test from sending a notification before that
    // report is in.
    QSignalSpy probed(center.get(), &FreedesktopNotifications::serverStateChanged);
    QVERIFY(probed.wait());

    controller = std::make_unique<SyncCoordinator>(f->preferences(), &f->host.session,
                                                   f->store.get(), &f->hub, center.get());
    duties = std::make_unique<NotificationDuties>(f->preferences(), f->host.services(),
                                                  center.get(), nullptr, f->downloads.get());
    controller->setNotificationDuties(duties.get());
    runner = std::make_unique<PushRunner>(f->sim->streamUrl(), PushRunner::DefaultWatchdogMs);
    controller->listenTo(*runner);
    runner->start();
    runner->setAPIKey(f->sim->accessToken());
    // Waits for the connection, so events sent by a test have a listener.
    QTRY_COMPARE(f->sim->stream()->connectionCount(), 1);
}

void TestPhoneStream::cleanup()
{
    // Stops the source of events first, then the users of the center, then the center before its
    // server; the fixture goes last because others point into it.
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
        QJsonObject{{u"conversation_iden"_s, u"+15550100"_s}, {u"body"_s, u"<i>Dinner?</i>"_s}});
    QTRY_COMPARE(server->notifyCalls().size(), 1);
    const TestNotificationServer::NotifyCall shown = server->notifyCalls().first();
    QCOMPARE(shown.summary, u"Camille"_s);
    // The server renders markup; the phone's text reaches it escaped.
    QVERIFY2(shown.body.contains(u"&lt;i&gt;Dinner?&lt;/i&gt;"_s), qPrintable(shown.body));
    QVERIFY(shown.actions.contains(u"inline-reply"_s));

    emit server->NotificationReplied(shown.id, u"on my way"_s);
    // One reply on the desktop sends two messages, the answer itself and a dismissal of the
    // mirror.
    QTRY_COMPARE(f->sentEphemerals().size(), 2);
    QJsonObject reply, dismissal;
    // Sorts the two without relying on their order. Were both of one kind, the other object would
    // stay empty and a check below would fail.
    for (const QJsonObject &e : f->sentEphemerals())
        (e.value(u"type"_s).toString() == QLatin1String("dismissal") ? dismissal : reply) = e;
    QCOMPARE(reply.value(u"type"_s).toString(), u"messaging_extension_reply"_s);
    QCOMPARE(reply.value(u"message"_s).toString(), u"on my way"_s);
    QCOMPARE(reply.value(u"target_device_iden"_s).toString(), phone.deviceIden());
    // toString() gives an empty string for a JSON number, so this also checks that the id goes out
    // as text.
    QCOMPARE(dismissal.value(u"notification_id"_s).toString(), u"1"_s);
    QCOMPARE(dismissal.value(u"conversation_iden"_s).toString(), u"+15550100"_s);
}

void TestPhoneStream::phoneDismissalClosesTheMirror()
{
    SimPhone phone(f->sim->account());
    phone.sendMirror();
    QTRY_COMPARE(server->notifyCalls().size(), 1);
    Preferences prefs;
    // Switched off only after the mirror is shown: the phone's dismissal must still close it.
    prefs.setValue(Preferences::ShowMirrored, false);
    prefs.sync();
    phone.sendDismissal(QJsonObject{{u"notification_id"_s, 1}});
    // Compares the whole list, so there must be one close call, with the id of the notification
    // shown.
    QTRY_COMPARE(server->closeCalls(), QList<uint>{server->notifyCalls().first().id});
}

void TestPhoneStream::friendsPushRaisesANotification()
{
    const QJsonArray contacts = f->sim->account()->collection(SimAccount::Contacts).allActive();
    QVERIFY(!contacts.isEmpty());
    const QString friendEmail = contacts.first().toObject().value(u"email"_s).toString();
    const QJsonObject push = f->sim->createPushAs(
        friendEmail, QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, u"From a friend"_s}});
    QVERIFY2(!push.contains(u"error"_s), QJsonDocument(push).toJson().constData());
    QTRY_VERIFY(!server->notifyCalls().isEmpty());
    bool found = false;
    // The number and order of the calls are left open; one with the title of the push is enough.
    for (const TestNotificationServer::NotifyCall &call : server->notifyCalls())
        found = found || call.summary == u"From a friend"_s;
    QVERIFY(found);
    QTRY_COMPARE(Preferences().doubleValue(Preferences::LastModified),
                 push.value(u"modified"_s).toDouble());
}

QTEST_MAIN(TestPhoneStream)
#include "tst_phone_stream.moc"
