#include "CaptureCommand.h"
#include "CapturePreviewWindow.h"
#include "ComposerPages.h"
#include "FakePanel.h"
#include "PrivateFolder.h"
#include "QuickSendForm.h"
#include "ScreenCapture.h"
#include "TestScreenshotPortal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps how the captures of the objects it follows ended.
class CaptureReports : public QObject
{
public:
    void follow(ScreenCapture &capture)
    {
        connect(&capture, &ScreenCapture::captureEnded, this,
                [this](int status) { ends << status; });
        connect(&capture, &ScreenCapture::captureFailed, this,
                [this](const QString &reason) { reasons << reason; });
    }
    QList<int> ends;
    QStringList reasons;
    int total() const { return int(ends.size() + reasons.size()); }
};

} // namespace

// Screen captures through a test portal on a private session bus and through a small fake
// capture command.
class CaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void portal_data();
    void portal();
    void command_data();
    void command();
    void toolThatCannotStart_data();
    void toolThatCannotStart();
    void hangingToolDoesNotBlock();
    void deleteOutputKeepsName();
    void leftoversRemovedAtLaunch();
    void commonTools_data();
    void commonTools();
    void settingCommandIsNotAShell();
    void formHidesWhileCapturing();
    void formThatStartedLastHearsTheEnd();

private:
    ScreenGrab::Options commandOptions(const QString &source, int exitCode) const;

    QTemporaryDir dir;
    QString fakeTool;
    QString picture;
    QString garbage;
    TestScreenshotPortal portalObject;
    std::shared_ptr<ScreenCaptureState> state;
    CaptureReports reports;
};

void CaptureTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside dbus-run-session");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(u"cache"_s)));
    picture = dir.filePath(u"picture.png"_s);
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QVERIFY(image.save(picture, "PNG"));
    garbage = dir.filePath(u"garbage.png"_s);
    QFile bad(garbage);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // fake-capture OUTPUT SOURCE|none EXIT
    fakeTool = dir.filePath(u"fake-capture"_s);
    QFile tool(fakeTool);
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n[ \"$2\" != none ] && cp \"$2\" \"$1\"\nexit \"$3\"\n");
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void CaptureTest::init()
{
    portalObject.unregister();
    portalObject.requests.clear();
    state = std::make_shared<ScreenCaptureState>();
    reports.ends.clear();
    reports.reasons.clear();
}

ScreenGrab::Options CaptureTest::commandOptions(const QString &source, int exitCode) const
{
    ScreenGrab::Options options;
    options.captureCommand =
        QStringLiteral("\"%1\" %f \"%2\" %3").arg(fakeTool, source).arg(exitCode);
    options.findExecutable = [](const QString &) {
        return QString();
    };
    return options;
}

void CaptureTest::portal_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("response");
    QTest::addColumn<int>("status");
    QTest::newRow("screen captured") << int(CaptureMode::Screen) << 0u << 0;
    QTest::newRow("window captured") << int(CaptureMode::Window) << 0u << 0;
    QTest::newRow("area cancelled") << int(CaptureMode::Area) << 1u << 1;
    QTest::newRow("screen failed") << int(CaptureMode::Screen) << 2u << 1;
}

void CaptureTest::portal()
{
    QFETCH(int, mode);
    QFETCH(uint, response);
    QFETCH(int, status);
    QVERIFY(portalObject.registerOnBus());
    portalObject.response = response;
    portalObject.uri = QUrl::fromLocalFile(picture).toString();

    ScreenCapture capture(state);
    reports.follow(capture);
    QCOMPARE(capture.terminationStatus(), -1);
    const QUrl earlier = QUrl::fromLocalFile(dir.filePath(u"earlier.png"_s));
    state->output = earlier;
    capture.captureWithArgs(CaptureMode(mode));
    QTRY_COMPARE(reports.total(), 1);
    QCOMPARE(reports.ends, QList<int>{status});
    QCOMPARE(portalObject.requests.size(), 1);
    QCOMPARE(portalObject.requests.first().value(u"interactive"_s).toBool(),
             CaptureMode(mode) != CaptureMode::Screen);
    QCOMPARE(portalObject.senders.first(), QDBusConnection::sessionBus().baseService());
    QCOMPARE(capture.terminationStatus(), int(response == 0 ? 0 : 1));
    if (status == 0) {
        const QString output = capture.output().toLocalFile();
        // Ours alone: a 0600 file in a 0700 folder of our own, never the shared temporary folder.
        QCOMPARE(QFileInfo(output).absolutePath(), dir.filePath(u"cache/lumrik/captures"_s));
        QVERIFY(PrivateFolder::isPrivate(QFileInfo(output).absolutePath()));
        QCOMPARE(QFileInfo(output).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QRegularExpression(u"^[0-9a-f-]{36}\\.png$"_s)
                    .match(QFileInfo(output).fileName())
                    .hasMatch());
        QCOMPARE(QImage(output, "PNG").size(), QSize(12, 7));
        QCOMPARE(capture.image().size(), QSize(12, 7));
        QVERIFY(QFile::exists(picture)); // the portal's file is the user's
        QFile::remove(output);
    } else {
        QCOMPARE(capture.output(), earlier);
    }
}

void CaptureTest::command_data()
{
    QTest::addColumn<QString>("source"); // what the tool writes: a picture, garbage or nothing
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("status");
    QTest::newRow("exit 0 with a picture") << u"picture"_s << 0 << 0;
    QTest::newRow("exit 0 without a file") << u"none"_s << 0 << 1;
    QTest::newRow("exit 0 with a broken file") << u"garbage"_s << 0 << 1;
    QTest::newRow("exit 1 with a picture") << u"picture"_s << 1 << 1;
    QTest::newRow("exit 3") << u"none"_s << 3 << 1;
}

void CaptureTest::command()
{
    QFETCH(QString, source);
    QFETCH(int, exitCode);
    QFETCH(int, status);
    const QString from = source == u"picture"_s   ? picture
                         : source == u"garbage"_s ? garbage
                                                  : source;

    // A command from the settings runs instead of the portal.
    QVERIFY(portalObject.registerOnBus());
    ScreenCapture capture(state);
    reports.follow(capture);
    capture.setOptions(commandOptions(from, exitCode));
    const QUrl earlier = QUrl::fromLocalFile(dir.filePath(u"earlier.png"_s));
    state->output = earlier;
    const QStringList tempBefore = QDir::temp().entryList({u"*.png"_s}, QDir::Files);
    capture.captureScreen();
    QTRY_COMPARE(reports.total(), 1);
    QVERIFY2(reports.reasons.isEmpty(), qPrintable(reports.reasons.join(u", "_s)));
    QCOMPARE(reports.ends, QList<int>{status});
    QVERIFY(portalObject.requests.isEmpty());
    QCOMPARE(capture.terminationStatus(), exitCode);
    if (status == 0) {
        QVERIFY(capture.output() != earlier);
        QCOMPARE(QImage(capture.output().toLocalFile(), "PNG").size(), QSize(12, 7));
        QFile::remove(capture.output().toLocalFile());
    } else {
        QCOMPARE(capture.output(), earlier);
    }
    // The tool's own file never stays behind.
    QCOMPARE(QDir::temp().entryList({u"*.png"_s}, QDir::Files), tempBefore);
}

void CaptureTest::toolThatCannotStart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("missing program") << u"/nonexistent/capture-tool %f"_s << u""_s;
    QTest::newRow("no tool at all") << QString() << u"No screen capture tool"_s;
}

void CaptureTest::toolThatCannotStart()
{
    QFETCH(QString, command);
    QFETCH(QString, reasonPart);
    ScreenCapture capture(state);
    reports.follow(capture);
    ScreenGrab::Options options;
    options.captureCommand = command;
    options.findExecutable = [](const QString &) {
        return QString();
    };
    capture.setOptions(options);
    capture.captureWindow();
    QTRY_COMPARE(reports.total(), 1);
    QCOMPARE(reports.reasons.size(), 1);
    QVERIFY(!reports.reasons.first().isEmpty());
    QVERIFY(reports.reasons.first().contains(reasonPart));
    QCOMPARE(capture.terminationStatus(), -1);
    QVERIFY(capture.output().isEmpty());
}

void CaptureTest::hangingToolDoesNotBlock()
{
    ScreenCapture capture(state);
    reports.follow(capture);
    ScreenGrab::Options options;
    options.usePortal = false;
    options.captureCommand = u"sleep 300"_s;
    capture.setOptions(options);
    capture.captureScreen(); // returns at once
    QVERIFY(capture.task()->isRunning());
    QCOMPARE(capture.terminationStatus(), -1);

    // A second capture replaces the task; its end is reported while the first still hangs.
    capture.setOptions(commandOptions(picture, 0));
    capture.captureScreen();
    QTRY_COMPARE(reports.total(), 1);
    QCOMPARE(reports.ends, QList<int>{0});
    QCOMPARE(capture.terminationStatus(), 0);
    QFile::remove(capture.output().toLocalFile());
}

void CaptureTest::deleteOutputKeepsName()
{
    ScreenCapture capture(state);
    reports.follow(capture);
    capture.setOptions(commandOptions(picture, 0));
    capture.captureSelection();
    QTRY_COMPARE(reports.total(), 1);
    const QUrl output = capture.output();
    QVERIFY(QFile::exists(output.toLocalFile()));
    capture.deleteOutput();
    QVERIFY(!QFile::exists(output.toLocalFile()));
    QCOMPARE(capture.output(), output);
    capture.deleteOutput(); // already gone: nothing happens

    // Another capture object of the same state sees the same output; the captures report
    // through the object that started the latest one.
    ScreenCapture other(state);
    QCOMPARE(other.output(), output);
    QCOMPARE(other.reporter(), &capture);
    reports.follow(other);
    other.captureSelection();
    QCOMPARE(other.reporter(), &other);
    QTRY_COMPARE(reports.total(), 2);
    capture.deleteOutput();
}

void CaptureTest::leftoversRemovedAtLaunch()
{
    ScreenCapture capture(state);
    reports.follow(capture);
    capture.setOptions(commandOptions(picture, 0));
    capture.captureScreen();
    QTRY_COMPARE(reports.total(), 1);
    const QString output = capture.output().toLocalFile();
    QVERIFY(QFile::exists(output));
    // Neither sent nor discarded before the quit: the next launch clears it.
    ScreenCapture::removeLeftovers();
    QVERIFY(!QFile::exists(output));
    QVERIFY(QDir(ScreenCapture::captureFolder()).isEmpty());
}

void CaptureTest::commonTools_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("region");
    const QString out = u"/tmp/o.png"_s;
    const QStringList all{u"gnome-screenshot"_s, u"spectacle"_s, u"grim"_s, u"slurp"_s, u"scrot"_s};
    QTest::newRow("gnome screen") << all << int(CaptureMode::Screen) << u"/bin/gnome-screenshot"_s
                                  << QStringList{u"-f"_s, out} << QString();
    QTest::newRow("gnome window") << all << int(CaptureMode::Window) << u"/bin/gnome-screenshot"_s
                                  << QStringList{u"-w"_s, u"-f"_s, out} << QString();
    QTest::newRow("gnome area") << all << int(CaptureMode::Area) << u"/bin/gnome-screenshot"_s
                                << QStringList{u"-a"_s, u"-f"_s, out} << QString();
    const QStringList noGnome = all.mid(1);
    QTest::newRow("spectacle area")
        << noGnome << int(CaptureMode::Area) << u"/bin/spectacle"_s
        << QStringList{u"-b"_s, u"-n"_s, u"-r"_s, u"-o"_s, out} << QString();
    const QStringList grim{u"grim"_s, u"slurp"_s, u"scrot"_s};
    QTest::newRow("grim screen") << grim << int(CaptureMode::Screen) << u"/bin/grim"_s
                                 << QStringList{out} << QString();
    QTest::newRow("grim area with slurp") << grim << int(CaptureMode::Area) << u"/bin/grim"_s
                                          << QStringList{u"-g"_s, u"%g"_s, out} << u"/bin/slurp"_s;
    QTest::newRow("scrot window") << QStringList{u"scrot"_s} << int(CaptureMode::Window)
                                  << u"/bin/scrot"_s << QStringList{u"-s"_s, u"-o"_s, out}
                                  << QString();
    QTest::newRow("none") << QStringList() << int(CaptureMode::Screen) << QString() << QStringList()
                          << QString();
}

void CaptureTest::commonTools()
{
    QFETCH(QStringList, installed);
    QFETCH(int, mode);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, region);
    const CaptureCommand command = CaptureCommand::commonTool(
        CaptureMode(mode), u"/tmp/o.png"_s, [installed](const QString &name) {
            return installed.contains(name) ? u"/bin/"_s + name : QString();
        });
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.regionProgram, region);
}

void CaptureTest::settingCommandIsNotAShell()
{
    const CaptureCommand command = CaptureCommand::fromSetting(
        u"my-tool --out=%f \"two words\" $(rm -rf x); ls"_s, u"/tmp/a b.png"_s);
    QCOMPARE(command.program, u"my-tool"_s);
    QCOMPARE(command.arguments, (QStringList{u"--out=/tmp/a b.png"_s, u"two words"_s, u"$(rm"_s,
                                             u"-rf"_s, u"x);"_s, u"ls"_s}));
    QVERIFY(!CaptureCommand::fromSetting(u"  "_s, u"/tmp/x.png"_s).isValid());
}

void CaptureTest::formHidesWhileCapturing()
{
    PushComposer::Services services;
    services.captureState = state;
    state->options = commandOptions(garbage, 0);
    // The settings' command wins over what the state held.
    const QString command = commandOptions(picture, 0).captureCommand;
    services.captureCommand = [command] {
        return command;
    };
    FakePanel panel;
    QuickSendForm form(services);
    panel.follow(&form);
    form.pages()->hideWhileCapturing->setChecked(true);

    form.pages()->captureScreenButton->click();
    QCOMPARE(panel.open, false); // out of the way before the capture starts
    QVERIFY(!form.composer()->capture()->task());
    QTRY_VERIFY(form.composer()->hasCapture());
    QCOMPARE(panel.open, true);
    QVERIFY(form.pages()->noCaptureView->isHidden());
    const QString output = form.composer()->capture()->output().toLocalFile();

    form.pages()->previewButton->click();
    QVERIFY(form.composer()->previewWindow()->isVisible());
    QVERIFY(form.composer()->previewWindow()->hasImage());
    form.pages()->previewButton->click();
    QVERIFY(!form.composer()->previewWindow()->isVisible());

    form.pages()->discardButton->click();
    QVERIFY(!QFile::exists(output));
    QVERIFY(!form.composer()->hasCapture());
    QVERIFY(form.pages()->hasCaptureView->isHidden());

    // Left open, the panel still closes when the capture tool takes the focus; it comes back.
    form.pages()->hideWhileCapturing->setChecked(false);
    form.pages()->captureScreenButton->click();
    QCOMPARE(panel.open, true);
    panel.toggle();
    QTRY_VERIFY(form.composer()->hasCapture());
    QCOMPARE(panel.open, true);
}

void CaptureTest::formThatStartedLastHearsTheEnd()
{
    // The panel's form and the send window share the application's capture state.
    PushComposer::Services services;
    services.captureState = state;
    const QString command = commandOptions(picture, 0).captureCommand;
    services.captureCommand = [command] {
        return command;
    };
    QuickSendForm first(services);
    QuickSendForm second(services);
    QSignalSpy ended(first.composer()->capture(), &ScreenCapture::captureEnded);

    first.pages()->captureScreenButton->click();
    QTRY_VERIFY(first.composer()->hasCapture());
    QCOMPARE(ended.size(), 1);
    first.composer()->discardCapture();

    second.pages()->captureScreenButton->click();
    QTRY_VERIFY(second.composer()->hasCapture());
    QVERIFY(!first.composer()->hasCapture());
    QCOMPARE(ended.size(), 1);
    second.composer()->discardCapture();
}

QTEST_MAIN(CaptureTest)
#include "tst_capture.moc"
