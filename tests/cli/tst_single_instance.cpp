// The single-instance socket: a private folder, forwarding with an answer, a lock around
// "forward or listen", a stale socket replaced but a busy one never, and bounded messages.
#include "LocalMessage.h"
#include "Preferences.h"
#include "PrivateFolder.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <chrono>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void privateFolder_data();
    void privateFolder();
    void socketFolderNeverShared();
    void forwardsAndPrintsTheAnswer();
    void messagesBounded_data();
    void messagesBounded();
    void staleSocketReplaced();
    void busyInstanceKept();
    void lockTakesTurns();

private:
    QString name() const { return dir.filePath(QStringLiteral("lumrik-test.sock")); }
    QTemporaryDir dir;
};

void TestSingleInstance::init()
{
    QVERIFY(dir.isValid());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSingleInstance::privateFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isPrivate");
    QTest::newRow("own folder, 0700") << "0700" << true;
    QTest::newRow("own folder, 0755") << "0755" << false;
    QTest::newRow("own folder, 0710") << "0710" << false;
    QTest::newRow("link to a private folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("missing") << "missing" << false;
}

void TestSingleInstance::privateFolder()
{
    QFETCH(QString, kind);
    QFETCH(bool, isPrivate);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("f"));
    const QByteArray p = QFile::encodeName(path);
    if (kind.startsWith(QLatin1Char('0'))) {
        QVERIFY(::mkdir(p.constData(), 0700) == 0);
        QVERIFY(::chmod(p.constData(), kind.toUInt(nullptr, 8)) == 0);
    } else if (kind == QLatin1String("link")) {
        const QByteArray target = QFile::encodeName(here.filePath(QStringLiteral("target")));
        QVERIFY(::mkdir(target.constData(), 0700) == 0);
        QVERIFY(::symlink(target.constData(), p.constData()) == 0);
    } else if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QCOMPARE(PrivateFolder::isPrivate(path), isPrivate);
}

void TestSingleInstance::socketFolderNeverShared()
{
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    const QString open = dir.filePath(QStringLiteral("open"));
    QVERIFY(::mkdir(QFile::encodeName(open).constData(), 0777) == 0);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    // The profile's folder as an older version left it: open to everyone's eyes.
    const QString profile = dir.filePath(QStringLiteral("config/lumrik"));
    QVERIFY(QDir().mkpath(profile));
    QVERIFY(::chmod(QFile::encodeName(profile).constData(), 0755) == 0);
    Preferences::setDefaultFilePath(profile + QStringLiteral("/lumrik.ini"));

    // One socket per profile, beside its preferences, whatever the runtime folder: a start
    // from cron (none) must find the instance that the desktop session started.
    QStringList sockets;
    for (const QString &runtime : {dir.path(), open, QString()}) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        sockets.append(SingleInstance::defaultServerName());
    }
    QCOMPARE(sockets.size(), 3);
    QCOMPARE(QFileInfo(sockets.first()).path(), profile);
    QCOMPARE(sockets.count(sockets.first()), 3);
    QVERIFY(PrivateFolder::isPrivate(profile));

    // A profile folder that cannot be ours alone: our own 0700 folder in the cache.
    const QString linked = dir.filePath(QStringLiteral("linked"));
    QVERIFY(::symlink(QFile::encodeName(open).constData(), QFile::encodeName(linked).constData()) ==
            0);
    Preferences::setDefaultFilePath(linked + QStringLiteral("/lumrik.ini"));
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    QVERIFY(SingleInstance::defaultServerName().startsWith(
        dir.filePath(QStringLiteral("cache/lumrik/run/"))));

    Preferences::setDefaultFilePath(QString());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("XDG_CACHE_HOME", oldCache);
}

void TestSingleInstance::forwardsAndPrintsTheAnswer()
{
    SingleInstance first(name());
    QStringList received;
    first.setHandler([&received](const QStringList &arguments) {
        received = arguments;
        return SingleInstance::Answer{QStringLiteral("http://example.test/authorize?state=x\n"), 1};
    });
    QCOMPARE(first.forwardOrListen({}, true), SingleInstance::Role::Listening);

    // The second start blocks on its socket, so it runs in a thread of its own.
    const QStringList arguments{QStringLiteral("sign-in"), QStringLiteral("--print-url")};
    auto second = std::async(std::launch::async, [this, arguments] {
        SingleInstance other(name());
        SingleInstance::Answer answer;
        const SingleInstance::Role role = other.forwardOrListen(arguments, true, &answer, 10000);
        return std::make_pair(role, answer);
    });
    QTRY_VERIFY(second.wait_for(0s) == std::future_status::ready);
    const auto [role, answer] = second.get();
    QCOMPARE(role, SingleInstance::Role::Forwarded);
    QCOMPARE(answer.output, QStringLiteral("http://example.test/authorize?state=x\n"));
    QCOMPARE(answer.status, 1);
    QCOMPARE(received, arguments);
}

void TestSingleInstance::messagesBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    const auto header = [](quint32 size) {
        QByteArray h(4, Qt::Uninitialized);
        qToBigEndian(size, h.data());
        return h;
    };
    QTest::newRow("a request") << LocalMessage::frame(LocalMessage::request({"send", "hi"}))
                               << true;
    QTest::newRow("arguments without a version")
        << LocalMessage::frame("[\"send\",\"hi\"]") << false;
    QTest::newRow("not JSON") << LocalMessage::frame("send hi") << false;
    QTest::newRow("a number among the arguments")
        << LocalMessage::frame(R"({"version":1,"arguments":["send",1]})") << false;
    QTest::newRow("over the bound announced") << header(LocalMessage::MaxSize + 1) + "[]" << false;
    QTest::newRow("4 GiB announced") << header(0xffffffffu) << false;
}

void TestSingleInstance::messagesBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    SingleInstance first(name());
    int handled = 0;
    first.setHandler([&handled](const QStringList &) {
        ++handled;
        return SingleInstance::Answer();
    });
    QCOMPARE(first.forwardOrListen({}, true), SingleInstance::Role::Listening);
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a")));

    QLocalSocket client;
    client.connectToServer(name());
    QVERIFY(client.waitForConnected(5000));
    client.write(bytes);
    // Either way the instance answers and ends the connection; only a request it can read runs.
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(handled, taken ? 1 : 0);
    QByteArray answer;
    QCOMPARE(LocalMessage::take(&client, &answer), LocalMessage::Read::Complete);
    QCOMPARE(LocalMessage::parseReply(answer).value(QLatin1String("status")).toInt(),
             taken ? 0 : 1);
}

void TestSingleInstance::staleSocketReplaced()
{
    // A socket file nobody listens on, as a killed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name());
    qstrncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path));
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0);
    ::close(fd);
    QVERIFY(QFile::exists(name()));

    SingleInstance instance(name());
    QCOMPARE(instance.forwardOrListen({}, true, nullptr, 500), SingleInstance::Role::Listening);
}

void TestSingleInstance::busyInstanceKept()
{
    // An instance that is alive but busy (its event loop does not run while we wait).
    QLocalServer busy;
    QVERIFY(busy.listen(name()));
    SingleInstance second(name());
    QCOMPARE(
        second.forwardOrListen({QStringLiteral("send"), QStringLiteral("x")}, true, nullptr, 300),
        SingleInstance::Role::NoAnswer);
    QVERIFY(busy.isListening());
    QVERIFY(QFile::exists(name()));
    // It still takes connections on the same socket.
    QLocalSocket again;
    again.connectToServer(name());
    QVERIFY(again.waitForConnected(2000));
}

void TestSingleInstance::lockTakesTurns()
{
    QLockFile held(name() + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));
    SingleInstance instance(name());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("lock")));
    QCOMPARE(instance.forwardOrListen({}, true, nullptr, 50), SingleInstance::Role::NoAnswer);
    QVERIFY(!QFile::exists(name()));
    held.unlock();
    QCOMPARE(instance.forwardOrListen({}, true, nullptr, 50), SingleInstance::Role::Listening);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
