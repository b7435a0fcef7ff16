// The sign-in callback's token leaves the process's argument memory: a child copy of this test
// scrubs its own arguments and reports what /proc/self/cmdline shows afterwards.
#include "ScrubbedArguments.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace {

// Has to be the first argument, because main() looks for it only in argv[1].
const char *const kChild = "--scrub-child";

// In the child: scrub, then print the cmdline and the restored arguments, NUL-separated.
int runChild(int argc, char **argv)
{
    // Scrubbing comes before the read, since /proc/self/cmdline shows the argument memory as it is
    // at that moment.
    const ScrubbedArguments scrubbed = ScrubbedArguments::scrub(argc, argv);
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    // A distinct exit code, so the parent fails on it instead of searching empty output.
    if (!cmdline.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray shown = cmdline.readAll();
    // Drops the program name and joins with NUL, which keeps empty arguments visible as two
    // separators or a trailing one.
    const QByteArray restored = scrubbed.restore(argc, argv).mid(1).join(QChar(0)).toUtf8();
    // Written by length, because the NULs would end a string function early.
    std::fwrite(shown.constData(), 1, shown.size(), stdout);
    std::fputs("\n--restored--\n", stdout);
    std::fwrite(restored.constData(), 1, restored.size(), stdout);
    return 0;
}

} // namespace

class TestAppArguments : public QObject
{
    Q_OBJECT
private slots:
    void cmdlineHoldsNoCallback_data();
    void cmdlineHoldsNoCallback();
};

void TestAppArguments::cmdlineHoldsNoCallback_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("secrets");
    QTest::newRow("callback") << QStringList{"lumrik://oauth#access_token=o.s3cr3tT0ken"}
                              << QStringList{"o.s3cr3tT0ken"};
    // Covers the scheme's letter case and an empty last argument, which must survive the restore.
    QTest::newRow("upper-case scheme, among options")
        << QStringList{"--api-url", "http://127.0.0.1:1/v2", "LUMRIK://oauth#access_token=o.Up", ""}
        << QStringList{"o.Up"};
    QTest::newRow("two callbacks")
        << QStringList{"lumrik:x#access_token=o.one", "send", "lumrik://oauth#access_token=o.two"}
        << QStringList{"o.one", "o.two"};
    QTest::newRow("nothing to scrub") << QStringList{"send", "notes.txt"} << QStringList{};
}

void TestAppArguments::cmdlineHoldsNoCallback()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, secrets);
    QProcess child;
    // Runs this same executable, with the marker in front so that main() takes the child's path.
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(kChild)} + arguments);
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    const QByteArray out = child.readAllStandardOutput();
    const int split = out.indexOf("\n--restored--\n");
    QVERIFY(split > 0);
    const QByteArray shown = out.left(split);
    // 14 is the length of the separator: twelve characters and the two line breaks around them.
    const QByteArray restored = out.mid(split + 14);

    for (const QString &secret : secrets)
        QVERIFY2(!shown.contains(secret.toUtf8()), shown.constData());
    // The whole callback has to be gone, not just its token.
    QVERIFY(!shown.toLower().contains("lumrik:"));
    // Everything else is still there, and the parser gets every argument back.
    for (const QString &arg : arguments) {
        if (!arg.startsWith(QLatin1String("lumrik:"), Qt::CaseInsensitive))
            QVERIFY(shown.contains(arg.toUtf8()));
    }
    // Compares order and count too, and is the only check that notices a lost empty argument,
    // since every text contains the empty string.
    QCOMPARE(QString::fromUtf8(restored),
             (QStringList{QString::fromLatin1(kChild)} + arguments).join(QChar(0)));
}

int main(int argc, char **argv)
{
    // Decided before a QCoreApplication exists, so the child scrubs the arguments as the system
    // handed them over.
    if (argc > 1 && std::strcmp(argv[1], kChild) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestAppArguments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_arguments.moc"
