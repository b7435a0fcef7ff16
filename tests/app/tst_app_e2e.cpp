// End to end: orvendel-sim and lumrik as real processes (offscreen), a real keyring and a
// stand-in notification server on a private session bus. The browser's redirect reaches the
// running lumrik through a second lumrik process, as it does on a desktop.
#include "Base64.h"
#include "ComputerIdentity.h"
#include "HardwareAddress.h"
#include "TestNotificationServer.h"

#include "E2eProfile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// Runs the simulator and one long-lived lumrik process, then plays the user from outside through
// short second starts, HTTP calls to the simulator and D-Bus. Results are read where they land:
// the settings file, the keyring, the service's device list, the notification server and lumrik's
// log. The slots build on each other and must keep their order: the first needs a signed-out
// lumrik, the next signs in and records the device, the one after signs out and in again, and the
// last two need that session. The environment is shared by all the processes, so they use one
// profile.
class TestAppEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sendWhileSignedOutIsRefused();
    void signInStoresAccountAndRegistersOnce();
    void signOutAndInAgainKeepsOneDevice();
    void phoneMirrorAnsweredFromTheDesktop();
    void sendOpensThePanelOnTheNoteTab();

private:
    QString env(const QString &name) const { return environment.value(name); }
    // Follows from XDG_CONFIG_HOME as initTestCase sets it. The path is also part of the key under
    // which keyringToken looks, so both change together.
    QString iniPath() const { return dir.filePath(QStringLiteral("config/lumrik/lumrik.ini")); }
    QString preference(const QString &key) const;
    QString approve();
    // Returns the exit code of a second start, or -1 if it timed out or crashed, which no test
    // expects.
    int runSecond(const QStringList &arguments, QByteArray *output = nullptr);
    QString keyringToken() const;
    QJsonArray serviceDevices(const QString &token);
    QJsonObject simCall(const QByteArray &verb, const QString &path,
                        const QJsonObject &body = QJsonObject());
    // Approves the sign-in page and hands the redirect over as the browser would: as an
    // argument of a second start, or over D-Bus to the launcher entry's Open.
    enum class Redirect { Argument, Bus };
    void signIn(Redirect redirect = Redirect::Argument);
    void checkNoFileHolds(const QString &token);

    // Declared before the processes and so destroyed after them: the directory is removed only
    // when the QProcess destructors have ended whatever still runs.
    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess sim;
    QProcess lumrik;
    QNetworkAccessManager network;
    std::unique_ptr<TestNotificationServer> notifications;
    QString fingerprint;
    // Set by the first sign-in and compared after the second one.
    QString firstDevice;
    // Each successful signIn adds the token from its redirect, for the log check in
    // cleanupTestCase.
    QStringList tokens;
    // Reading a process drains its output, so each read is appended here and searches run over the
    // collected text.
    QByteArray log; // lumrik's output so far
};

void TestAppEndToEnd::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("LUMRIK_TEST_KEYRING"))
        QSKIP("needs a keyring (run through with-keyring.sh)");
    // Starts from the inherited environment because the address of the private session bus is in
    // it; the child processes need it to reach the keyring and the notification server.
    environment = QProcessEnvironment::systemEnvironment();
    // Both directories lie below dir, which keeps the user's own profile out of the test and lets
    // checkNoFileHolds search them in one walk.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The service has to come first: lumrik gets a copy of the environment below, so addresses
    // added after that would not reach it.
    QVERIFY(E2eProfile::startService(sim, QStringLiteral(ORVENDEL_SIM), &environment));
    QVERIFY(!env(QStringLiteral("LUMRIK_WEB_URL")).isEmpty());

    // The announced capabilities include inline-reply, and phoneMirrorAnsweredFromTheDesktop
    // expects that action on the notification.
    notifications = std::make_unique<TestNotificationServer>(QStringList{
        QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("inline-reply")});
    QVERIFY(notifications->start());

    lumrik.setProgram(QStringLiteral(LUMRIK));
    lumrik.setProcessEnvironment(environment);
    // Qt writes log messages to standard error by default; merging the channels lets readAll see
    // them together with standard output.
    lumrik.setProcessChannelMode(QProcess::MergedChannels);
    lumrik.start();
    QVERIFY(lumrik.waitForStarted());
    // QTRY evaluates the expression again on each poll, so new output is appended and the whole
    // log searched. A message split over two reads is still found.
    QTRY_VERIFY_WITH_TIMEOUT((log += lumrik.readAll()).contains("launched, signed out"), 20000);

    // Computed here from the same machine's address, so that the tests can pick this computer's
    // entry out of the service's device list.
    fingerprint = ComputerIdentity::fingerprintFor(HardwareAddress::getMACAddress(false));
}

void TestAppEndToEnd::cleanupTestCase()
{
    // lumrik is stopped before the simulator it talks to. Each gets five seconds to end on request
    // before it is killed.
    for (QProcess *p : {&lumrik, &sim}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }
    // What lumrik wrote to its log must not hold any token of the account.
    log += lumrik.readAll();
    QVERIFY(!log.isEmpty());
    for (const QString &token : std::as_const(tokens))
        QVERIFY(!log.contains(token.toUtf8()));
}

QString TestAppEndToEnd::preference(const QString &key) const
{
    // A new QSettings object on each call loads what the lumrik process has written since. A
    // missing file or key gives an empty string, which the tests take as signed out.
    const QSettings settings(iniPath(), QSettings::IniFormat);
    return settings.value(key).toString();
}

// Starts a sign-in in the running lumrik (`lumrik sign-in --print-url`), opens the page it
// prints and approves it; the service's redirect.
QString TestAppEndToEnd::approve()
{
    QByteArray printed;
    if (runSecond({QStringLiteral("sign-in"), QStringLiteral("--print-url")}, &printed) != 0)
        return QString();
    // The output ends with a line break, which would otherwise become part of the address.
    const QUrl page(QString::fromLocal8Bit(printed).trimmed());
    if (!page.toString().startsWith(env(QStringLiteral("LUMRIK_WEB_URL"))))
        return QString();
    std::unique_ptr<QNetworkReply> shown(network.get(QNetworkRequest(page)));
    // On failure the QTRY macro executes a plain return, which does not compile in a function that
    // returns a value, hence the lambda. A timeout leaves only the lambda; the status below is
    // then 0 and approve returns an empty string.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(shown->isFinished(), 20000);
    }();
    if (shown->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return QString();
    // Starts from the page's own query, so the parameters lumrik put there go back to the service
    // along with the decision.
    QUrlQuery form(page);
    form.addQueryItem(QStringLiteral("decision"), QStringLiteral("approve"));
    QNetworkRequest post(
        QUrl(env(QStringLiteral("LUMRIK_WEB_URL")) + QStringLiteral("/authorize")));
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArray("application/x-www-form-urlencoded"));
    // The Location header is itself the result, and it names the lumrik scheme, which the network
    // manager cannot fetch.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(
        network.post(post, form.query(QUrl::FullyEncoded).toUtf8()));
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    }();
    return QString::fromUtf8(reply->rawHeader("Location"));
}

int TestAppEndToEnd::runSecond(const QStringList &arguments, QByteArray *output)
{
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(LUMRIK), arguments);
    if (!second.waitForFinished(20000))
        return -1;
    // Only standard output is passed on, so messages on standard error do not mix with a printed
    // address.
    if (output)
        *output = second.readAllStandardOutput();
    // The exit code means something only after a normal exit; a crash becomes -1.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QString TestAppEndToEnd::keyringToken() const
{
    QProcess tool;
    // The user attribute is "access_token", a space and the settings path, so the entry belongs to
    // this profile alone. If nothing is found the result is empty.
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("Lumrik"),
                QStringLiteral("user"), QStringLiteral("access_token ") + iniPath()});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QJsonArray TestAppEndToEnd::serviceDevices(const QString &token)
{
    QNetworkRequest get(
        QUrl(env(QStringLiteral("LUMRIK_API_URL")) + QStringLiteral("/devices?limit=500")));
    get.setRawHeader("Authorization", "Basic " + Base64::encode(token.toUtf8()).toLatin1());
    std::unique_ptr<QNetworkReply> reply(network.get(get));
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    }();
    QJsonArray active;
    const QJsonDocument listing = QJsonDocument::fromJson(reply->readAll());
    for (const QJsonValue &d : listing.object().value(QLatin1String("devices")).toArray()) {
        // An entry whose active flag is false or missing is dropped, so the counts in the tests
        // concern current devices only.
        if (d.toObject().value(QLatin1String("active")).toBool())
            active.append(d);
    }
    return active;
}

QJsonObject TestAppEndToEnd::simCall(const QByteArray &verb, const QString &path,
                                     const QJsonObject &body)
{
    QNetworkRequest request(QUrl(env(QStringLiteral("LUMRIK_WEB_URL")) + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // GET is sent without a body; other verbs send the object, which is {} when the caller gives
    // none. A reply that is not a JSON object comes back as an empty one.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(
        request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson()));
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    }();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

void TestAppEndToEnd::checkNoFileHolds(const QString &token)
{
    // Hidden files are left out of a listing unless asked for, and a token in a dotfile must be
    // found too.
    QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            // A journal or temporary file may end between the listing and the opening.
            QVERIFY2(!file.exists(), qPrintable(file.fileName()));
            continue;
        }
        QVERIFY2(!file.readAll().contains(token.toUtf8()), qPrintable(file.fileName()));
    }
}

void TestAppEndToEnd::signIn(Redirect redirect)
{
    // approve returns an empty string whenever a step fails, which the prefix check below turns
    // into a test failure.
    const QString location = approve();
    QVERIFY2(location.startsWith(QStringLiteral("lumrik://oauth#access_token=")),
             qPrintable(location));
    QVERIFY2(location.contains(QStringLiteral("&state=")), qPrintable(location));
    if (redirect == Redirect::Bus) {
        // Open in org.freedesktop.Application takes a list of addresses and a map of platform
        // data, here empty.
        QDBusMessage open = QDBusMessage::createMethodCall(
            QStringLiteral("com.welkmar.Lumrik"), QStringLiteral("/com/welkmar/Lumrik"),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
        open << QStringList{location} << QVariantMap();
        const QDBusMessage answer = QDBusConnection::sessionBus().call(open);
        QVERIFY2(answer.type() == QDBusMessage::ReplyMessage, qPrintable(answer.errorMessage()));
    } else {
        QCOMPARE(runSecond({location}), 0);
    }
    // Handing over the redirect does not wait for the sign-in to finish in the other process; a
    // stored userIden is the sign that it did.
    QTRY_VERIFY_WITH_TIMEOUT(!preference(QStringLiteral("userIden")).isEmpty(), 20000);
    tokens.append(location.section(QLatin1Char('='), 1, 1).section(QLatin1Char('&'), 0, 0));
}

// `lumrik send` hands its text to the running instance, which refuses it while signed out.
void TestAppEndToEnd::sendWhileSignedOutIsRefused()
{
    QCOMPARE(runSecond({QStringLiteral("send"), QStringLiteral("note-text")}), 1);
    QCOMPARE(runSecond({QStringLiteral("send"), QStringLiteral("./no/such/file.txt")}), 1);
}

void TestAppEndToEnd::signInStoresAccountAndRegistersOnce()
{
    // A redirect that no sign-in asked for (any web page can open one) is ignored.
    QCOMPARE(runSecond({QStringLiteral("lumrik://oauth#access_token=o.forgedByAPage")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT((log += lumrik.readAll()).contains("no sign-in here asked for"),
                             20000);
    // Checked only after the log line has appeared; earlier, the setting would be empty simply
    // because nothing had been handled yet.
    QVERIFY(preference(QStringLiteral("userIden")).isEmpty());
    // So is one without the state while a sign-in waits for its redirect, even with a token
    // that works (the page's own account).
    QVERIFY(!approve().isEmpty());
    const QString attacker = simCall("POST", QStringLiteral("/_sim/tokens"))
                                 .value(QLatin1String("access_token"))
                                 .toString();
    QVERIFY(!attacker.isEmpty());
    QCOMPARE(runSecond({QStringLiteral("lumrik://oauth#access_token=") + attacker}), 0);
    // The log still holds the message of the first refusal, so a second one is counted; a mere
    // search would succeed at once.
    QTRY_VERIFY_WITH_TIMEOUT((log += lumrik.readAll()).count("no sign-in here asked for") == 2,
                             20000);
    QVERIFY(preference(QStringLiteral("userIden")).isEmpty());

    signIn();
    const QString thisDevice = preference(QStringLiteral("thisDevice"));
    QVERIFY(!thisDevice.isEmpty());
    QVERIFY(!preference(QStringLiteral("userName")).isEmpty());
    const QString token = keyringToken();
    QVERIFY(token.startsWith(QStringLiteral("o.")));
    checkNoFileHolds(token);

    const QJsonArray devices = serviceDevices(token);
    QVERIFY(!devices.isEmpty());
    // Exactly one entry may carry this computer's fingerprint: 0 would mean it was not registered,
    // 2 that it was registered twice.
    int mine = 0;
    for (const QJsonValue &d : devices) {
        if (d.toObject().value(QLatin1String("fingerprint")).toString() == fingerprint) {
            ++mine;
            QCOMPARE(d.toObject().value(QLatin1String("iden")).toString(), thisDevice);
        }
    }
    QCOMPARE(mine, 1);
    firstDevice = thisDevice;
}

void TestAppEndToEnd::signOutAndInAgainKeepsOneDevice()
{
    // Read before signing out, which removes it from the keyring.
    const QString oldToken = keyringToken();
    QCOMPARE(runSecond({QStringLiteral("--sign-out")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(preference(QStringLiteral("thisDevice")).isEmpty(), 20000);
    // Polled on its own, since the keyring entry and the settings need not be cleared at the same
    // moment.
    QTRY_COMPARE_WITH_TIMEOUT(keyringToken(), QString(), 20000);
    QVERIFY(preference(QStringLiteral("userIden")).isEmpty());

    signIn(Redirect::Bus);
    const QString token = keyringToken();
    QVERIFY(!token.isEmpty());
    // A different token shows that the second sign-in stored its own and did not leave the old one
    // in place.
    QVERIFY(token != oldToken);
    checkNoFileHolds(token);
    checkNoFileHolds(oldToken);
    // The sign-out cleared this setting, so the same value can only come back if the existing
    // device was recognised on the service.
    QCOMPARE(preference(QStringLiteral("thisDevice")), firstDevice);
    int mine = 0;
    // The comparison yields 0 or 1, so the sum is the number of entries for this computer.
    for (const QJsonValue &d : serviceDevices(token))
        mine += d.toObject().value(QLatin1String("fingerprint")).toString() == fingerprint;
    QCOMPARE(mine, 1);
}

void TestAppEndToEnd::phoneMirrorAnsweredFromTheDesktop()
{
    const QString thisDevice = preference(QStringLiteral("thisDevice"));
    // The mirror is sent only once lumrik listens on the stream. Asking for exactly one connection
    // also rules out one left over from the session before the sign-out.
    QTRY_COMPARE_WITH_TIMEOUT(
        simCall("GET", QStringLiteral("/_sim/stream")).value(QLatin1String("connections")).toInt(),
        1, 20000);

    const QJsonObject sent =
        simCall("POST", QStringLiteral("/_sim/phone/mirror"),
                QJsonObject{{QStringLiteral("conversation_iden"), QStringLiteral("+15550100")},
                            {QStringLiteral("title"), QStringLiteral("Ada")},
                            {QStringLiteral("body"), QStringLiteral("Dinner at eight?")}});
    // The simulated phone's identifier, which the reply from the desktop must name as its target.
    const QString phone = sent.value(QLatin1String("push"))
                              .toObject()
                              .value(QLatin1String("source_device_iden"))
                              .toString();
    QVERIFY(!phone.isEmpty());

    // Returns an empty call while no notification titled "Ada" has come in; the wait below reads
    // id 0 as that case, as 0 is no valid notification id.
    const auto shownMirror = [this] {
        for (const TestNotificationServer::NotifyCall &call : notifications->notifyCalls()) {
            if (call.summary == QLatin1String("Ada"))
                return call;
        }
        return TestNotificationServer::NotifyCall();
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownMirror().id != 0, 20000);
    const TestNotificationServer::NotifyCall shown = shownMirror();
    QVERIFY2(shown.body.contains(QLatin1String("Dinner at eight?")), qPrintable(shown.body));
    QVERIFY(shown.actions.contains(QLatin1String("inline-reply")));

    // Emitting the server's signal plays the user typing an answer into the notification.
    emit notifications->NotificationReplied(shown.id, QStringLiteral("See you there"));
    const QString fromDesktop = QStringLiteral("/_sim/ephemerals?source_device_iden=") + thisDevice;
    QJsonArray answered;
    // The assignment inside the macro keeps the list of the last poll, so the checks below work on
    // the two entries that ended the wait: the reply first, then the dismissal.
    QTRY_COMPARE_WITH_TIMEOUT(
        (answered = simCall("GET", fromDesktop).value(QLatin1String("ephemerals")).toArray())
            .size(),
        2, 20000);
    const QJsonObject reply = answered.at(0).toObject();
    QCOMPARE(reply.value(QLatin1String("type")).toString(),
             QStringLiteral("messaging_extension_reply"));
    QCOMPARE(reply.value(QLatin1String("message")).toString(), QStringLiteral("See you there"));
    QCOMPARE(reply.value(QLatin1String("target_device_iden")).toString(), phone);
    QCOMPARE(reply.value(QLatin1String("conversation_iden")).toString(),
             QStringLiteral("+15550100"));
    const QJsonObject dismissal = answered.at(1).toObject();
    QCOMPARE(dismissal.value(QLatin1String("type")).toString(), QStringLiteral("dismissal"));
    QCOMPARE(dismissal.value(QLatin1String("notification_id")).toString(), QStringLiteral("1"));
    QCOMPARE(dismissal.value(QLatin1String("package_name")).toString(),
             QStringLiteral("com.example.messages"));
}

void TestAppEndToEnd::sendOpensThePanelOnTheNoteTab()
{
    // The same command ended with 1 in sendWhileSignedOutIsRefused; the session makes the
    // difference.
    QCOMPARE(runSecond({QStringLiteral("send"), QStringLiteral("note-text")}), 0);
    // The log names the kind and the tab, never the content.
    QTRY_VERIFY_WITH_TIMEOUT((log += lumrik.readAll()).contains("routed text to the note tab"),
                             20000);
    QVERIFY(!log.contains("note-text"));
    // Text with a slash is no missing file.
    log.clear();
    QCOMPARE(runSecond({QStringLiteral("send"), QStringLiteral("a/b text")}), 0);
    // The log was emptied before this command, otherwise the line from the first send would end
    // the wait immediately.
    QTRY_VERIFY_WITH_TIMEOUT((log += lumrik.readAll()).contains("routed text to the note tab"),
                             20000);
}

QTEST_GUILESS_MAIN(TestAppEndToEnd)
#include "tst_app_e2e.moc"
