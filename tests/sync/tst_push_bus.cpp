#include "FreedesktopNotifications.h"
#include "NotifyFixture.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushNotifier.h"
#include "TestNotificationServer.h"

#include <QSignalSpy>
#include <QTest>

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
    prefs.setValue(Preferences::LastModified, 1000.0);
    prefs.sync();
    server = std::make_unique<TestNotificationServer>(
        QStringList{S::s("actions"), S::s("body"), S::s("body-markup")});
    QVERIFY(server->start());
    center = std::make_unique<FreedesktopNotifications>();
    QSignalSpy probed(center.get(), &FreedesktopNotifications::serverStateChanged);
    QVERIFY(probed.wait());
    notifier = std::make_unique<PushNotifier>(f->host.services(), center.get(), f->downloads.get());
}

void TestPushBus::cleanup()
{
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

    const QString s = S::s("type");
    QTest::newRow("note") << QJsonObject{{s, S::s("note")},
                                         {S::s("title"), S::s("Hi")},
                                         {S::s("body"), S::s("Fish & <b>chips</b>")}}
                          << false << S::s("Hi") << S::s("Fish &amp; &lt;b&gt;chips&lt;/b&gt;")
                          << S::s("View");
    QTest::newRow("list") << QJsonObject{{s, S::s("list")},
                                         {S::s("title"), S::s("Shop")},
                                         {S::s("items"),
                                          QJsonArray{QJsonObject{{S::s("text"), S::s("a")}},
                                                     QJsonObject{{S::s("text"), S::s("b")}}}}}
                          << false << S::s("Shop") << S::s("a\nb\n") << S::s("View");
    QTest::newRow("link with url")
        << QJsonObject{{s, S::s("link")},
                       {S::s("title"), S::s("L")},
                       {S::s("url"), S::s("https://example.org/")}}
        << false << S::s("L") << S::s("https://example.org/") << S::s("View");
    QTest::newRow("link without url") << QJsonObject{{s, S::s("link")}, {S::s("title"), S::s("L")}}
                                      << false << S::s("L") << S::s("WEB") << S::s("View");
    QTest::newRow("address") << QJsonObject{{s, S::s("address")},
                                            {S::s("name"), S::s("Home")},
                                            {S::s("address"), S::s("1 Main St")}}
                             << false << S::s("Home") << S::s("1 Main St") << S::s("View");
    QTest::newRow("address without text")
        << QJsonObject{{s, S::s("address")}, {S::s("name"), S::s("Home")}} << false << S::s("Home")
        << QString() << S::s("View");
    const QJsonObject file{{s, S::s("file")},
                           {S::s("file_name"), S::s("a.txt")},
                           {S::s("file_url"), S::s("http://127.0.0.1:9/a.txt")}};
    QTest::newRow("file") << file << false << S::s("a.txt") << S::s("Click to download ...")
                          << S::s("Download");
    QTest::newRow("file, automatic download")
        << file << true << S::s("a.txt") << S::s("Starting download ...") << QString();
    QTest::newRow("unknown type") << QJsonObject{{s, S::s("sticker")}} << false << QString()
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
    body.replace(S::s("WEB"), PushNotifier::webLink(f->host.config, iden).toHtmlEscaped());
    notifier->processNewPushes();

    QTRY_COMPARE(server->notifyCalls().size(), 1);
    const TestNotificationServer::NotifyCall shown = server->notifyCalls().first();
    QCOMPARE(shown.appName, S::s("Lumrik"));
    QCOMPARE(shown.summary, summary);
    QCOMPARE(shown.body, body);
    // Every notification opens on a click; the action button follows it when there is one.
    QStringList actions{S::s("default"), S::s("Open")};
    if (!button.isEmpty())
        actions << S::s("action") << button;
    QCOMPARE(shown.actions, actions);
}

void TestPushBus::dismissedElsewhereIsClosed()
{
    QJsonObject note{{S::s("type"), S::s("note")}, {S::s("title"), S::s("T")}};
    const QString iden = f->storePush(note);
    notifier->processNewPushes();
    QTRY_COMPARE(server->notifyCalls().size(), 1);

    note.insert(S::s("iden"), iden);
    note.insert(S::s("dismissed"), true);
    f->storePush(note);
    notifier->processNewPushes();
    QTRY_COMPARE(server->closeCalls(), QList<uint>{server->notifyCalls().first().id});
    QCOMPARE(server->notifyCalls().size(), 1);
}

QTEST_MAIN(TestPushBus)
#include "tst_push_bus.moc"
