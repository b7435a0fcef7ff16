/*
 * Stores pushes in a fixture and checks the calls that reach a notification server over D-Bus.
 * init() builds the chain from the back: fixture, server, notification center, then the notifier
 * that feeds the center. Each test stores a push, calls processNewPushes() and waits for the
 * server's record, since the calls cross a bus and arrive only while the event loop runs.
 * cleanup() takes the chain down from the notifier backwards.
 */
#include "FreedesktopNotifications.h"
#include "NotifyFixture.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushNotifier.h"
#include "TestNotificationServer.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using S = NotifyFixture;

// What a user sees of new pushes: the notifications as they reach a notification server on a
// private session bus.
class TestPushBus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shownPerType_data();
    void shownPerType();
    void dismissedElsewhereIsClosed();

private:
    std::unique_ptr<NotifyFixture> f;
    std::unique_ptr<TestNotificationServer> server;
    std::unique_ptr<FreedesktopNotifications> center;
    std::unique_ptr<PushNotifier> notifier;
};

void TestPushBus::init()
{
    f = std::make_unique<NotifyFixture>();
    QVERIFY(f->start());
    Preferences prefs;
    // The cursor starts at 1000, below the modification time of the pushes the tests store, so
    // each of them counts as new.
    prefs.setValue(Preferences::LastModified, 1000.0);
    prefs.sync();
    // The expected values belong to these capabilities: buttons need "actions", and "body-markup"
    // is why bodies are expected with HTML escapes.
    server = std::make_unique<TestNotificationServer>(
        QStringList{u"actions"_s, u"body"_s, u"body-markup"_s});
    QVERIFY(server->start());
    center = std::make_unique<FreedesktopNotifications>();
    // The center learns about the server asynchronously. The spy is attached before the event loop
    // runs again, so the state change cannot slip past, and no push is processed until it has
    // come.
    QSignalSpy probed(center.get(), &FreedesktopNotifications::serverStateChanged);
    QVERIFY(probed.wait());
    notifier = std::make_unique<PushNotifier>(f->preferences(), f->host.services(), center.get(),
                                              f->downloads.get());
}

void TestPushBus::cleanup()
{
    // The notifier was given raw pointers to the center and to the fixture's downloads, so it goes
    // before both.
    notifier.reset();
    center.reset();
    server.reset();
    f.reset();
}

void TestPushBus::shownPerType_data()
{
    QTest::addColumn<QJsonObject>("push");
    QTest::addColumn<bool>("autoDownload");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");   // "WEB" stands for the push's web link
    QTest::addColumn<QString>("button"); // empty: no action button

    const QString s = u"type"_s;
    // Markup typed by the sender has to appear as text: & becomes &amp; and <b> becomes &lt;b&gt;.
    QTest::newRow("note") << QJsonObject{{s, u"note"_s},
                                         {u"title"_s, u"Hi"_s},
                                         {u"body"_s, u"Fish & <b>chips</b>"_s}}
                          << false << u"Hi"_s << u"Fish &amp; &lt;b&gt;chips&lt;/b&gt;"_s
                          << u"View"_s;
    // Each item's text ends with a newline, the last one included.
    QTest::newRow("list") << QJsonObject{{s, u"list"_s},
                                         {u"title"_s, u"Shop"_s},
                                         {u"items"_s, QJsonArray{QJsonObject{{u"text"_s, u"a"_s}},
                                                                 QJsonObject{{u"text"_s, u"b"_s}}}}}
                          << false << u"Shop"_s << u"a\nb\n"_s << u"View"_s;
    QTest::newRow("link with url")
        << QJsonObject{{s, u"link"_s}, {u"title"_s, u"L"_s}, {u"url"_s, u"https://example.org/"_s}}
        << false << u"L"_s << u"https://example.org/"_s << u"View"_s;
    QTest::newRow("link without url") << QJsonObject{{s, u"link"_s}, {u"title"_s, u"L"_s}} << false
                                      << u"L"_s << u"WEB"_s << u"View"_s;
    QTest::newRow("address") << QJsonObject{{s, u"address"_s},
                                            {u"name"_s, u"Home"_s},
                                            {u"address"_s, u"1 Main St"_s}}
                             << false << u"Home"_s << u"1 Main St"_s << u"View"_s;
    QTest::newRow("address without text") << QJsonObject{{s, u"address"_s}, {u"name"_s, u"Home"_s}}
                                          << false << u"Home"_s << QString() << u"View"_s;
    // The rows using this push check only the notification, so nothing has to be served at the
    // URL.
    const QJsonObject file{{s, u"file"_s},
                           {u"file_name"_s, u"a.txt"_s},
                           {u"file_url"_s, u"http://127.0.0.1:9/a.txt"_s}};
    QTest::newRow("file") << file << false << u"a.txt"_s << u"Click to download ..."_s
                          << u"Download"_s;
    QTest::newRow("file, automatic download")
        << file << true << u"a.txt"_s << u"Starting download ..."_s << QString();
    // A type the notifier does not know still raises a notification, with empty texts and no extra
    // button.
    QTest::newRow("unknown type") << QJsonObject{{s, u"sticker"_s}} << false << QString()
                                  << QString() << QString();
}

void TestPushBus::shownPerType()
{
    QFETCH(QJsonObject, push);
    QFETCH(bool, autoDownload);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(QString, button);

    Preferences prefs;
    prefs.setValue(Preferences::AutoDownload, autoDownload);
    prefs.sync();
    const QString iden = f->storePush(push);
    // The link contains the iden, which exists only after storePush(). It is escaped like the rest
    // of the body.
    body.replace(u"WEB"_s, PushNotifier::webLink(f->host.config, iden).toHtmlEscaped());
    notifier->processNewPushes();

    QTRY_COMPARE(server->notifyCalls().size(), 1);
    const TestNotificationServer::NotifyCall shown = server->notifyCalls().first();
    QCOMPARE(shown.appName, u"Lumrik"_s);
    QCOMPARE(shown.summary, summary);
    QCOMPARE(shown.body, body);
    // Every notification opens on a click; the action button follows it when there is one.
    QStringList actions{u"default"_s, u"Open"_s};
    if (!button.isEmpty())
        actions << u"action"_s << button;
    // The list is flat, key before label: a note gives default, Open, action, View, and an
    // automatic download just default, Open.
    QCOMPARE(shown.actions, actions);
}

void TestPushBus::dismissedElsewhereIsClosed()
{
    QJsonObject note{{u"type"_s, u"note"_s}, {u"title"_s, u"T"_s}};
    const QString iden = f->storePush(note);
    notifier->processNewPushes();
    QTRY_COMPARE(server->notifyCalls().size(), 1);

    // With the iden of the first push, the second storePush() is a newer state of that push and
    // not a new one.
    note.insert(u"iden"_s, iden);
    note.insert(u"dismissed"_s, true);
    f->storePush(note);
    notifier->processNewPushes();
    // The close call must carry the id of the notification that was shown for this push.
    QTRY_COMPARE(server->closeCalls(), QList<uint>{server->notifyCalls().first().id});
    QCOMPARE(server->notifyCalls().size(), 1);
}

QTEST_MAIN(TestPushBus)
#include "tst_push_bus.moc"
