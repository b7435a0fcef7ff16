// The access token in a real secret service, and the in-memory fallback without one.
#include "KeychainCredentialStore.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Drives the credential store through its asynchronous callbacks, in two kinds of session that
// exclude each other: the environment variable LUMRIK_TEST_KEYRING decides which slot runs, and
// the other skips. With a keyring, what the store wrote is checked from outside by the secret-tool
// command and by a second store object; without one, the same object has to serve the token
// itself. Callbacks only set locals, and the QTRY macros run the event loop until they have.
class TestAppCredentials : public QObject
{
    Q_OBJECT
private slots:
    void keyringRoundTrip();
    void withoutSecretServiceKeepsTokenInMemory();

private:
    static QString lookup(const QString &key);
};

static const QString kService = QStringLiteral("LumrikTest");

QString TestAppCredentials::lookup(const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"),
                                               kService, QStringLiteral("user"), key});
    // A hung or missing tool gives a text that equals no expected value. Returning an empty string
    // here would pass for "no token stored".
    if (!tool.waitForFinished(10000))
        return QStringLiteral("<secret-tool did not finish>");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void TestAppCredentials::keyringRoundTrip()
{
    if (qEnvironmentVariableIsEmpty("LUMRIK_TEST_KEYRING"))
        QSKIP("needs a keyring (run through with-keyring.sh)");
    const QString key = QStringLiteral("access_token /tmp/profile/lumrik.ini");
    KeychainCredentialStore store(kService, key);
    QSignalSpy unavailable(&store, &CredentialStore::persistenceUnavailable);

    // Starts as "unset" so that the comparison with an empty string can pass only once the
    // callback has run.
    QString read = QStringLiteral("unset");
    store.readToken([&read](const QString &t) { read = t; });
    QTRY_COMPARE(read, QString()); // nothing stored yet

    // The optional keeps "no answer yet" apart from an answer of false.
    std::optional<bool> persisted;
    store.writeToken(QStringLiteral("o.KeyringToken42"), [&](bool p) { persisted = p; });
    QTRY_VERIFY(persisted.has_value());
    QVERIFY(*persisted);
    QCOMPARE(lookup(key), QStringLiteral("o.KeyringToken42"));

    // Another instance (the next launch) reads it back.
    KeychainCredentialStore next(kService, key);
    read = QStringLiteral("unset");
    next.readToken([&read](const QString &t) { read = t; });
    QTRY_COMPARE(read, QStringLiteral("o.KeyringToken42"));

    bool deleted = false;
    next.deleteToken([&deleted] { deleted = true; });
    QTRY_VERIFY(deleted);
    QCOMPARE(lookup(key), QString());
    QCOMPARE(unavailable.size(), 0);
}

void TestAppCredentials::withoutSecretServiceKeepsTokenInMemory()
{
    if (!qEnvironmentVariableIsEmpty("LUMRIK_TEST_KEYRING"))
        QSKIP("needs a session without a secret service");
    KeychainCredentialStore store(kService, QStringLiteral("k"));
    store.setRetryDelay(50);
    QSignalSpy unavailable(&store, &CredentialStore::persistenceUnavailable);

    std::optional<bool> persisted;
    store.writeToken(QStringLiteral("o.MemoryOnly"), [&](bool p) { persisted = p; });
    QTRY_VERIFY_WITH_TIMEOUT(persisted.has_value(), 30000);
    QVERIFY(!*persisted);
    QVERIFY(store.inMemoryOnly());
    QCOMPARE(unavailable.size(), 1);

    QString read;
    store.readToken([&read](const QString &t) { read = t; });
    QTRY_COMPARE(read, QStringLiteral("o.MemoryOnly"));

    // Without the reset, the answer to the first write would end the next wait at once.
    persisted.reset();
    store.writeToken(QStringLiteral("o.Second"), [&](bool p) { persisted = p; });
    QTRY_VERIFY(persisted.has_value());
    QCOMPARE(unavailable.size(), 1); // the user is told once

    bool deleted = false;
    store.deleteToken([&deleted] { deleted = true; });
    QTRY_VERIFY(deleted);
    // The variable still holds "o.MemoryOnly" from the earlier read, so it gets a value that
    // neither outcome can produce.
    read = QStringLiteral("unset");
    store.readToken([&read](const QString &t) { read = t; });
    QTRY_COMPARE(read, QString());
}

QTEST_GUILESS_MAIN(TestAppCredentials)
#include "tst_app_credentials.moc"
