// The sign-in flow against the local service: the authorization page, user information,
// device listing, this computer's device found or registered, and every failure alert.
#include "AppFixture.h"
#include "AuthorizationCallback.h"
#include "OrvendelSim.h"
#include "ServiceConfig.h"
#include "SignInController.h"
#include "SignInWindow.h"
#include "SimFault.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

// Drives a real LumrikApplication through signing in while one simulated service, started once and
// refilled before each test, answers its requests. A test builds its own AppFixture, launches the
// application signed out, then starts a sign-in by the button or through callBack() and hands the
// redirect to handleURLEvent(). From there it waits on conditions or signal spies and compares the
// fixture's recorded alerts, credentials and runner key, the stored preferences and the
// simulator's account. Faults are injected after the account is loaded, because loading clears
// them. The metatype declaration lets a SimFault travel as a test data column.
Q_DECLARE_METATYPE(SimFault)

class TestAppSignin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void signInThroughAuthorizationPage();
    void deviceFoundOrRegistered_data();
    void deviceFoundOrRegistered();
    void failures_data();
    void failures();
    void denied();
    void callbackOnlyForPendingSignIn_data();
    void callbackOnlyForPendingSignIn();
    void cancelDuringListing();
    void pendingSignInExpires();

private:
    LumrikApplication &launchSignedOut(AppFixture &f);
    // Takes the part after the # without a state, for example "access_token=o.x"; the state of a
    // freshly begun sign-in is appended here.
    static void callBack(LumrikApplication &d, const QString &fragment);
    void loadAccount(const QJsonArray &devices);
    QJsonArray activeDevices() const;
    static QJsonObject device(const QString &iden, const QString &nickname,
                              const QString &fingerprint);

    // Shared by all tests in the class, so whatever a test leaves in it has to be undone by
    // init().
    OrvendelSim sim;
    // Points at the simulator once initTestCase() has run; launchSignedOut() copies it into each
    // fixture before the application is made.
    ServiceConfig config;
    // The access token of the loaded account, set again by each loadAccount() call.
    QString token;
};

// Runs once before the tests. The addresses and client id are read after start(), and a failure
// here makes Qt Test skip the test functions.
void TestAppSignin::initTestCase()
{
    QVERIFY(sim.start());
    config = ServiceConfig::defaults();
    config.apiUrl = sim.apiUrl();
    config.webUrl = sim.webUrl();
    config.streamUrl = sim.streamUrl();
    config.clientId = sim.clientId();
}

// Qt Test calls this before each test function and again before each data row, so a row cannot
// inherit devices, faults or recorded requests from the one before it.
void TestAppSignin::init()
{
    loadAccount({});
}

// Builds an active stream device as the service would list it. Being active matters:
// activeDevices() counts it, so the size of the array given to loadAccount() is the number to
// compare with later.
QJsonObject TestAppSignin::device(const QString &iden, const QString &nickname,
                                  const QString &fingerprint)
{
    return QJsonObject{{"iden", iden},
                       {"nickname", nickname},
                       {"active", true},
                       {"type", "stream"},
                       {"created", 1000.0},
                       {"modified", 1000.0},
                       {"fingerprint", fingerprint}};
}

// Replaces the simulator's account, so calling it again after init() swaps the empty device list
// for the row's own. The mixed-case email and its lower-case form differ on purpose of comparison:
// a test can tell which of the two was stored under which key. A failed check returns from this
// helper only, not from the calling test.
void TestAppSignin::loadAccount(const QJsonArray &devices)
{
    token = QStringLiteral("o.testtoken0123456789");
    const QJsonObject account{
        {"access_token", token},
        {"user", QJsonObject{{"iden", "ujC4m1lle"},
                             {"name", "Camille Durand"},
                             {"email", "Camille.Durand@example.com"},
                             {"email_normalized", "camille.durand@example.com"}}},
        {"devices", devices}};
    QString error;
    QVERIFY2(sim.loadAccount(account, &error), qPrintable(error));
    sim.clearFaults();
    // Tests that expect no traffic check that requests() is empty, which only means something if
    // the list starts empty.
    sim.clearRequests();
}

// Reads the devices straight from the simulator's account instead of asking the application, so it
// shows what the service really holds after a registration.
QJsonArray TestAppSignin::activeDevices() const
{
    QJsonArray active;
    for (const QJsonValue &d : sim.account()->collection(SimAccount::Devices).all()) {
        if (d.toObject().value(QLatin1String("active")).toBool())
            active.append(d);
    }
    return active;
}

LumrikApplication &TestAppSignin::launchSignedOut(AppFixture &f)
{
    // The configuration has to be in place before make() builds the application from the fixture.
    f.config = config;
    LumrikApplication &d = f.make();
    // The spy is attached before start(), otherwise a launch that finishes at once would emit its
    // signal unseen.
    QSignalSpy finished(&d, &LumrikApplication::launchFinished);
    d.start();
    // QTRY_COMPARE expands to a plain return on failure, which does not compile in a function
    // returning a reference. The void lambda gives it somewhere to return to; after a timeout the
    // failure is recorded and the caller still gets the application.
    [&] {
        QTRY_COMPARE(finished.size(), 1);
    }();
    return d;
}

// The service's redirect for a sign-in started here, with that sign-in's state.
void TestAppSignin::callBack(LumrikApplication &d, const QString &fragment)
{
    // beginAuthorization() makes the sign-in pending and yields the page address. The state is
    // read back from that address, so the callback matches this very sign-in.
    const QUrl page = d.signInWindow()->beginAuthorization();
    d.handleURLEvent(QStringLiteral("lumrik://oauth#") + fragment + QStringLiteral("&state=") +
                     QUrlQuery(page).queryItemValue(QStringLiteral("state")));
}

void TestAppSignin::signInThroughAuthorizationPage()
{
    AppFixture f;
    LumrikApplication &d = launchSignedOut(f);
    QVERIFY(d.signedOut());
    QVERIFY(d.signInFrame()->isVisible());

    d.signInWindow()->signButton()->click();
    QCOMPARE(f.opener->opened.size(), 1);
    const QUrl page = f.opener->opened.first();

    // The user approves in the browser: the page's form posts back and the service redirects.
    QNetworkAccessManager network;
    // Both replies are declared after the network manager, so they are destroyed before it and are
    // not deleted twice.
    std::unique_ptr<QNetworkReply> shown(network.get(QNetworkRequest(page)));
    QTRY_VERIFY(shown->isFinished());
    QCOMPARE(shown->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The form starts from the page's own query and adds the decision, so the state and the other
    // parameters go back to the service as the application sent them.
    QUrlQuery form(page);
    form.addQueryItem(QStringLiteral("decision"), QStringLiteral("approve"));
    QNetworkRequest post(QUrl(sim.webUrl() + QStringLiteral("/authorize")));
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArray("application/x-www-form-urlencoded"));
    // The redirect leads to the lumrik scheme, which the network manager cannot fetch. Handling it
    // manually keeps the 302 and its Location header readable.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> approved(
        network.post(post, form.query(QUrl::FullyEncoded).toUtf8()));
    QTRY_VERIFY(approved->isFinished());
    QCOMPARE(approved->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    const QString location = QString::fromUtf8(approved->rawHeader("Location"));
    QVERIFY2(location.startsWith(QStringLiteral("lumrik://oauth#access_token=")),
             qPrintable(location));
    // The service must return the state unchanged, since the application accepts a callback only
    // with the state of the sign-in it is waiting for.
    QVERIFY(AuthorizationCallback::parse(location).hasState);
    QCOMPARE(AuthorizationCallback::parse(location).state,
             QUrlQuery(page).queryItemValue(QStringLiteral("state")));

    // This stands in for the system handing the address to the application. Fetching the user and
    // the devices takes several trips through the event loop, hence the wait on the next line.
    d.handleURLEvent(location);
    QTRY_VERIFY(!d.signedOut());
    const QString newToken = AuthorizationCallback::parse(location).tokens.value(0);
    // The token was issued by the simulator during this test, so it is checked against the account
    // first and then followed into the credential store and the runner.
    QVERIFY(sim.account()->isValidToken(newToken));
    QCOMPARE(f.credentials->token, newToken);
    QCOMPARE(f.runner->apiKey, newToken);
    QVERIFY(!d.signInFrame()->isVisible());
    QVERIFY(d.signedWindow()->isVisible());
    QVERIFY(f.alerts->alerts.isEmpty());
}

// Each row names either the device that should be recognized or the nickname of the one that
// should be created. An empty thisDevice selects the second set of checks in
// deviceFoundOrRegistered().
void TestAppSignin::deviceFoundOrRegistered_data()
{
    QTest::addColumn<QJsonArray>("devices");
    QTest::addColumn<QString>("mac"); // null: no interface
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("thisDevice"); // empty: a new device is registered
    QTest::addColumn<QString>("nickname");   // of the new device

    const QString mac = QStringLiteral("02:fc:00:00:00:01");
    const QString fp = QStringLiteral("{\"mac_address\": \"02:fc:00:00:00:01\"}");
    // The phone's fingerprint holds no address and is passed over; dMine carries this computer's
    // address and is taken. Two devices go in and two remain.
    QTest::newRow("known device") << QJsonArray{device("dPhone", "Phone", "{}"),
                                                device("dMine", "Workbench", fp)}
                                  << mac << "Workbench"
                                  << "dMine"
                                  << "";
    QTest::newRow("no devices") << QJsonArray{} << mac << "Workbench"
                                << ""
                                << "Workbench";
    // The comparison of addresses is exact: 02:FC does not match 02:fc, so a second device is
    // registered and the count goes from 1 to 2.
    QTest::newRow("address in other letter case")
        << QJsonArray{device("dMine", "Workbench", "{\"mac_address\": \"02:FC:00:00:00:01\"}")}
        << mac << "Workbench"
        << ""
        << "Workbench";
    // The bare address is the right one but is not wrapped in a JSON object, so it does not count
    // as a match.
    QTest::newRow("fingerprint not JSON")
        << QJsonArray{device("dMine", "Workbench", "02:fc:00:00:00:01")} << mac << "bench"
        << ""
        << "bench";
    // A host name of only spaces gives no usable nickname, and the fixed name Lumrik takes its
    // place.
    QTest::newRow("blank host name") << QJsonArray{} << mac << "  "
                                     << ""
                                     << "Lumrik";
    QTest::newRow("host name with spaces") << QJsonArray{} << mac << "Camille's PC"
                                           << ""
                                           << "Camille's PC";
    // A computer without an address must not be matched with a stored device whose address is
    // empty, or it would adopt somebody else's entry.
    QTest::newRow("no interface") << QJsonArray{device("dOther", "Old", "{\"mac_address\": \"\"}")}
                                  << QString() << "Workbench"
                                  << ""
                                  << "Workbench";
}

void TestAppSignin::deviceFoundOrRegistered()
{
    QFETCH(QJsonArray, devices);
    QFETCH(QString, mac);
    QFETCH(QString, host);
    QFETCH(QString, thisDevice);
    QFETCH(QString, nickname);
    loadAccount(devices);

    AppFixture f;
    f.identity.macAddress = mac;
    f.identity.hostName = host;
    LumrikApplication &d = launchSignedOut(f);
    callBack(d, QStringLiteral("access_token=") + token + QStringLiteral("&token_type=Bearer"));
    // Checked before the event loop runs again: the callback itself must put the window into the
    // signing state, not the first answer from the service.
    QVERIFY(d.signInWindow()->signing());
    QTRY_VERIFY(!d.signedOut());
    QVERIFY(f.alerts->alerts.isEmpty());

    const QJsonArray after = activeDevices();
    Preferences prefs;
    // For a recognized device the stored iden is enough, together with an unchanged count that
    // shows nothing was registered besides.
    if (!thisDevice.isEmpty()) {
        QCOMPARE(prefs.string(Preferences::ThisDevice), thisDevice);
        QCOMPARE(after.size(), devices.size());
    } else {
        QCOMPARE(after.size(), devices.size() + 1);
        QJsonObject created;
        // The new device's iden is chosen by the service, so it is looked up through the
        // preference the application stored. This also proves that the two agree.
        for (const QJsonValue &v : after) {
            if (v.toObject().value(QLatin1String("iden")).toString() ==
                prefs.string(Preferences::ThisDevice))
                created = v.toObject();
        }
        QVERIFY2(!created.isEmpty(), "thisDevice names the registered device");
        QCOMPARE(created.value(QLatin1String("nickname")).toString(), nickname);
        QCOMPARE(created.value(QLatin1String("type")).toString(), QStringLiteral("stream"));
        QCOMPARE(created.value(QLatin1String("fingerprint")).toString(),
                 ComputerIdentity::fingerprintFor(mac));
        QCOMPARE(created.value(QLatin1String("manufacturer")).toString(), f.identity.manufacturer);
        QCOMPARE(created.value(QLatin1String("model")).toString(), f.identity.model);
    }
    QCOMPARE(prefs.string(Preferences::UserName), QStringLiteral("Camille Durand"));
    QCOMPARE(prefs.string(Preferences::UserIden), QStringLiteral("ujC4m1lle"));
    QCOMPARE(prefs.string(Preferences::UserEmail), QStringLiteral("Camille.Durand@example.com"));
    QCOMPARE(prefs.string(Preferences::UserEmailNormalized),
             QStringLiteral("camille.durand@example.com"));
    for (const QString &key :
         {Preferences::LastModified, Preferences::LastModifiedContacts,
          Preferences::LastModifiedDevices, Preferences::LastModifiedGrants,
          Preferences::LastModifiedSubscriptions, Preferences::LastModifiedChannels}) {
        // contains() tells a stored 0.0 from a key that is absent; the sign-in has to write these
        // marks, not merely leave them out.
        QVERIFY2(prefs.contains(key), qPrintable(key));
        QCOMPARE(prefs.doubleValue(key), 0.0);
    }
    QCOMPARE(f.credentials->token, token);
    QCOMPARE(f.runner->apiKey, token);
    QVERIFY(!d.signInFrame()->isVisible());
    QVERIFY(d.signedWindow()->isVisible());
    // The sign-in wipes what the device listing wrote.
    QVERIFY(d.localStore()->allDeviceRecords().isEmpty());
}

// An empty message means the wording comes from the network or parsing layer and is checked only
// loosely. With a message given, an empty informative text asks for some text that starts with a
// capital.
void TestAppSignin::failures_data()
{
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<bool>("wrongToken");
    QTest::addColumn<QString>("message"); // empty: the alert of a transfer error
    QTest::addColumn<QString>("informative");

    const QString failure = QStringLiteral("Communication failure");
    QTest::newRow("user info: invalid token") << SimFault() << true << failure << "";
    QTest::newRow("user info: not JSON")
        << SimFault::make(SimFault::Kind::Html, "GET", "/v2/users/me") << false << ""
        << "";
    // The service's own words are shown with the first letter raised: "service busy" becomes
    // "Service busy".
    QTest::newRow("device listing: error envelope")
        << SimFault::error("GET", "/v2/devices", 503, "service busy, retry later") << false
        << failure << "Service busy, retry later";
    // The network layer resends a request once when a kept-alive connection closes.
    SimFault dropped = SimFault::make(SimFault::Kind::Drop, "GET", "/v2/devices");
    // The resent request has to meet the fault too; if it got through, the sign-in would succeed
    // and raise no alert.
    dropped.count = -1;
    QTest::newRow("device listing: connection dropped") << dropped << false << ""
                                                        << "";
    QTest::newRow("registration: error envelope")
        << SimFault::error("POST", "/v2/devices", 400, "nickname refused") << false << failure
        << "Nickname refused";
    // The reply succeeds but lacks the iden, without which the application could not store which
    // device it is.
    SimFault noIden = SimFault::make(SimFault::Kind::Body, "POST", "/v2/devices");
    noIden.body = "{\"nickname\": \"Workbench\"}";
    QTest::newRow("registration: no iden")
        << noIden << false << failure << "Unexpected response from server.";
    SimFault emptyNick = SimFault::make(SimFault::Kind::Body, "POST", "/v2/devices");
    emptyNick.body = "{\"iden\": \"dNew\", \"nickname\": \"\"}";
    QTest::newRow("registration: empty nickname")
        << emptyNick << false << failure << "Unexpected response from server.";
}

// Whatever step fails, the outcome must be the same: one critical alert, the window ready for
// another try and nothing kept from the steps that had succeeded.
void TestAppSignin::failures()
{
    QFETCH(SimFault, fault);
    QFETCH(bool, wrongToken);
    QFETCH(QString, message);
    QFETCH(QString, informative);
    // The invalid token row carries a default SimFault with no path, which stands for no fault at
    // all.
    if (!fault.pathContains.isEmpty())
        sim.injectFault(fault);

    AppFixture f;
    LumrikApplication &d = launchSignedOut(f);
    // flowEnded is the signal to wait for, since signedOut() stays true throughout a failing
    // sign-in and would tell nothing.
    QSignalSpy ended(d.signInWindow(), &SignInWindow::flowEnded);
    callBack(d, QStringLiteral("access_token=") +
                    (wrongToken ? QStringLiteral("o.notatoken") : token));
    QTRY_COMPARE(ended.size(), 1);

    QCOMPARE(f.alerts->alerts.size(), 1);
    const Alert alert = f.alerts->alerts.first();
    QCOMPARE(alert.style, Alert::Style::Critical);
    if (message.isEmpty()) {
        QVERIFY(!alert.messageText.isEmpty());
        // A transfer error must keep its own message and not be covered by the general one used
        // for refusals by the service.
        QVERIFY(alert.messageText != QStringLiteral("Communication failure"));
    } else {
        QCOMPARE(alert.messageText, message);
        if (!informative.isEmpty())
            QCOMPARE(alert.informativeText, informative);
        else
            QVERIFY(alert.hasInformativeText && !alert.informativeText.isEmpty() &&
                    alert.informativeText.at(0).isUpper());
    }
    // Back in the sign-in window with nothing stored.
    QVERIFY(d.signedOut());
    QVERIFY(d.signInFrame()->isVisible());
    QVERIFY(!d.signInWindow()->signing());
    QVERIFY(!d.signInWindow()->signButton()->isHidden());
    QVERIFY(d.signInWindow()->cancelButton()->isHidden());
    Preferences prefs;
    for (const QString &key : {Preferences::ThisDevice, Preferences::UserName,
                               Preferences::UserIden, Preferences::UserEmail})
        QVERIFY2(!prefs.contains(key), qPrintable(key));
    QCOMPARE(f.credentials->token, QString());
    // The token check alone would pass if a token had been written and then removed; counting
    // writes rules that out.
    QCOMPARE(f.credentials->writes, 0);
    QCOMPARE(f.runner->apiKey, QString());
}

void TestAppSignin::denied()
{
    AppFixture f;
    LumrikApplication &d = launchSignedOut(f);
    d.signInWindow()->signButton()->click();
    QVERIFY(d.signInWindow()->authorizing());
    // A denial arrives in the query, after a question mark, whereas a token arrives in the
    // fragment. The alert is expected at once, so no waiting follows.
    d.handleURLEvent(QStringLiteral("lumrik://oauth?error=access_denied&state=") +
                     QUrlQuery(f.opener->opened.value(0)).queryItemValue(QStringLiteral("state")));
    QCOMPARE(f.alerts->alerts.size(), 1);
    QCOMPARE(f.alerts->alerts.first().messageText, QStringLiteral("Could not sign in"));
    QCOMPARE(f.alerts->alerts.first().informativeText,
             QStringLiteral("Access was denied to your account. Please, try again."));
    QVERIFY(!d.signInWindow()->authorizing());
    QVERIFY(d.signedOut());
    // The click only hands the page address to the fixture's opener, and a denial ends the flow
    // without asking the service anything.
    QVERIFY(sim.requests().isEmpty());
}

// A callback counts only when a sign-in is pending and the state is that sign-in's own. The rows
// vary the two conditions for tokens and for denials alike.
void TestAppSignin::callbackOnlyForPendingSignIn_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("state"); // "right": the pending sign-in's; null: none
    QTest::addColumn<bool>("denial");
    QTest::addColumn<bool>("accepted");
    // Any web page can open lumrik:// addresses while the user is signed out.
    QTest::newRow("no sign-in started") << false << QString() << false << false;
    QTest::newRow("no sign-in started, a state") << false << "right" << false << false;
    QTest::newRow("wrong state") << true << "AAAAAAAAAAAAAAAAAAAAAA" << false << false;
    QTest::newRow("empty state") << true << "" << false << false;
    QTest::newRow("right state") << true << "right" << false << true;
    QTest::newRow("no state while a sign-in waits") << true << QString() << false << false;
    QTest::newRow("denial, no state while a sign-in waits") << true << QString() << true << false;
    QTest::newRow("denial, no sign-in started") << false << QString() << true << false;
    QTest::newRow("denial, wrong state") << true << "AAAA" << true << false;
    QTest::newRow("denial, right state") << true << "right" << true << true;
}

void TestAppSignin::callbackOnlyForPendingSignIn()
{
    QFETCH(bool, pending);
    QFETCH(QString, state);
    QFETCH(bool, denial);
    QFETCH(bool, accepted);
    AppFixture f;
    LumrikApplication &d = launchSignedOut(f);
    SignInWindow *view = d.signInWindow();
    if (pending)
        view->signButton()->click();
    QCOMPARE(view->authorizing(), pending);
    // With no sign-in pending there is no right state, so a newly generated one is used: well
    // formed, yet belonging to nothing.
    if (state == QLatin1String("right"))
        state = pending
                    ? QUrlQuery(f.opener->opened.value(0)).queryItemValue(QStringLiteral("state"))
                    : SignInController::newState();
    QString url = denial ? QStringLiteral("lumrik://oauth?error=access_denied")
                         : QStringLiteral("lumrik://oauth#access_token=") + token;
    // Null and empty differ here: a null state leaves the parameter out, while an empty one sends
    // "&state=" with no value.
    if (!state.isNull())
        url += QStringLiteral("&state=") + state;

    d.handleURLEvent(url);
    if (denial) {
        // An ignored denial must stay silent; otherwise any page opening such an address could
        // make alerts appear.
        QCOMPARE(f.alerts->alerts.size(), accepted ? 1 : 0);
    } else {
        QCOMPARE(view->signing(), accepted);
        if (accepted)
            QTRY_VERIFY(!d.signedOut());
    }
    // An ignored callback leaves the pending sign-in waiting.
    if (!accepted)
        QCOMPARE(view->authorizing(), pending);
    if (!accepted && !denial)
        QVERIFY(sim.requests().isEmpty());
}

void TestAppSignin::cancelDuringListing()
{
    // The delay keeps the listing unanswered for 1.5 seconds, long enough to press Cancel while it
    // is under way.
    sim.injectFault(SimFault::delay("GET", QStringLiteral("/v2/devices"), 1500));
    AppFixture f;
    LumrikApplication &d = launchSignedOut(f);
    // The spies are attached after the launch, so they count the requests of the sign-in alone.
    QSignalSpy requests(&sim, &OrvendelSim::requestReceived);
    QSignalSpy held(&sim, &OrvendelSim::heldReplyEnded);
    callBack(d, QStringLiteral("access_token=") + token);
    QTRY_COMPARE(requests.size(), 2); // user info, then the device listing
    QVERIFY(d.signInWindow()->signing());

    d.signInWindow()->cancelButton()->click();
    QVERIFY(!d.signInWindow()->signing());
    QVERIFY(!d.signInWindow()->signButton()->isHidden());
    // Once the delayed listing has had its answer, nothing may follow the cancel.
    QTRY_COMPARE(held.size(), 1);
    // The account has no devices, so a listing that was still acted upon would lead to a
    // registration as the third request.
    QCOMPARE(requests.size(), 2);
    QVERIFY(f.alerts->alerts.isEmpty());
    QVERIFY(d.signedOut());
    QVERIFY(!Preferences().contains(Preferences::ThisDevice));
}

void TestAppSignin::pendingSignInExpires()
{
    AppFixture f;
    LumrikApplication &d = launchSignedOut(f);
    SignInWindow *view = d.signInWindow();
    view->signButton()->click();
    QVERIFY(view->authorizing());
    const QString state =
        QUrlQuery(f.opener->opened.value(0)).queryItemValue(QStringLiteral("state"));
    // The timer is reached through the object tree. A second QTimer under the controller could be
    // found instead, so the checks below also confirm that it is the right one.
    auto *lifetime = view->findChild<SignInController *>()->findChild<QTimer *>();
    QVERIFY(lifetime && lifetime->isActive() && lifetime->isSingleShot());
    QCOMPARE(lifetime->interval(), 10 * 60 * 1000);
    // Changing the interval of a running timer restarts it, so it fires after about a millisecond
    // and the real timeout handler runs.
    lifetime->setInterval(1); // ten minutes later
    QTRY_VERIFY(!view->authorizing());

    // Even the redirect the user asked for no longer signs in, until the next sign-in.
    d.handleURLEvent(QStringLiteral("lumrik://oauth#access_token=") + token +
                     QStringLiteral("&state=") + state);
    QVERIFY(!view->signing());
    QVERIFY(d.signedOut());
    QVERIFY(sim.requests().isEmpty());
}

QTEST_MAIN(TestAppSignin)
#include "tst_app_signin.moc"
