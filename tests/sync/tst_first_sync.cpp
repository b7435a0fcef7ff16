/*
 * Checks that a first sync stores an account's old pushes silently and announces only what is made
 * after the sign-in. Each test gets a fresh simulator account with day-old history; the push
 * runner feeds stream events to the coordinator, which fills the store, while the duties deliver
 * to the fake center. The tests differ in what happens before connectStream gives the runner its
 * key. The stored cursor tells how far a sync has come, so it is awaited before results are
 * compared.
 */
#include "FileTransferController.h"
#include "NotificationDuties.h"
#include "NotifyFixture.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "SimAccountGenerator.h"
#include "SimStorage.h"
#include "SimStreamServer.h"
#include "SyncCoordinator.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using S = NotifyFixture;

namespace {

const QString FriendEmail = QStringLiteral("amelie@example.org");

} // namespace

// The first push synchronisation after a sign-in, through the stream, the event handler and
// its notification duties, against the local service and a real store.
class TestFirstSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void historyIsStoredWithoutNotifications_data();
    void historyIsStoredWithoutNotifications();
    void pushMadeDuringSignInIsAnnounced();

private:
    void signIn();
    void connectStream();
    // Builds a new Preferences on each call, so a polling QTRY_COMPARE asks for the value again
    // every time.
    double cursor() const { return Preferences().doubleValue(Preferences::LastModified); }

    std::unique_ptr<NotifyFixture> f;
    std::unique_ptr<SyncCoordinator> controller;
    std::unique_ptr<NotificationDuties> duties;
    std::unique_ptr<PushRunner> runner;
    double newestHistory = 0;
};

void TestFirstSync::init()
{
    f = std::make_unique<NotifyFixture>();
    QVERIFY(f->start());

    // An account with a friend, 50 undismissed untargeted notes and 5 file pushes, all from
    // the day before.
    QJsonObject account = SimAccountGenerator::minimalAccount();
    account.insert(u"access_token"_s, f->sim->accessToken());
    const QString userIden = account.value(u"user"_s).toObject().value(u"iden"_s).toString();
    // A full day back: even the newest push, at dayBefore + 550, lies well before a sign-in made
    // by a test.
    const double dayBefore = QDateTime::currentSecsSinceEpoch() - 86400.0;
    account.insert(u"contacts"_s, QJsonArray{QJsonObject{{u"iden"_s, u"ujfriend0001"_s},
                                                         {u"name"_s, u"Amelie"_s},
                                                         {u"email"_s, FriendEmail},
                                                         {u"email_normalized"_s, FriendEmail},
                                                         {u"status"_s, u"user"_s},
                                                         {u"active"_s, true},
                                                         {u"created"_s, dayBefore},
                                                         {u"modified"_s, dayBefore}}});
    QJsonArray pushes;
    for (int i = 0; i < 55; ++i) {
        const double time = dayBefore + 10.0 * (i + 1);
        QJsonObject push{{u"iden"_s, u"history%1"_s.arg(i)},
                         {u"active"_s, true},
                         {u"dismissed"_s, false},
                         {u"created"_s, time},
                         {u"modified"_s, time},
                         {u"sender_iden"_s, userIden},
                         {u"receiver_iden"_s, userIden}};
        // True for i = 10, 21, 32, 43 and 54, which gives the 5 files. The last one is also the
        // newest push, so the download check covers the push on which the cursor ends.
        if (i % 11 == 10) {
            const QString name = u"old%1.txt"_s.arg(i);
            push.insert(u"type"_s, u"file"_s);
            push.insert(u"file_name"_s, name);
            push.insert(u"file_url"_s, f->sim->storage()->putFile(name, "old file", "text/plain"));
        } else {
            push.insert(u"type"_s, u"note"_s);
            push.insert(u"title"_s, u"Old note %1"_s.arg(i));
        }
        pushes.append(push);
        // Times rise with i, so the last assignment holds the maximum.
        newestHistory = time;
    }
    account.insert(u"pushes"_s, pushes);
    QString error;
    QVERIFY2(f->sim->loadAccount(account, &error), qPrintable(error));

    Preferences prefs;
    prefs.setValue(Preferences::UserIden, userIden);
    // Both are on, so silence in the tests comes from the age of the pushes and not from a
    // switched-off setting.
    prefs.setValue(Preferences::ShowPushes, true);
    prefs.setValue(Preferences::AutoDownload, true);
    prefs.sync();

    controller = std::make_unique<SyncCoordinator>(f->preferences(), &f->host.session,
                                                   f->store.get(), &f->hub, &f->center);
    duties = std::make_unique<NotificationDuties>(f->preferences(), f->host.services(), &f->center,
                                                  nullptr, f->downloads.get());
    controller->setNotificationDuties(duties.get());
    runner = std::make_unique<PushRunner>(f->sim->streamUrl(), PushRunner::DefaultWatchdogMs);
    // Connected before start(), so no event goes by unheard. The runner has no key yet;
    // connectStream hands it over.
    controller->listenTo(*runner);
    runner->start();
}

void TestFirstSync::cleanup()
{
    // The order matters: the runner goes first so that it sends nothing to a controller that is
    // gone, the controller goes before the duties it was given, and the fixture last because the
    // others hold pointers into it.
    runner.reset();
    controller.reset();
    duties.reset();
    f.reset();
}

// What the application object does at sign-in: the cursors go to 0, then it is announced.
void TestFirstSync::signIn()
{
    Preferences prefs;
    prefs.setValue(Preferences::LastModified, 0.0);
    prefs.sync();
    // Emitted last, so a listener that reads the cursor at once finds 0.
    emit f->hub.NotificationUserSignin();
}

void TestFirstSync::connectStream()
{
    runner->setAPIKey(f->sim->accessToken());
    QTRY_COMPARE(f->sim->stream()->connectionCount(), 1);
}

void TestFirstSync::historyIsStoredWithoutNotifications_data()
{
    QTest::addColumn<bool>("carriedOverToken");
    QTest::newRow("signed in") << false;
    // A profile whose token predates the sign-in time: never signed in through this build.
    QTest::newRow("token carried over") << true;
}

void TestFirstSync::historyIsStoredWithoutNotifications()
{
    QFETCH(bool, carriedOverToken);
    // Set up before the stream connects, to count a download started at any point of the sync.
    QSignalSpy downloads(f->downloads.get(), &DownloadWindows::started);
    if (carriedOverToken) {
        Preferences prefs;
        prefs.setValue(Preferences::LastModified, 0.0);
        prefs.remove(Preferences::SignInTime);
        prefs.sync();
    } else {
        signIn();
    }
    connectStream();

    // The cursor starts at 0 and reaches this value through the sync alone. Without the wait, the
    // empty lists checked below would prove nothing.
    QTRY_COMPARE(cursor(), newestHistory);
    QCOMPARE(f->store->pushesModifiedAfter(0.0).size(), 55);
    QVERIFY(f->center.delivered.isEmpty());
    QCOMPARE(downloads.size(), 0);
    QVERIFY(f->downloads->windows().isEmpty());
    QVERIFY(f->dismissedPushes().isEmpty());

    // From now on every new push is announced.
    const QJsonObject push = f->sim->createPushAs(
        FriendEmail, QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, u"Hello"_s}});
    QVERIFY2(!push.contains(u"error"_s), QJsonDocument(push).toJson().constData());
    // The line after this does not poll, so the notification has to be there by the time the
    // cursor has moved.
    QTRY_COMPARE(cursor(), push.value(u"modified"_s).toDouble());
    QCOMPARE(f->center.delivered.size(), 1);
    QCOMPARE(f->center.delivered.first().title, u"Hello"_s);
}

void TestFirstSync::pushMadeDuringSignInIsAnnounced()
{
    signIn();
    // Sent after the sign-in, before the first listing: part of the first sync, yet new.
    const QJsonObject push = f->sim->createPushAs(
        FriendEmail, QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, u"Just now"_s}});
    QVERIFY2(!push.contains(u"error"_s), QJsonDocument(push).toJson().constData());
    // Connecting only now puts the new push and the 55 old ones into the same first sync; exactly
    // one notification may come out of it.
    connectStream();

    QTRY_COMPARE(cursor(), push.value(u"modified"_s).toDouble());
    QCOMPARE(f->center.delivered.size(), 1);
    QCOMPARE(f->center.delivered.first().title, u"Just now"_s);
}

QTEST_MAIN(TestFirstSync)
#include "tst_first_sync.moc"
