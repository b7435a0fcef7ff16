#include "FileTransferController.h"
#include "MirrorNotifier.h"
#include "NotificationActivation.h"
#include "NotificationDuties.h"
#include "NotifyFixture.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushNotifier.h"
#include "Settle.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using S = NotifyFixture;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QJsonObject ReadAction{{s("label"), s("Mark read")}, {s("trigger_key"), s("read")}};

// One line per ephemeral: "reply:<message>", "dismissal" or "dismissal:<trigger>".
QStringList describe(const QList<QJsonObject> &sent)
{
    QStringList lines;
    for (const QJsonObject &e : sent) {
        const QString type = e.value(s("type")).toString();
        if (type == QLatin1String("messaging_extension_reply"))
            lines.append(s("reply:") + e.value(s("message")).toString());
        else if (e.contains(s("trigger_action")))
            lines.append(type + s(":") + e.value(s("trigger_action")).toString());
        else
            lines.append(type);
    }
    return lines;
}

} // namespace

// What activating a notification asks of the service and of the application.
class TestActivation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void activation_data();
    void activation();
    void replyCarriesTheMirrorsAddresses();
    void invalidLinkShowsAlert();
    void signedOutDoesNothing();

private:
    DesktopNotification raise(const QString &kind);
    // Waits for a request made after the ones under test; with QTRY on what must arrive.

    std::unique_ptr<NotifyFixture> f;
    std::unique_ptr<NotificationDuties> duties;
    QStringList viewed; // each push the main window was asked to show, opened
};

void TestActivation::init()
{
    f = std::make_unique<NotifyFixture>();
    QVERIFY(f->start());
    duties = std::make_unique<NotificationDuties>(f->host.services(), &f->center, nullptr,
                                                  f->downloads.get());
    viewed.clear();
    connect(duties->notificationActivation(), &NotificationActivation::viewPushRequested, this,
            [this](const std::optional<PushModel> &push) {
                viewed << (push ? push->iden : QString());
            });
    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, true);
    prefs.setValue(Preferences::LastModified, 1000.0);
    prefs.sync();
}

void TestActivation::cleanup()
{
    duties.reset();
    f.reset();
}

// Raises the notification of a kind the way the application would and returns it as shown.
DesktopNotification TestActivation::raise(const QString &kind)
{
    const auto push = [this](const QJsonObject &object) {
        f->storePush(object);
        PushNotifier(f->host.services(), &f->center, nullptr).processNewPushes();
    };
    QJsonObject mirror{{s("type"), s("mirror")},
                       {s("application_name"), s("Messages")},
                       {s("body"), s("hello")},
                       {s("package_name"), s("com.example.messages")},
                       {s("notification_id"), 7},
                       {s("source_device_iden"), s("phone1")},
                       {s("conversation_iden"), s("+15550100")},
                       {s("dismissable"), true}};
    if (kind == QLatin1String("note"))
        push({{s("type"), s("note")}, {s("title"), s("N")}});
    else if (kind == QLatin1String("list"))
        push({{s("type"), s("list")}, {s("items"), QJsonArray{}}});
    else if (kind == QLatin1String("link"))
        push({{s("type"), s("link")}, {s("url"), s("https://example.org/a b?x=1&y=é")}});
    else if (kind == QLatin1String("bad link"))
        push({{s("type"), s("link")}, {s("url"), s("not a link")}});
    else if (kind == QLatin1String("address"))
        push({{s("type"), s("address")}, {s("address"), s("1 Main St")}});
    else if (kind == QLatin1String("file"))
        push({{s("type"), s("file")},
              {s("file_name"), s("f.txt")},
              {s("file_url"), f->sim->storage()->putFile(s("f.txt"), "data", "text/plain")}});
    else if (kind == QLatin1String("mirror"))
        duties->handlePushReceivedMessage(mirror);
    else if (kind == QLatin1String("mirror, not dismissable")) {
        mirror.insert(s("dismissable"), false);
        duties->handlePushReceivedMessage(mirror);
    } else if (kind == QLatin1String("mirror with actions")) {
        mirror.insert(s("actions"), QJsonArray{ReadAction, QJsonObject{{s("label"), s("x")}}});
        duties->handlePushReceivedMessage(mirror);
    }
    if (f->center.shown.isEmpty())
        return DesktopNotification();
    return f->center.shown.last();
}

void TestActivation::activation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("activationType");
    QTest::addColumn<int>("alternate");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QStringList>("ephemerals");
    QTest::addColumn<bool>("pushDismissed");
    QTest::addColumn<QString>("opened"); // "MAP" stands for the map search address
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("shownAfter"); // "same", "none" or the subtitle of an error

    const int body = DesktopNotification::ContentsClicked;
    const int button = DesktopNotification::ActionButtonClicked;
    const int reply = DesktopNotification::Replied;
    const QStringList none;
    const QStringList dismissal{s("dismissal")};

    QTest::newRow("note, body") << s("note") << body << -1 << true << none << true << QString()
                                << false << false << s("none");
    QTest::newRow("note, View") << s("note") << button << -1 << true << none << true << QString()
                                << true << false << s("same");
    QTest::newRow("list, View") << s("list") << button << 0 << true << none << true << QString()
                                << true << false << s("same");
    QTest::newRow("link, View") << s("link") << button << -1 << true << none << true
                                << s("https://example.org/a%20b?x=1&y=%C3%A9") << false << false
                                << s("same");
    QTest::newRow("address, View") << s("address") << button << -1 << true << none << true
                                   << s("MAP1%20Main%20St") << false << false << s("same");
    QTest::newRow("file, body") << s("file") << body << -1 << true << none << true << QString()
                                << false << false << s("none");
    QTest::newRow("file, Download") << s("file") << button << -1 << true << none << true
                                    << QString() << false << true << s("same");
    QTest::newRow("mirror, body") << s("mirror") << body << -1 << true << dismissal << false
                                  << QString() << false << false << s("same");
    QTest::newRow("mirror, Dismiss") << s("mirror") << button << 0 << true << dismissal << false
                                     << QString() << false << false << s("same");
    QTest::newRow("mirror, reply")
        << s("mirror") << reply << -1 << true << QStringList{s("reply:on it"), s("dismissal")}
        << false << QString() << false << false << s("same");
    QTest::newRow("mirror not dismissable, reply")
        << s("mirror, not dismissable") << reply << -1 << true << QStringList{s("reply:on it")}
        << false << QString() << false << false << s("same");
    QTest::newRow("mirror not dismissable, body")
        << s("mirror, not dismissable") << body << -1 << true << none << false << QString() << false
        << false << s("same");
    QTest::newRow("mirror, plain center, reply")
        << s("mirror") << reply << -1 << false << dismissal << false << QString() << false << false
        << s("same");
    QTest::newRow("first action") << s("mirror with actions") << button << 1 << true
                                  << QStringList{s("dismissal:read"), s("dismissal")} << false
                                  << QString() << false << false << s("same");
    QTest::newRow("action without trigger")
        << s("mirror with actions") << button << 2 << true << dismissal << false << QString()
        << false << false << s("same");
    QTest::newRow("index past the actions")
        << s("mirror with actions") << button << 5 << true << dismissal << false << QString()
        << false << false << s("same");
    QTest::newRow("index 11 is Dismiss")
        << s("mirror with actions") << button << 11 << true << dismissal << false << QString()
        << false << false << s("same");
    QTest::newRow("plain center ignores the index")
        << s("mirror with actions") << button << 1 << false << dismissal << false << QString()
        << false << false << s("same");
    QTest::newRow("reply to a push") << s("note") << reply << -1 << true << none << false
                                     << QString() << false << false << s("Quick Reply");
    QTest::newRow("action on a push") << s("note") << button << 1 << true << none << false
                                      << QString() << false << false << s("Quick Actions");
}

void TestActivation::activation()
{
    QFETCH(QString, kind);
    QFETCH(int, activationType);
    QFETCH(int, alternate);
    QFETCH(bool, rich);
    QFETCH(QStringList, ephemerals);
    QFETCH(bool, pushDismissed);
    QFETCH(QString, opened);
    QFETCH(bool, mainWindow);
    QFETCH(bool, download);
    QFETCH(QString, shownAfter);

    DesktopNotification n = raise(kind);
    QVERIFY(!n.identifier.isEmpty());
    QVERIFY(settle(*f->sim, *f->api)); // a push to all devices is not dismissed when it is raised
    QVERIFY(f->dismissedPushes().isEmpty());
    f->center.rich = rich;
    QSignalSpy started(f->downloads.get(), &DownloadWindows::started);

    n.activationType = DesktopNotification::ActivationType(activationType);
    n.alternateActionIndex = alternate;
    n.response = s("on it");
    duties->didActivateNotification(n);

    if (!ephemerals.isEmpty())
        QTRY_COMPARE(describe(f->sentEphemerals()), ephemerals);
    const QString iden = n.userInfo.value(s("pushdata")).toMap().value(s("iden")).toString();
    if (pushDismissed)
        QTRY_COMPARE(f->dismissedPushes(), QStringList{iden});
    QVERIFY(settle(*f->sim, *f->api));
    QCOMPARE(describe(f->sentEphemerals()), ephemerals);
    QCOMPARE(f->dismissedPushes(), pushDismissed ? QStringList{iden} : QStringList());

    opened.replace(s("MAP"), f->sim->mapSearchUrl() + s("?q="));
    QCOMPARE(f->host.opener.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    QVERIFY(f->host.alerts.alerts.isEmpty());
    QCOMPARE(viewed, mainWindow ? QStringList{iden} : QStringList());
    QCOMPARE(started.size(), download ? 1 : 0);
    if (download) {
        auto *window = started.first().at(0).value<FileTransferController *>();
        QTRY_VERIFY(!window->fullPath().isEmpty());
        QCOMPARE(window->fullPath(), f->host.folder + s("/f.txt"));
    }

    if (shownAfter == QLatin1String("none")) {
        QVERIFY(f->center.shown.isEmpty());
    } else if (shownAfter == QLatin1String("same")) {
        QCOMPARE(f->center.shown.size(), 1);
    } else {
        QCOMPARE(f->center.shown.size(), 2);
        const DesktopNotification &error = f->center.shown.last();
        QCOMPARE(error.title, s("Error"));
        QCOMPARE(error.subtitle, shownAfter);
        QVERIFY(!error.informativeText.isEmpty());
        QVERIFY(!error.hasActionButton);
    }
}

void TestActivation::replyCarriesTheMirrorsAddresses()
{
    DesktopNotification n = raise(s("mirror with actions"));
    n.activationType = DesktopNotification::Replied;
    n.response = s("<b>on it</b>");
    duties->didActivateNotification(n);
    QTRY_COMPARE(f->sentEphemerals().size(), 2);
    QJsonObject reply, dismissal;
    for (const QJsonObject &e : f->sentEphemerals())
        (e.value(s("type")).toString() == QLatin1String("dismissal") ? dismissal : reply) = e;
    QCOMPARE(reply.value(s("type")).toString(), s("messaging_extension_reply"));
    QCOMPARE(reply.value(s("message")).toString(), s("<b>on it</b>"));
    QCOMPARE(reply.value(s("package_name")).toString(), s("com.example.messages"));
    QCOMPARE(reply.value(s("target_device_iden")).toString(), s("phone1"));
    QCOMPARE(reply.value(s("source_user_iden")).toString(), f->userIden);
    QCOMPARE(reply.value(s("conversation_iden")).toString(), s("+15550100"));
    QCOMPARE(dismissal.value(s("notification_id")), QJsonValue(7));
    QCOMPARE(dismissal.value(s("package_name")).toString(), s("com.example.messages"));
    QCOMPARE(dismissal.value(s("source_user_iden")).toString(), f->userIden);
    QCOMPARE(dismissal.value(s("conversation_iden")).toString(), s("+15550100"));
    QVERIFY(!dismissal.contains(s("trigger_action")));
}

void TestActivation::invalidLinkShowsAlert()
{
    DesktopNotification n = raise(s("bad link"));
    n.activationType = DesktopNotification::ActionButtonClicked;
    duties->didActivateNotification(n);
    QVERIFY(f->host.opener.opened.isEmpty());
    QCOMPARE(f->host.alerts.alerts.size(), 1);
    QCOMPARE(f->host.alerts.alerts.first().style, Alert::Style::Critical);
    QCOMPARE(f->host.alerts.alerts.first().messageText, s("Could not open link"));
    QCOMPARE(f->host.alerts.alerts.first().informativeText, s("The received URL was invalid."));
    QTRY_COMPARE(f->dismissedPushes().size(), 1);
}

void TestActivation::signedOutDoesNothing()
{
    DesktopNotification note = raise(s("note"));
    DesktopNotification mirror = raise(s("mirror"));
    f->host.session.setSignedOut(true);
    note.activationType = DesktopNotification::ContentsClicked;
    mirror.activationType = DesktopNotification::Replied;
    duties->didActivateNotification(note);
    duties->didActivateNotification(mirror);
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(f->sentEphemerals().isEmpty());
    QVERIFY(f->dismissedPushes().isEmpty());
    QCOMPARE(f->center.shown.size(), 2);
}

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
