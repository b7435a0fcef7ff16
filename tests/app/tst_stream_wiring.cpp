#include "ClipboardSync.h"
#include "EventHub.h"
#include "EventStream.h"
#include "FakeCredentialStore.h"
#include "LocalStore.h"
#include "LumrikApplication.h"
#include "NotificationDuties.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "RecordingAlertPresenter.h"
#include "RecordingUrlOpener.h"
#include "ServiceConfig.h"
#include "ShareRouter.h"
#include "SimStreamServer.h"
#include "StatusIcon.h"
#include "SyncCoordinator.h"
#include "TestSandbox.h"
#include "TrayIcon.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

// The application object with the real stream runner and event handler against the local
// service: the tray icon follows the stream, sign-out closes it, sign-in opens it again.
class TestStreamWiring : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void iconFollowsTheStreamThroughSignOutAndSignIn();
    void signedInIdleRunsNoShortTimers();

private:
    std::unique_ptr<TestSandbox> dir;
    std::unique_ptr<OrvendelSim> sim;
    std::unique_ptr<LumrikApplication> delegate;
    EventStream *events = nullptr;
    FakeCredentialStore *credentials = nullptr;
};

void TestStreamWiring::init()
{
    dir = std::make_unique<TestSandbox>(TestSandbox::NoDefaults, u"config/lumrik.ini"_s);
    QVERIFY(dir->isValid());
    sim = std::make_unique<OrvendelSim>();
    QVERIFY(sim->start());
    ServiceConfig config = ServiceConfig::defaults();
    config.apiUrl = sim->apiUrl();
    config.streamUrl = sim->streamUrl();

    LumrikApplication::Parts parts;
    auto store = std::make_unique<FakeCredentialStore>();
    credentials = store.get();
    credentials->token = sim->accessToken();
    parts.credentials = std::move(store);
    parts.alerts = std::make_unique<RecordingAlertPresenter>();
    parts.opener = std::make_unique<RecordingUrlOpener>();
    parts.runnerFactory = [this](LumrikApplication &app) {
        auto stream = std::make_unique<EventStream>(app, 500, nullptr);
        events = stream.get();
        return stream;
    };
    parts.config = config;
    parts.storeFolder = dir->storeFolder();
    delegate = std::make_unique<LumrikApplication>(std::move(parts));
    // A profile already signed in by this build.
    Preferences prefs;
    prefs.setValue(Preferences::CurrentBuild, Preferences::buildNumber());
    prefs.sync();
}

void TestStreamWiring::cleanup()
{
    if (delegate)
        delegate->localStore()->clearStores();
    delegate.reset();
    sim.reset();
    dir.reset();
}

void TestStreamWiring::iconFollowsTheStreamThroughSignOutAndSignIn()
{
    QSignalSpy launched(delegate.get(), &LumrikApplication::launchFinished);
    delegate->start();
    QTRY_COMPARE(launched.count(), 1);
    QVERIFY(events);
    QCOMPARE(delegate->statusIcon()->image(), u"mb_off"_s);

    // Launch with a stored token: the stream opens, the icon shows it, the store fills.
    QTRY_VERIFY(delegate->isConnected());
    QCOMPARE(delegate->statusIcon()->image(), u"mb_on"_s);
    QCOMPARE(delegate->statusIcon()->alternateImage(), u"mb_on_white"_s);
    QTRY_VERIFY(!delegate->localStore()->pushesModifiedAfter(0).isEmpty());
    QTRY_VERIFY(Preferences().doubleValue(Preferences::LastModifiedDevices) > 0);

    // The service drops the stream: not connected until the watchdog has reopened it.
    sim->stream()->dropAll();
    QTRY_VERIFY(!delegate->isConnected());
    QCOMPARE(delegate->statusIcon()->image(), u"mb_off"_s);
    QCOMPARE(delegate->statusIcon()->alternateImage(), u"mb_off_white"_s);
    QTRY_VERIFY(delegate->isConnected());

    // Sign-out: stream closed, watchdog stopped, cursors recomputed from the wiped store.
    emit delegate->eventHub()->NotificationUserSignout();
    QVERIFY(!delegate->isConnected());
    QCOMPARE(delegate->statusIcon()->image(), u"mb_off"_s);
    QVERIFY(!events->pushRunner()->holdsConnection());
    QVERIFY(!events->pushRunner()->isWatchdogArmed());
    QTRY_COMPARE(sim->stream()->connectionCount(), 0);
    QCOMPARE(Preferences().doubleValue(Preferences::LastModifiedDevices), 0.0);

    // Sign-in with a new token: the watchdog runs again and the stream reopens at once.
    const QString second = sim->account()->mintToken();
    delegate->setPushAPI(delegate->newPushAPI(second));
    emit delegate->eventHub()->NotificationUserSignin();
    QVERIFY(events->pushRunner()->isWatchdogArmed());
    QCOMPARE(events->pushRunner()->apiKey(), second);
    QTRY_VERIFY(delegate->isConnected());
    QCOMPARE(delegate->statusIcon()->image(), u"mb_on"_s);
    QTRY_VERIFY(!delegate->localStore()->pushesModifiedAfter(0).isEmpty());
}

// After sign-in and the first synchronisation, the only timer under 10 s is the stream's
// watchdog (short in this fixture): every object of the application's trees (the application,
// the delegate, its tray icon, menu-bar controller, share router, store, hub and windows, the
// stream runner and the event handler with its duties) is asked for the timers registered on
// it with the event dispatcher.
void TestStreamWiring::signedInIdleRunsNoShortTimers()
{
    QSignalSpy launched(delegate.get(), &LumrikApplication::launchFinished);
    delegate->start();
    QTRY_COMPARE(launched.count(), 1);
    QTRY_VERIFY(delegate->isConnected());
    QTRY_VERIFY(!delegate->localStore()->pushesModifiedAfter(0).isEmpty());
    QTRY_VERIFY(Preferences().doubleValue(Preferences::LastModified) > 0);

    auto shortTimers = [&] {
        QList<QObject *> roots{qApp,
                               delegate.get(),
                               delegate->statusIcon(),
                               delegate->trayIcon(),
                               delegate->shareRouter(),
                               delegate->localStore(),
                               delegate->eventHub(),
                               events->pushRunner(),
                               events->syncCoordinator(),
                               events->notificationDuties(),
                               events->notificationDuties()->clipboardSync()};
        for (QWidget *window : QApplication::topLevelWidgets())
            roots.append(window);
        // A view's one-off layout timer may still be pending; only timers that stay count.
        QSet<QObject *> objects;
        for (QObject *root : roots) {
            objects.insert(root);
            for (QObject *child : root->findChildren<QObject *>())
                objects.insert(child);
        }
        QStringList found;
        for (QObject *object : objects) {
            const bool watchdog =
                object->parent() == events->pushRunner() && qobject_cast<QTimer *>(object);
            for (const auto &timer :
                 QAbstractEventDispatcher::instance()->registeredTimers(object)) {
                if (!watchdog && timer.interval < 10000)
                    found.append(QString::fromLatin1(object->metaObject()->className()) +
                                 QLatin1Char(' ') + QString::number(timer.interval));
            }
        }
        return found;
    };
    QTRY_VERIFY2(shortTimers().isEmpty(), qPrintable(shortTimers().join(QLatin1String(", "))));
}

QTEST_MAIN(TestStreamWiring)
#include "tst_stream_wiring.moc"
