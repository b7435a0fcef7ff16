// The scripting command line end to end: orvendel-sim and a signed-in lumrik instance as real
// processes (offscreen, a real keyring on a private bus), and `lumrik` commands run against
// them as a shell script would run them. One instance serves the whole suite.
#include "E2eProfile.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtEndian>
#include <csignal>
#include <sys/socket.h>

namespace {

// What one finished command left behind. The status starts at -1, which no test here expects, so a
// command that timed out, crashed or never started can't pass for a successful one.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Builds one message for the instance's socket: the payload's length as four big-endian bytes,
// then the payload. The payload "hi" becomes 00 00 00 02 68 69. ask() undoes the same layout for
// the answer.
QByteArray frame(const QByteArray &payload)
{
    QByteArray head(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), head.data());
    return head + payload;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the tests share one signed-in
// instance, so the order matters. The sign-out test and the one that ends the shared instance have
// to stay last, because the tests before them need the account and that process.
class TestCliEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void needsNoDisplay_data();
    void needsNoDisplay();
    void unknownTargetListsTheCandidates();
    void machineOutputAndStatusIgnoreTheLocale();
    void pushReachesTheService_data();
    void pushReachesTheService();
    void listSearchIgnoresAccents();
    void watchPrintsAFriendsPushAndAMirror();
    void listPrintsNoControlCharacters();
    void dotfilePushLandsInDownloads();
    void statusWithoutRuntimeFolderReachesTheInstance();
    void sendFromStandardInputRefusesTooMuch();
    void smsReachesThePhone();
    void badRequestsAnsweredInstanceKeepsRunning();
    void signOutEndsTheAccountCommands();
    void startsLumrikWhenNoneRuns();

private:
    QString env(const char *name) const { return environment.value(QLatin1String(name)); }
    // Runs one command to its end and collects its output. An empty second argument means the
    // suite's own environment; a test that needs another one passes a changed copy of it.
    Run cli(const QStringList &arguments, const QProcessEnvironment &withEnvironment = {});
    // Sends one request to the simulator's HTTP interface and waits for the JSON answer. An answer
    // that is no JSON object comes back as an empty object.
    QJsonObject simCall(const QByteArray &verb, const QString &path,
                        const QJsonObject &body = QJsonObject());
    // Requests to exactly `path`, or below it when it ends with "/". Exact, because the
    // instance may dismiss an earlier push (POST /v2/pushes/IDEN) at any moment.
    QJsonArray requests(const QString &method, const QString &path);
    QString target(const QString &kind) const;
    QString socketPath() const;
    // Running lumrik processes of this suite's profile.
    QList<qint64> instances() const;
    // Speaks to the instance's socket directly, past the command line, so that a test can send
    // requests the `lumrik` command would not produce.
    QJsonObject ask(const QByteArray &bytes);

    // Holds the configuration, data and home folders as well as the commands' working folder. It
    // is declared before the processes, so they are destroyed first and the folder is removed
    // after them.
    QTemporaryDir dir;
    // The base for each process started here. It is filled in initTestCase(), and env() reads the
    // service's address from it, so simCall() works only once the simulator is up.
    QProcessEnvironment environment;
    QProcess sim;
    QProcess lumrik;
    QNetworkAccessManager network;
    QJsonArray targets; // `lumrik targets --json` once signed in
    // The iden of this computer's own device, read from the preferences after sign-in. Until then
    // it is empty and target() leaves out no device.
    QString thisDevice;
};

// Builds the profile, starts the simulator and then the instance, signs in and waits for the first
// synchronisation. Each step needs the one before it, and the tests rely on `targets` and
// `thisDevice` being filled at the end.
void TestCliEndToEnd::initTestCase()
{
    // Skipping in initTestCase() skips the whole suite, not just one test.
    if (qEnvironmentVariableIsEmpty("LUMRIK_TEST_KEYRING"))
        QSKIP("needs a keyring (run through with-keyring.sh)");
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A home without a Downloads folder, whose user folders name the home folder itself.
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    QFile userDirs(dir.filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(userDirs.open(QIODevice::WriteOnly));
    // With $HOME/ as its value, the download folder is the home folder itself, the case that
    // dotfilePushLandsInDownloads() depends on.
    userDirs.write("XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    userDirs.close();

    // The environment goes in by pointer, and the instance is given its copy only afterwards.
    // QProcess keeps the environment it was handed, so an entry added after
    // setProcessEnvironment() would not reach lumrik.
    QVERIFY(E2eProfile::startService(sim, QStringLiteral(ORVENDEL_SIM), &environment));

    lumrik.setProgram(QStringLiteral(LUMRIK));
    lumrik.setProcessEnvironment(environment);
    lumrik.setProcessChannelMode(QProcess::MergedChannels);
    lumrik.start();
    QVERIFY(lumrik.waitForStarted());
    QByteArray log;
    // readAll() empties the buffer at each try, so the pieces are gathered in `log`. Otherwise a
    // message split over two reads would never be found. The same pattern serves the watch test.
    QTRY_VERIFY_WITH_TIMEOUT((log += lumrik.readAll()).contains("launched, signed out"), 20000);

    // Sign in as a user would: the printed page approved, its redirect handed to lumrik.
    const Run printed = cli({QStringLiteral("sign-in"), QStringLiteral("--print-url")});
    QCOMPARE(printed.status, 0);
    // The printed page's own query parameters are kept and posted back with the decision added, as
    // the page's form would do.
    QUrlQuery form(QUrl(QString::fromLocal8Bit(printed.out).trimmed()));
    form.addQueryItem(QStringLiteral("decision"), QStringLiteral("approve"));
    QNetworkRequest post(QUrl(env("LUMRIK_WEB_URL") + QStringLiteral("/authorize")));
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArray("application/x-www-form-urlencoded"));
    // The redirect leads to a lumrik: address, which is not for the network manager to follow. It
    // has to stay unfollowed so that its Location header can be read and passed on.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(
        network.post(post, form.query(QUrl::FullyEncoded).toUtf8()));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    const QString location = QString::fromUtf8(reply->rawHeader("Location"));
    QVERIFY2(location.startsWith(QStringLiteral("lumrik://oauth#")), qPrintable(location));
    // The redirect is the command's only argument, as when a desktop opens a link with its
    // registered program. The process started here is a second one; the running instance is what
    // ends up signed in.
    QCOMPARE(cli({location}).status, 0);

    // Signed in and synchronised: the targets include a friend and a channel.
    const auto synced = [this] {
        const Run r = cli({QStringLiteral("targets"), QStringLiteral("--json")});
        // Each attempt starts from an empty list; without this the targets of earlier attempts
        // would pile up as duplicates.
        targets = QJsonArray();
        for (const QByteArray &line : r.out.split('\n')) {
            if (!line.isEmpty())
                targets.append(QJsonDocument::fromJson(line).object());
        }
        return r.status == 0 && !target(QStringLiteral("contact")).isEmpty() &&
               !target(QStringLiteral("channel")).isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(synced(), 30000);
    // Read only after synchronisation, when the instance has had the chance to store its own
    // device.
    const QSettings settings(dir.filePath(QStringLiteral("config/lumrik/lumrik.ini")),
                             QSettings::IniFormat);
    thisDevice = settings.value(QStringLiteral("thisDevice")).toString();
    QVERIFY(!thisDevice.isEmpty());
    // Checked after `thisDevice` is known, since only then does target() pass over this computer.
    // It proves there is another device to push to.
    QVERIFY(!target(QStringLiteral("device")).isEmpty());
}

// Asks both processes to end and kills one that has not done so within five seconds. A process
// that is not running is passed over, which is the usual case for `lumrik` after
// startsLumrikWhenNoneRuns() has ended it.
void TestCliEndToEnd::cleanupTestCase()
{
    for (QProcess *p : {&lumrik, &sim}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }
}

// Runs the same commands in the suite's environment and in a French one. Output meant for scripts
// must match byte for byte, while messages for people must differ and keep the same exit status.
void TestCliEndToEnd::machineOutputAndStatusIgnoreTheLocale()
{
    QProcessEnvironment french = environment;
    french.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    french.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    // LANGUAGE takes precedence over LANG and LC_ALL when message languages are chosen, so a value
    // inherited from the system could keep the messages from being French.
    french.remove(QStringLiteral("LANGUAGE"));

    // The same bytes and status in both languages (tried again while an age ticks over).
    const QList<QStringList> machine = {
        {"targets", "--json"}, {"list", "--json", "--limit", "5"}, {"list", "--limit", "5"}};
    for (const QStringList &arguments : machine) {
        const auto same = [&] {
            const Run english = cli(arguments);
            const Run translated = cli(arguments, french);
            // Two empty outputs would also be equal, so the English one has to hold something.
            return english.status == 0 && translated.status == 0 && !english.out.isEmpty() &&
                   english.out == translated.out;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(same(), qPrintable(arguments.join(QLatin1Char(' '))), 20000);
    }

    // Messages for people are French; the exit status is not.
    const struct {
        QStringList arguments;
        int status;
        const char *english;
        const char *french;
    } told[] = {
        {{"frobnicate"}, 2, "unknown command", "commande inconnue"},
        {{"list", "--limit", "0"}, 2, "positive number", "nombre positif"},
        {{"push", "file", "--to", "x", "missing.pdf"}, 1, "No such file", "Fichier introuvable"},
    };
    for (const auto &t : told) {
        const Run english = cli(t.arguments);
        const Run translated = cli(t.arguments, french);
        QCOMPARE(english.status, t.status);
        QCOMPARE(translated.status, t.status);
        QVERIFY2(english.err.contains(t.english), english.err.constData());
        QVERIFY2(translated.err.contains(t.french), translated.err.constData());
    }
}

Run TestCliEndToEnd::cli(const QStringList &arguments, const QProcessEnvironment &with)
{
    QProcess p;
    p.setProcessEnvironment(with.isEmpty() ? environment : with);
    // Relative file names such as report.txt and missing.pdf are resolved against this folder, not
    // against the one the suite was started from.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(LUMRIK), arguments);
    Run r;
    // False on a timeout and also when the program could not be started. The result then keeps
    // status -1 with empty output, and QProcess kills a process still running when `p` goes out of
    // scope.
    if (!p.waitForFinished(30000))
        return r;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // After a crash exitCode() means nothing, so a crash is reported as -1 as well.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QJsonObject TestCliEndToEnd::simCall(const QByteArray &verb, const QString &path,
                                     const QJsonObject &body)
{
    QNetworkRequest request(QUrl(env("LUMRIK_WEB_URL") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // A GET goes out without a body; for the other verbs even an empty object is sent as JSON.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(
        request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson()));
    // On failure the QTRY macros leave with a plain `return;`, which does not compile in a
    // function that returns a value. Inside a lambda it does, but it leaves only the lambda: the
    // failure is recorded and simCall() goes on.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    }();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// Filters the simulator's log of the requests it has received. The log covers everything since it
// was last emptied, so a test that counts requests first sends DELETE to /_sim/requests.
QJsonArray TestCliEndToEnd::requests(const QString &method, const QString &path)
{
    QJsonArray found;
    for (const QJsonValue &v : simCall("GET", QStringLiteral("/_sim/requests"))
                                   .value(QLatin1String("requests"))
                                   .toArray()) {
        const QJsonObject r = v.toObject();
        if (r.value(QLatin1String("method")).toString() == method &&
            (path.endsWith(QLatin1Char('/'))
                 ? r.value(QLatin1String("target")).toString().startsWith(path)
                 : r.value(QLatin1String("target")).toString() == path))
            found.append(r);
    }
    return found;
}

// The identifier of the first target of that kind that is not this computer.
QString TestCliEndToEnd::target(const QString &kind) const
{
    for (const QJsonValue &v : targets) {
        const QJsonObject t = v.toObject();
        if (t.value(QLatin1String("kind")).toString() == kind &&
            t.value(QLatin1String("iden")).toString() != thisDevice)
            return t.value(QLatin1String("iden")).toString();
    }
    return QString();
}

QString TestCliEndToEnd::socketPath() const
{
    // Beside the preferences file, whatever the environment.
    QDirIterator it(dir.filePath(QStringLiteral("config/lumrik")),
                    {QStringLiteral("lumrik-*.sock")}, QDir::System | QDir::Files);
    return it.hasNext() ? it.next() : QString();
}

// Finds the processes through /proc: same executable, and started with this suite's configuration
// folder. The second condition keeps out a lumrik that the developer runs on the same machine.
QList<qint64> TestCliEndToEnd::instances() const
{
    QList<qint64> found;
    const QByteArray profile = "XDG_CONFIG_HOME=" + QFile::encodeName(dir.filePath("config"));
    const QString program = QFileInfo(QStringLiteral(LUMRIK)).canonicalFilePath();
    for (const QFileInfo &p : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = p.fileName().toLongLong(&isPid);
        // Entries such as "self" or "sys" are no numbers and drop out here. The exe link of
        // another user's process can't be resolved, which gives an empty path that differs from
        // the program's.
        if (!isPid ||
            QFileInfo(p.filePath() + QStringLiteral("/exe")).canonicalFilePath() != program)
            continue;
        QFile environ(p.filePath() + QStringLiteral("/environ"));
        // The commands themselves have ended by now: what runs is an instance.
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(profile))
            found.append(pid);
    }
    return found;
}

// Sends raw bytes to the instance and returns its final answer.
QJsonObject TestCliEndToEnd::ask(const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(bytes);
    QByteArray received;
    // Reads until the instance closes the connection or is silent for ten seconds.
    // bytesAvailable() gives the loop another turn for data that came in together with the close.
    while (socket.waitForReadyRead(10000) || socket.bytesAvailable())
        received += socket.readAll();
    received += socket.readAll();
    // Fewer than four bytes can't hold the length. The caller then gets an empty object, whose
    // status reads as 0 and so fails a comparison with 1.
    if (received.size() < 4)
        return {};
    // The length from the first four bytes bounds the payload: for 00 00 00 02 followed by "{}" it
    // takes the two bytes from position 4 on.
    return QJsonDocument::fromJson(received.mid(4, qFromBigEndian<quint32>(received.constData())))
        .object();
}

void TestCliEndToEnd::needsNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("printed");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("lumrik");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("push note|link");
    QTest::newRow("push --help") << QStringList{"push", "--help"} << 0
                                 << QByteArray("Usage: lumrik push note --to TARGET");
    QTest::newRow("a usage error")
        << QStringList{"targets", "--bogus"} << 2 << QByteArray("unknown option --bogus");
    QTest::newRow("status from the instance")
        << QStringList{"status"} << 0 << QByteArray("Stream: connected");
}

void TestCliEndToEnd::needsNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, printed);
    QProcessEnvironment bare = environment;
    // The suite's own "offscreen" setting goes too. Left in place it would hide a command that
    // tries to open a display.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        bare.remove(QLatin1String(name));
    const Run r = cli(arguments, bare);
    QCOMPARE(r.status, status);
    // Both streams are searched together, because usage errors are printed to standard error and
    // the other texts to standard output.
    QVERIFY2((r.out + r.err).contains(printed), (r.out + r.err).constData());
}

void TestCliEndToEnd::unknownTargetListsTheCandidates()
{
    // Empties the log, so that the last check sees only what this command has caused.
    simCall("DELETE", QStringLiteral("/_sim/requests"));
    const Run r = cli({"push", "note", "--to", "Nobody Here", "--title", "lost"});
    QCOMPARE(r.status, 2);
    // The candidates belong on standard error. A script that captures the output to get the new
    // push's identifier must get nothing here.
    QVERIFY(r.out.isEmpty());
    for (const QString &kind : {QStringLiteral("device"), QStringLiteral("contact")})
        QVERIFY2(r.err.contains(target(kind).toUtf8()), r.err.constData());
    QVERIFY(requests(QStringLiteral("POST"), QStringLiteral("/v2/pushes")).isEmpty());
}

void TestCliEndToEnd::pushReachesTheService_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("targetKind");
    // The field of the request that has to carry the target. It differs by kind of target, and the
    // other columns are combined with it into nine rows: three kinds of push to three kinds of
    // target.
    QTest::addColumn<QString>("targetKey");
    for (const char *kind : {"note", "list", "file"}) {
        QTest::addRow("%s to a device", kind) << kind << "device"
                                              << "device_iden";
        QTest::addRow("%s to a friend", kind) << kind << "contact"
                                              << "email";
        QTest::addRow("%s to a channel", kind) << kind << "channel"
                                               << "channel_tag";
    }
}

void TestCliEndToEnd::pushReachesTheService()
{
    QFETCH(QString, kind);
    QFETCH(QString, targetKind);
    QFETCH(QString, targetKey);
    const QString to = target(targetKind);
    simCall("DELETE", QStringLiteral("/_sim/requests"));

    QStringList arguments{"push", kind, "--to", to};
    const QByteArray content = "Quarterly numbers\nall fine\n";
    if (kind == QLatin1String("note")) {
        arguments << "--title"
                  << "Groceries"
                  << "--body"
                  << "Milk, eggs";
    } else if (kind == QLatin1String("list")) {
        arguments << "--title"
                  << "Steps"
                  << "--item"
                  << "zeta"
                  << "--item"
                  << "alpha"
                  << "--item"
                  << "mu";
    } else {
        QFile file(dir.filePath(QStringLiteral("report.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        arguments << "report.txt"; // relative to the start's folder
    }
    const Run r = cli(arguments);
    QVERIFY2(r.status == 0, r.err.constData());

    const QJsonArray pushes = requests(QStringLiteral("POST"), QStringLiteral("/v2/pushes"));
    // Exactly one request: a command that retried or sent the push twice would fail here.
    QVERIFY2(pushes.size() == 1, QJsonDocument(pushes).toJson().constData());
    const QJsonObject body =
        QJsonDocument::fromJson(
            pushes.at(0).toObject().value(QLatin1String("body")).toString().toUtf8())
            .object();
    // The value given to --to has to arrive unchanged in the field for its kind. For a contact the
    // iden listed by `targets` is thus the e-mail address, and for a channel its tag.
    QCOMPARE(body.value(targetKey).toString(), to);
    QCOMPARE(body.value(QLatin1String("type")).toString(), kind);
    // It prints the new push's identifier.
    QVERIFY(!r.out.trimmed().isEmpty());

    if (kind == QLatin1String("note")) {
        QCOMPARE(body.value(QLatin1String("title")).toString(), QStringLiteral("Groceries"));
        QCOMPARE(body.value(QLatin1String("body")).toString(), QStringLiteral("Milk, eggs"));
    } else if (kind == QLatin1String("list")) {
        // The service's interface takes a new list's items as their texts.
        QCOMPARE(body, (QJsonObject{{"type", "list"},
                                    {"title", "Steps"},
                                    {"items", QJsonArray{"zeta", "alpha", "mu"}},
                                    {targetKey, to}}));
    } else {
        QCOMPARE(body.value(QLatin1String("file_name")).toString(), QStringLiteral("report.txt"));
        QCOMPARE(body.value(QLatin1String("file_type")).toString(), QStringLiteral("text/plain"));
        const QJsonArray uploads = requests(QStringLiteral("POST"), QStringLiteral("/storage/"));
        QCOMPARE(uploads.size(), 1);
        const QJsonObject upload = uploads.at(0).toObject();
        // The upload address ends in an identifier that changes with each upload. It is taken from
        // the request because the expected key and signature contain it.
        const QString id = upload.value(QLatin1String("target")).toString().section('/', -1);
        const QByteArray b = "thisisorvendelformboundary";
        // Gives one form field followed by the delimiter that opens the next part. That is why the
        // expected body begins with a delimiter of its own and the file part, which comes last, is
        // closed by hand with the trailing "--".
        const auto field = [&b](const char *name, const QByteArray &value) {
            return "Content-Disposition: form-data; name=\"" + QByteArray(name) + "\"\r\n\r\n" +
                   value + "\r\n--" + b + "\r\n";
        };
        const QByteArray expected =
            "--" + b + "\r\n" + field("acl", "public-read") + field("content-type", "text/plain") +
            field("expires", "1700000000") + field("key", id.toUtf8() + "/report.txt") +
            field("signature", "c2ltLXNpZ25hdHVyZS0" + id.toUtf8()) +
            "Content-Disposition: form-data; name=\"file\"; filename=\"report.txt\"\r\n"
            "Content-Type: text/plain\r\n\r\n" +
            content + "\r\n--" + b + "--\r\n";
        QCOMPARE(upload.value(QLatin1String("body")).toString().toUtf8(), expected);
    }
}

void TestCliEndToEnd::listSearchIgnoresAccents()
{
    const Run sent = cli({"push", "note", "--to", target(QStringLiteral("contact")), "--title",
                          QStringLiteral("Crème brûlée for Zoë Kwyzäcq"), "--body", "Caramelise"});
    QCOMPARE(sent.status, 0);
    const QByteArray iden = sent.out.trimmed();
    const auto listed = [this](const QString &search) {
        return cli({"list", "--search", search, "--json"}).out;
    };
    // The instance learns of the new push some time after the command has ended, so the first
    // search is repeated. Once it has succeeded, the later ones can be checked at once.
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("ZOE KWYZACQ")).contains(iden), 20000);
    QVERIFY(listed(QStringLiteral("creme brulee")).contains(iden));

    const QList<QByteArray> lines = listed(QStringLiteral("kwyzäcq")).trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QJsonObject row = QJsonDocument::fromJson(lines.first()).object();
    QCOMPARE(row.value(QLatin1String("iden")).toString().toUtf8(), iden);
    QCOMPARE(row.value(QLatin1String("title")).toString(),
             QStringLiteral("Crème brûlée for Zoë Kwyzäcq"));
    QVERIFY(row.value(QLatin1String("target")).toString().startsWith(QLatin1String("To ")));
    QVERIFY(!row.value(QLatin1String("age")).toString().isEmpty());
    // One letter off at the end. It shows that the search ignores accents and case but not other
    // differences.
    QVERIFY(!listed(QStringLiteral("zoe kwyzacx")).contains(iden));

    // Newest first, as many as asked for; the text form is one tab-separated line each.
    const Run newest = cli({"list", "--limit", "1"});
    QCOMPARE(newest.status, 0);
    QCOMPARE(newest.out.count('\n'), 1);
    QVERIFY2(newest.out.startsWith(iden + "\tnote\t"), newest.out.constData());
}

void TestCliEndToEnd::watchPrintsAFriendsPushAndAMirror()
{
    QProcess watch;
    watch.setProcessEnvironment(environment);
    watch.start(QStringLiteral(LUMRIK), {"watch", "--json"});
    QByteArray err;
    // The push must not be made before the command is listening, or its event could be missed. The
    // word on standard error marks that moment and leaves standard output to the events.
    QTRY_VERIFY_WITH_TIMEOUT((err += watch.readAllStandardError()).contains("Watching"), 20000);

    const QString friendEmail = target(QStringLiteral("contact"));
    simCall("POST", QStringLiteral("/_sim/pushes"),
            QJsonObject{
                {"sender", friendEmail},
                {"push",
                 QJsonObject{{"type", "note"}, {"title", "From a friend"}, {"body", "Lunch?"}}}});
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += watch.readAllStandardOutput()).contains("From a friend"),
                             20000);
    // `out` keeps all that was printed so far, so the newest event is its last line. For the
    // mirror below, the push's line still stands before it.
    const QJsonObject pushed = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    QCOMPARE(pushed.value(QLatin1String("event")).toString(), QStringLiteral("push"));
    QCOMPARE(pushed.value(QLatin1String("body")).toString(), QStringLiteral("Lunch?"));
    QCOMPARE(pushed.value(QLatin1String("sender_email")).toString(), friendEmail);

    simCall("POST", QStringLiteral("/_sim/phone/mirror"),
            QJsonObject{{"title", "Ada"}, {"body", "Dinner at eight?"}});
    QTRY_VERIFY_WITH_TIMEOUT((out += watch.readAllStandardOutput()).contains("Dinner at eight?"),
                             20000);
    const QJsonObject mirror = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    QCOMPARE(mirror.value(QLatin1String("event")).toString(), QStringLiteral("mirror"));
    QCOMPARE(mirror.value(QLatin1String("title")).toString(), QStringLiteral("Ada"));
    QVERIFY(!mirror.contains(QLatin1String("icon")));
    // Each arrives once.
    QCOMPARE(out.count("From a friend"), 1);

    watch.terminate();
    QVERIFY(watch.waitForFinished(10000));
    // SIGTERM is the expected way to end a watch, so it has to lead to an ordinary exit with
    // status 0 and not to death by the signal.
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
}

void TestCliEndToEnd::listPrintsNoControlCharacters()
{
    // A friend's note that would set the terminal's clipboard, retitle it and erase a line, and
    // one of megabytes of control characters, which once made every listing unreadable.
    const QString escapes = QString::fromUtf8("\x1b]52;c;aGk=\x07\x1b]0;owned\x07\x1b[2K\u009b"
                                              "2J\x7f\x08"
                                              "done");
    const QString flood(2500 * 1024, QChar(0x01));
    const QString friendEmail = target(QStringLiteral("contact"));
    for (const QString &body : {escapes, flood})
        simCall(
            "POST", QStringLiteral("/_sim/pushes"),
            QJsonObject{{"sender", friendEmail},
                        {"push", QJsonObject{{"type", "note"},
                                             {"title", "Escapes " + QString::number(body.size())},
                                             {"body", body}}}});
    const auto listed = [this](const QStringList &more) {
        return cli(QStringList{"list", "--search", "Escapes"} + more);
    };
    QTRY_VERIFY_WITH_TIMEOUT(listed({"--json"}).out.count('\n') == 2, 30000);

    const Run text = listed({});
    QCOMPARE(text.status, 0);
    QCOMPARE(text.out.count('\n'), 2);
    const QString shown = QString::fromUtf8(text.out);
    for (const QChar c : shown)
        QVERIFY2(c.category() != QChar::Other_Control || c == u'\t' || c == u'\n',
                 qPrintable(QString::number(c.unicode(), 16)));
    QVERIFY(shown.contains(QStringLiteral("done")));

    // JSON keeps the text as it is, escaped.
    const Run json = listed({"--json"});
    QCOMPARE(json.status, 0);
    QStringList bodies;
    for (const QByteArray &line : json.out.trimmed().split('\n'))
        bodies.append(
            QJsonDocument::fromJson(line).object().value(QLatin1String("body")).toString());
    QCOMPARE(bodies.size(), 2);
    QVERIFY(bodies.contains(escapes));
    // The flood has to come back whole, all 2560000 characters of it, so the JSON form may not
    // shorten a long body.
    QVERIFY(bodies.contains(flood));
}

// A friend's file named .bash_login would be run by a login shell if it were saved under that name
// in the home folder. The test expects a Downloads folder to be made below it and the leading dot
// to become an underscore.
void TestCliEndToEnd::dotfilePushLandsInDownloads()
{
    // The downloads folder is the home folder (user-dirs.dirs); automatic download is on.
    const QString home = dir.filePath(QStringLiteral("home"));
    simCall("POST", QStringLiteral("/_sim/pushes"),
            QJsonObject{{"sender", target(QStringLiteral("contact"))},
                        {"push", QJsonObject{{"type", "file"},
                                             {"file_name", ".bash_login"},
                                             {"file_type", "text/plain"},
                                             {"file_url", env("LUMRIK_WEB_URL") +
                                                              QStringLiteral("/_sim/account")}}}});
    const QString saved = home + QStringLiteral("/Downloads/_bash_login");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved), 30000);
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/.bash_login")));
    // The mask 0x7077 keeps the owner, group and others bits and drops Qt's separate bits for the
    // current user (0x0700). What remains must be the owner's three, which is mode 0700.
    QCOMPARE(QFileInfo(home + QStringLiteral("/Downloads")).permissions() & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestCliEndToEnd::statusWithoutRuntimeFolderReachesTheInstance()
{
    QProcessEnvironment cron = environment;
    cron.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const Run status = cli({"status"}, cron);
    QCOMPARE(status.status, 0);
    QVERIFY2(status.out.startsWith("Signed in as "), status.out.constData());
    // The same single process as before: the command found the running instance and did not start
    // a second one.
    QCOMPARE(instances(), QList<qint64>{lumrik.processId()});
}

void TestCliEndToEnd::sendFromStandardInputRefusesTooMuch()
{
    // Never cut silently: over 20 MB is refused as a whole.
    QProcess send;
    send.setProcessEnvironment(environment);
    send.start(QStringLiteral(LUMRIK), {"send", "-"});
    QVERIFY(send.waitForStarted());
    // 21 * 1024 * 1024 is 22020096 bytes, over the limit whether 20 MB is read as 20000000 or as
    // 20971520 bytes.
    send.write(QByteArray(21 * 1024 * 1024, 'x'));
    // Closing the channel gives the command its end of input; without it a command that reads to
    // the end would wait until the timeout.
    send.closeWriteChannel();
    QVERIFY(send.waitForFinished(30000));
    QCOMPARE(send.exitCode(), 1);
    const QByteArray err = send.readAllStandardError();
    QVERIFY2(err.contains("too large") && err.contains("20 MB"), err.constData());
}

void TestCliEndToEnd::smsReachesThePhone()
{
    // A phone that is not there: the candidates are the phones that send text messages.
    const Run wrong = cli({"sms", "--phone", "No such phone", "--to", "+15550123", "hi"});
    QCOMPARE(wrong.status, 2);
    const QList<QByteArray> lines = wrong.err.split('\n');
    // A heading, one candidate and the final newline already split into three pieces, so more than
    // two means that at least one phone is listed.
    QVERIFY2(lines.size() > 2, wrong.err.constData());
    // The first candidate stands on the second line, and its last tab-separated column is the
    // identifier that --phone takes.
    const QString phone = QString::fromUtf8(lines.at(1).trimmed().split('\t').last());
    QVERIFY(!phone.isEmpty());

    // The message is given as two arguments and has to arrive joined by a space, as "Running
    // late".
    const Run sent = cli({"sms", "--phone", phone, "--to", "+15550123", "Running", "late"});
    QVERIFY2(sent.status == 0, sent.err.constData());
    QJsonObject reply;
    for (const QJsonValue &v :
         simCall("GET", QStringLiteral("/_sim/ephemerals?source_device_iden=") + thisDevice)
             .value(QLatin1String("ephemerals"))
             .toArray()) {
        if (v.toObject().value(QLatin1String("type")).toString() ==
            QLatin1String("messaging_extension_reply"))
            reply = v.toObject();
    }
    QCOMPARE(reply.value(QLatin1String("message")).toString(), QStringLiteral("Running late"));
    QCOMPARE(reply.value(QLatin1String("conversation_iden")).toString(),
             QStringLiteral("+15550123"));
    QCOMPARE(reply.value(QLatin1String("target_device_iden")).toString(), phone);
}

void TestCliEndToEnd::badRequestsAnsweredInstanceKeepsRunning()
{
    QVERIFY(!socketPath().isEmpty());
    // A request from a newer version is well formed but can't be served. The answer has to name
    // the version instead of leaving the caller without a reply.
    const QJsonObject newer = ask(frame(R"({"version":2,"arguments":["status"]})"));
    QCOMPARE(newer.value(QLatin1String("status")).toInt(), 1);
    QVERIFY2(newer.value(QLatin1String("output")).toString().contains(QLatin1String("version 2")),
             QJsonDocument(newer).toJson().constData());
    const QJsonObject older = ask(frame(R"(["status"])"));
    QCOMPARE(older.value(QLatin1String("status")).toInt(), 1);
    // The length in front is right for these bytes, but the JSON breaks off. This reaches the
    // parser's error path and not the wait for more data.
    const QJsonObject malformed = ask(frame("{\"version\":1,\"arguments\":[1,"));
    QCOMPARE(malformed.value(QLatin1String("status")).toInt(), 1);
    QVERIFY(
        malformed.value(QLatin1String("output")).toString().contains(QLatin1String("malformed")));

    QCOMPARE(lumrik.state(), QProcess::Running);
    const Run status = cli({"status"});
    QCOMPARE(status.status, 0);
    QVERIFY2(status.out.startsWith("Signed in as "), status.out.constData());
}

void TestCliEndToEnd::signOutEndsTheAccountCommands()
{
    QCOMPARE(cli({"sign-out"}).status, 0);
    const auto refused = [this](const QStringList &arguments) {
        const Run r = cli(arguments);
        // Status 1 with exactly this message. For the push to "x" it also shows that the sign-in
        // is checked before the target, since an unknown target would give status 2.
        return r.status == 1 && r.err == "Not signed in to Lumrik.\n";
    };
    QTRY_VERIFY_WITH_TIMEOUT(refused({"targets"}), 20000);
    QVERIFY(refused({"push", "note", "--to", "x", "--title", "t"}));
    QVERIFY(refused({"list"}));
    QVERIFY(cli({"status"}).out.startsWith("Not signed in"));
}

void TestCliEndToEnd::startsLumrikWhenNoneRuns()
{
    // Ends the shared instance for good, so no test that needs it can follow this one.
    lumrik.terminate();
    QVERIFY(lumrik.waitForFinished(10000));

    // The command starts Lumrik, waits for it to listen and asks it.
    const Run status = cli({"status"});
    QCOMPARE(status.status, 0);
    QVERIFY2(status.out.startsWith("Not signed in"), status.out.constData());

    // The instance it started ends here: its process is the peer of the socket.
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    QVERIFY(socket.waitForConnected(5000));
    // SO_PEERCRED gives the process at the other end of a Unix socket. This instance was started
    // by the command, so there is no QProcess here that knows its process number.
    struct ucred cred = {};
    socklen_t size = sizeof(cred);
    QCOMPARE(::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size),
             0);
    // Must hold before the kill() below: with a pid of 0 the signal would go to the whole process
    // group, this test included.
    QVERIFY(cred.pid > 0);
    QCOMPARE(::kill(cred.pid, SIGTERM), 0);
    socket.abort();
    // Signal 0 delivers nothing and only tests whether the process still exists. Waiting for it to
    // be gone keeps the instance from outliving the temporary folder.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(cred.pid, 0) != 0, 10000);
}

// The guiless main creates a QCoreApplication, so the suite itself needs no display either.
QTEST_GUILESS_MAIN(TestCliEndToEnd)
#include "tst_cli_e2e.moc"
