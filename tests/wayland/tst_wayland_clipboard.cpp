#include "DataControlClipboard.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs a wl-clipboard tool as another application would; its standard output.
QByteArray tool(const QString &program, const QStringList &arguments,
                const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

void copyElsewhere(const QString &text)
{
    tool(QStringLiteral("wl-copy"), {}, text.toUtf8());
}

} // namespace

// The data-control clipboard on a real compositor, with no window of ours at all: what other
// applications copy is seen, what we write is what they paste, and it is not seen as a copy.
class TestWaylandClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithoutCountingTheClipboardItFinds_data();
    void startsWithoutCountingTheClipboardItFinds();
    void copiesElsewhereAreCountedEachTime();
    void ownWriteIsPastedAndNotCounted();
    void ownWritesBackToBackAreNotCounted();
    void watcherIsStartedAgainAfterItDies();
};

void TestWaylandClipboard::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        QSKIP("needs a Wayland compositor (run through with-sway.sh)");
}

void TestWaylandClipboard::startsWithoutCountingTheClipboardItFinds_data()
{
    QTest::addColumn<bool>("textAtStart");
    QTest::newRow("text on the clipboard") << true;
    QTest::newRow("empty clipboard") << false;
}

void TestWaylandClipboard::startsWithoutCountingTheClipboardItFinds()
{
    QFETCH(bool, textAtStart);
    if (textAtStart)
        copyElsewhere(QStringLiteral("copied before Lumrik started"));
    else
        tool(QStringLiteral("wl-copy"), {QStringLiteral("--clear")});

    DataControlClipboard clipboard;
    QTRY_VERIFY(clipboard.isWatching());
    QCOMPARE(clipboard.changeCount(), 0);
    // The first copy after the start is a change, whatever was there before.
    copyElsewhere(QStringLiteral("first"));
    QTRY_COMPARE(clipboard.changeCount(), 1);
    QCOMPARE(clipboard.plainText(), QStringLiteral("first"));
}

void TestWaylandClipboard::copiesElsewhereAreCountedEachTime()
{
    DataControlClipboard clipboard;
    QTRY_VERIFY(clipboard.isWatching());
    QSignalSpy counted(&clipboard, &DataControlClipboard::counted);
    const QString text = QStringLiteral("two lines\nwith ümlauts and a trailing newline\n");
    copyElsewhere(text);
    QTRY_COMPARE(counted.count(), 1);
    QCOMPARE(clipboard.plainText(), text);
    copyElsewhere(text);
    QTRY_COMPARE(counted.count(), 2);
    QCOMPARE(clipboard.changeCount(), 2);
}

void TestWaylandClipboard::ownWriteIsPastedAndNotCounted()
{
    DataControlClipboard clipboard;
    QTRY_VERIFY(clipboard.isWatching());
    const QString clip = QStringLiteral("from the phone\n✓");
    const qint64 afterWrite = clipboard.writePlainText(clip);
    QCOMPARE(afterWrite, clipboard.changeCount());
    QTRY_COMPARE(QString::fromUtf8(tool(QStringLiteral("wl-paste"), {QStringLiteral("-n")})), clip);
    // The next copy elsewhere is the one change after ours: our write did not come back.
    copyElsewhere(QStringLiteral("later"));
    QTRY_COMPARE(clipboard.plainText(), QStringLiteral("later"));
    QCOMPARE(clipboard.changeCount(), afterWrite + 1);
}

void TestWaylandClipboard::ownWritesBackToBackAreNotCounted()
{
    DataControlClipboard clipboard;
    QTRY_VERIFY(clipboard.isWatching());
    // Two clips from the phone in a row: the later one ends up on the clipboard, and neither
    // comes back as a copy of the user's.
    clipboard.writePlainText(QStringLiteral("first clip"));
    const qint64 afterWrites = clipboard.writePlainText(QStringLiteral("second clip"));
    QTRY_COMPARE(QString::fromUtf8(tool(QStringLiteral("wl-paste"), {QStringLiteral("-n")})),
                 QStringLiteral("second clip"));
    QTest::qWait(1000);
    QCOMPARE(QString::fromUtf8(tool(QStringLiteral("wl-paste"), {QStringLiteral("-n")})),
             QStringLiteral("second clip"));
    QCOMPARE(clipboard.changeCount(), afterWrites);
    copyElsewhere(QStringLiteral("later"));
    QTRY_COMPARE(clipboard.plainText(), QStringLiteral("later"));
    QCOMPARE(clipboard.changeCount(), afterWrites + 1);
}

void TestWaylandClipboard::watcherIsStartedAgainAfterItDies()
{
    DataControlClipboard clipboard;
    QTRY_VERIFY(clipboard.isWatching());
    copyElsewhere(QStringLiteral("before the watcher died"));
    QTRY_COMPARE(clipboard.changeCount(), 1);
    const QByteArray watcher =
        tool(QStringLiteral("pgrep"),
             {QStringLiteral("-P"), QString::number(QCoreApplication::applicationPid()),
              QStringLiteral("-x"), QStringLiteral("wl-paste")})
            .trimmed();
    QVERIFY(!watcher.isEmpty());
    tool(QStringLiteral("kill"), {QString::fromLatin1(watcher)});
    QTRY_VERIFY(!clipboard.isWatching());
    QTRY_VERIFY_WITH_TIMEOUT(clipboard.isWatching(), 5000);
    // What the new watcher finds is no new copy; the next copy is.
    QCOMPARE(clipboard.changeCount(), 1);
    copyElsewhere(QStringLiteral("after"));
    QTRY_COMPARE(clipboard.plainText(), QStringLiteral("after"));
    QCOMPARE(clipboard.changeCount(), 2);
}

QTEST_GUILESS_MAIN(TestWaylandClipboard)
#include "tst_wayland_clipboard.moc"
