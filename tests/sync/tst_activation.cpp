/*
 * Activates notifications as a user would and checks every effect this has, against a local
 * simulated service. raise() has the application's own notifiers show a push or a mirror. The test
 * then sets the activation fields on the returned copy and hands it to didActivateNotification().
 * Effects are read back from several places: ephemerals and dismissals from the fixture, links and
 * alerts from its host, pushes to open from viewed, and remaining notifications from the center.
 * Each test and each table row gets its own fixture from init().
 */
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

using namespace Qt::StringLiterals;

using S = NotifyFixture;

namespace {

// The action that has a trigger key: its "read" comes back as the trigger_action of a dismissal,
// which describe() turns into "dismissal:read".
const QJsonObject ReadAction{{u"label"_s, u"Mark read"_s}, {u"trigger_key"_s, u"read"_s}};

// One line per ephemeral: "reply:<message>", "dismissal" or "dismissal:<trigger>".
QStringList describe(const QList<QJsonObject> &sent)
{
    QStringList lines;
    for (const QJsonObject &e : sent) {
        const QString type = e.value(u"type"_s).toString();
        // The test is for the presence of trigger_action, so a dismissal that carries the key with
        // an empty value gives "dismissal:" and cannot pass for a plain "dismissal".
        if (type == QLatin1String("messaging_extension_reply"))
            lines.append(u"reply:"_s + e.value(u"message"_s).toString());
        else if (e.contains(u"trigger_action"_s))
            lines.append(type + u":"_s + e.value(u"trigger_action"_s).toString());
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
    // When this fails Qt Test skips the test function, so the tests use the simulator and the API
    // without checking them again.
    QVERIFY(f->start());
    duties = std::make_unique<NotificationDuties>(f->preferences(), f->host.services(), &f->center,
                                                  nullptr, f->downloads.get());
    viewed.clear();
    connect(duties->notificationActivation(), &NotificationActivation::viewPushRequested, this,
            [this](const std::optional<PushModel> &push) {
                // A request that names no push is kept as an empty string, so it still counts and
                // matches neither an iden nor an empty list.
                viewed << (push ? push->iden : QString());
            });
    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, true);
    prefs.setValue(Preferences::LastModified, 1000.0);
    prefs.sync();
}

void TestActivation::cleanup()
{
    // duties was given pointers to the center and the download windows that f owns, so it has to
    // be destroyed before f.
    duties.reset();
    f.reset();
}

// Raises the notification of a kind the way the application would and returns it as shown.
DesktopNotification TestActivation::raise(const QString &kind)
{
    // The notifier lives only for this call. By the time of the activation it is gone, and duties
    // has to manage with what the notification and the store hold.
    const auto push = [this](const QJsonObject &object) {
        f->storePush(object);
        PushNotifier(f->preferences(), f->host.services(), &f->center, nullptr).processNewPushes();
    };
    // The identifying values here are the ones replyCarriesTheMirrorsAddresses() expects back. The
    // source device returns as the target of the reply, and the numeric notification_id must
    // return as a number.
    QJsonObject mirror{{u"type"_s, u"mirror"_s},
                       {u"application_name"_s, u"Messages"_s},
                       {u"body"_s, u"hello"_s},
                       {u"package_name"_s, u"com.example.messages"_s},
                       {u"notification_id"_s, 7},
                       {u"source_device_iden"_s, u"phone1"_s},
                       {u"conversation_iden"_s, u"+15550100"_s},
                       {u"dismissable"_s, true}};
    if (kind == QLatin1String("note"))
        push({{u"type"_s, u"note"_s}, {u"title"_s, u"N"_s}});
    else if (kind == QLatin1String("list"))
        push({{u"type"_s, u"list"_s}, {u"items"_s, QJsonArray{}}});
    else if (kind == QLatin1String("link"))
        push({{u"type"_s, u"link"_s}, {u"url"_s, u"https://example.org/a b?x=1&y=é"_s}});
    else if (kind == QLatin1String("bad link"))
        push({{u"type"_s, u"link"_s}, {u"url"_s, u"not a link"_s}});
    else if (kind == QLatin1String("address"))
        push({{u"type"_s, u"address"_s}, {u"address"_s, u"1 Main St"_s}});
    else if (kind == QLatin1String("file"))
        push({{u"type"_s, u"file"_s},
              {u"file_name"_s, u"f.txt"_s},
              {u"file_url"_s, f->sim->storage()->putFile(u"f.txt"_s, "data", "text/plain")}});
    else if (kind == QLatin1String("mirror"))
        duties->handlePushReceivedMessage(mirror);
    else if (kind == QLatin1String("mirror, not dismissable")) {
        // insert() replaces the value already under the key, so this mirror differs from the plain
        // one in nothing but the flag.
        mirror.insert(u"dismissable"_s, false);
        duties->handlePushReceivedMessage(mirror);
    } else if (kind == QLatin1String("mirror with actions")) {
        // Two actions, the second without a trigger key. Index 0 is Dismiss, so an activation
        // reaches them as 1 and 2.
        mirror.insert(u"actions"_s, QJsonArray{ReadAction, QJsonObject{{u"label"_s, u"x"_s}}});
        duties->handlePushReceivedMessage(mirror);
    }
    // A kind that is not listed above, or one for which nothing was shown, gives a default
    // notification. activation() fails on it at once because it requires an identifier.
    if (f->center.shown.isEmpty())
        return DesktopNotification();
    return f->center.shown.last();
}

// Each row states all effects of one activation. Those it leaves empty or false must not happen,
// because activation() compares them as well.
void TestActivation::activation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("activationType");
    // Which alternate action was chosen, -1 for none. On a mirror 0 is Dismiss and 1 is the first
    // action; on a push 0 does the same as the plain button and 1 is refused with an error.
    QTest::addColumn<int>("alternate");
    QTest::addColumn<bool>("rich");
    // Compared as a list, so the order of sending counts: the reply or the triggered action goes
    // out before the plain dismissal.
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
    const QStringList dismissal{u"dismissal"_s};

    QTest::newRow("note, body") << u"note"_s << body << -1 << true << none << true << QString()
                                << false << false << u"none"_s;
    QTest::newRow("note, View") << u"note"_s << button << -1 << true << none << true << QString()
                                << true << false << u"same"_s;
    QTest::newRow("list, View") << u"list"_s << button << 0 << true << none << true << QString()
                                << true << false << u"same"_s;
    // The link was stored with a raw space and a raw é and must be opened percent-encoded: "a b"
    // becomes "a%20b" and "é" becomes "%C3%A9", while the "?", "=" and "&" of the query stay as
    // they are.
    QTest::newRow("link, View") << u"link"_s << button << -1 << true << none << true
                                << u"https://example.org/a%20b?x=1&y=%C3%A9"_s << false << false
                                << u"same"_s;
    QTest::newRow("address, View") << u"address"_s << button << -1 << true << none << true
                                   << u"MAP1%20Main%20St"_s << false << false << u"same"_s;
    QTest::newRow("file, body") << u"file"_s << body << -1 << true << none << true << QString()
                                << false << false << u"none"_s;
    QTest::newRow("file, Download") << u"file"_s << button << -1 << true << none << true
                                    << QString() << false << true << u"same"_s;
    // A mirror is dismissed with an ephemeral and not by updating a push, so pushDismissed is
    // false in all mirror rows.
    QTest::newRow("mirror, body") << u"mirror"_s << body << -1 << true << dismissal << false
                                  << QString() << false << false << u"same"_s;
    QTest::newRow("mirror, Dismiss") << u"mirror"_s << button << 0 << true << dismissal << false
                                     << QString() << false << false << u"same"_s;
    QTest::newRow("mirror, reply")
        << u"mirror"_s << reply << -1 << true << QStringList{u"reply:on it"_s, u"dismissal"_s}
        << false << QString() << false << false << u"same"_s;
    // Without the dismissable flag the reply still goes out, but no dismissal follows it.
    QTest::newRow("mirror not dismissable, reply")
        << u"mirror, not dismissable"_s << reply << -1 << true << QStringList{u"reply:on it"_s}
        << false << QString() << false << false << u"same"_s;
    QTest::newRow("mirror not dismissable, body")
        << u"mirror, not dismissable"_s << body << -1 << true << none << false << QString() << false
        << false << u"same"_s;
    // On a center that is not rich the reply text is dropped and the activation counts as a plain
    // dismissal.
    QTest::newRow("mirror, plain center, reply")
        << u"mirror"_s << reply << -1 << false << dismissal << false << QString() << false << false
        << u"same"_s;
    // An action sends two ephemerals: one with its trigger, then the same plain dismissal that the
    // Dismiss button sends.
    QTest::newRow("first action") << u"mirror with actions"_s << button << 1 << true
                                  << QStringList{u"dismissal:read"_s, u"dismissal"_s} << false
                                  << QString() << false << false << u"same"_s;
    QTest::newRow("action without trigger")
        << u"mirror with actions"_s << button << 2 << true << dismissal << false << QString()
        << false << false << u"same"_s;
    // The mirror has two actions, at 1 and 2. Index 5 matches neither and must end as a plain
    // dismissal, not as a read beyond the list.
    QTest::newRow("index past the actions")
        << u"mirror with actions"_s << button << 5 << true << dismissal << false << QString()
        << false << false << u"same"_s;
    QTest::newRow("index 11 is Dismiss")
        << u"mirror with actions"_s << button << 11 << true << dismissal << false << QString()
        << false << false << u"same"_s;
    QTest::newRow("plain center ignores the index")
        << u"mirror with actions"_s << button << 1 << false << dismissal << false << QString()
        << false << false << u"same"_s;
    // A push takes neither replies nor extra actions: the user gets an error notification beside
    // the original, and the push stays undismissed.
    QTest::newRow("reply to a push") << u"note"_s << reply << -1 << true << none << false
                                     << QString() << false << false << u"Quick Reply"_s;
    QTest::newRow("action on a push") << u"note"_s << button << 1 << true << none << false
                                      << QString() << false << false << u"Quick Actions"_s;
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
    // Switched only after raise(), so the rows differ in how the activation is interpreted, not in
    // how the notification was shown.
    f->center.rich = rich;
    QSignalSpy started(f->downloads.get(), &DownloadWindows::started);

    n.activationType = DesktopNotification::ActivationType(activationType);
    n.alternateActionIndex = alternate;
    // Set for clicks too, so that a click which sent the text would show up as an unexpected
    // reply.
    n.response = u"on it"_s;
    duties->didActivateNotification(n);

    // Waits only for what must arrive. A row that expects nothing would match at once, so its
    // check is the one after settle().
    if (!ephemerals.isEmpty())
        QTRY_COMPARE(describe(f->sentEphemerals()), ephemerals);
    const QString iden = n.userInfo.value(u"pushdata"_s).toMap().value(u"iden"_s).toString();
    if (pushDismissed)
        QTRY_COMPARE(f->dismissedPushes(), QStringList{iden});
    QVERIFY(settle(*f->sim, *f->api));
    // QTRY_COMPARE stops at the first match; this second look, once later requests have gone
    // through, catches a duplicate or an extra ephemeral.
    QCOMPARE(describe(f->sentEphemerals()), ephemerals);
    QCOMPARE(f->dismissedPushes(), pushDismissed ? QStringList{iden} : QStringList());

    // Qt Test runs the data function before init(), when there is no simulator yet to ask for its
    // address. "MAP1%20Main%20St" becomes that address followed by "?q=1%20Main%20St".
    opened.replace(u"MAP"_s, f->sim->mapSearchUrl() + u"?q="_s);
    QCOMPARE(f->host.opener.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    QVERIFY(f->host.alerts.alerts.isEmpty());
    QCOMPARE(viewed, mainWindow ? QStringList{iden} : QStringList());
    QCOMPARE(started.size(), download ? 1 : 0);
    if (download) {
        auto *window = started.first().at(0).value<FileTransferController *>();
        // The path may still be empty when the window is announced, so it is waited for before it
        // is compared.
        QTRY_VERIFY(!window->fullPath().isEmpty());
        QCOMPARE(window->fullPath(), f->host.folder + u"/f.txt"_s);
    }

    if (shownAfter == QLatin1String("none")) {
        QVERIFY(f->center.shown.isEmpty());
    } else if (shownAfter == QLatin1String("same")) {
        QCOMPARE(f->center.shown.size(), 1);
    } else {
        // The original notification stays and the error is added after it, which is why last() is
        // the error.
        QCOMPARE(f->center.shown.size(), 2);
        const DesktopNotification &error = f->center.shown.last();
        QCOMPARE(error.title, u"Error"_s);
        QCOMPARE(error.subtitle, shownAfter);
        QVERIFY(!error.informativeText.isEmpty());
        QVERIFY(!error.hasActionButton);
    }
}

void TestActivation::replyCarriesTheMirrorsAddresses()
{
    DesktopNotification n = raise(u"mirror with actions"_s);
    n.activationType = DesktopNotification::Replied;
    // Markup in the response must reach the service character for character, neither escaped nor
    // stripped.
    n.response = u"<b>on it</b>"_s;
    duties->didActivateNotification(n);
    QTRY_COMPARE(f->sentEphemerals().size(), 2);
    QJsonObject reply, dismissal;
    for (const QJsonObject &e : f->sentEphemerals())
        (e.value(u"type"_s).toString() == QLatin1String("dismissal") ? dismissal : reply) = e;
    QCOMPARE(reply.value(u"type"_s).toString(), u"messaging_extension_reply"_s);
    QCOMPARE(reply.value(u"message"_s).toString(), u"<b>on it</b>"_s);
    QCOMPARE(reply.value(u"package_name"_s).toString(), u"com.example.messages"_s);
    QCOMPARE(reply.value(u"target_device_iden"_s).toString(), u"phone1"_s);
    QCOMPARE(reply.value(u"source_user_iden"_s).toString(), f->userIden);
    QCOMPARE(reply.value(u"conversation_iden"_s).toString(), u"+15550100"_s);
    // Compared as a JSON value, so a string "7" would fail.
    QCOMPARE(dismissal.value(u"notification_id"_s), QJsonValue(7));
    QCOMPARE(dismissal.value(u"package_name"_s).toString(), u"com.example.messages"_s);
    QCOMPARE(dismissal.value(u"source_user_iden"_s).toString(), f->userIden);
    QCOMPARE(dismissal.value(u"conversation_iden"_s).toString(), u"+15550100"_s);
    // The mirror has an action with a trigger, but answering it must not set that action off.
    QVERIFY(!dismissal.contains(u"trigger_action"_s));
}

void TestActivation::invalidLinkShowsAlert()
{
    DesktopNotification n = raise(u"bad link"_s);
    n.activationType = DesktopNotification::ActionButtonClicked;
    duties->didActivateNotification(n);
    // Checked without waiting: the alert has to be there by the time didActivateNotification()
    // returns.
    QVERIFY(f->host.opener.opened.isEmpty());
    QCOMPARE(f->host.alerts.alerts.size(), 1);
    QCOMPARE(f->host.alerts.alerts.first().style, Alert::Style::Critical);
    QCOMPARE(f->host.alerts.alerts.first().messageText, u"Could not open link"_s);
    QCOMPARE(f->host.alerts.alerts.first().informativeText, u"The received URL was invalid."_s);
    // The push is dismissed even though its link could not be opened. That request goes over the
    // network, so it needs the wait.
    QTRY_COMPARE(f->dismissedPushes().size(), 1);
}

void TestActivation::signedOutDoesNothing()
{
    // Both are raised while still signed in. Signed in, the click would dismiss the note and the
    // reply would send two ephemerals, so silence afterwards is due to the sign-out.
    DesktopNotification note = raise(u"note"_s);
    DesktopNotification mirror = raise(u"mirror"_s);
    f->host.session.setSignedOut(true);
    note.activationType = DesktopNotification::ContentsClicked;
    mirror.activationType = DesktopNotification::Replied;
    duties->didActivateNotification(note);
    duties->didActivateNotification(mirror);
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(f->sentEphemerals().isEmpty());
    QVERIFY(f->dismissedPushes().isEmpty());
    // The note stays as well, although a click on its body removes it when signed in.
    QCOMPARE(f->center.shown.size(), 2);
}

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
