#include "EventStream.h"
#include "FakeCredentialStore.h"
#include "FakeXEmbedTray.h"
#include "LocalStore.h"
#include "LumrikApplication.h"
#include "MainWindow.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushesListModel.h"
#include "PushesView.h"
#include "RecordingAlertPresenter.h"
#include "RecordingUrlOpener.h"
#include "ServiceConfig.h"
#include "StatusIcon.h"
#include "TestSandbox.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The application's launch on a desktop with a tray (a real X server with an XEmbed tray), with
// the real stream runner against the local service.
class TestLaunchWithTray : public QObject
{
    Q_OBJECT

private slots:
    void launchLeavesTheStoredPushesAlone();
};

// A store full of pushes: nothing reads them, nor their search text, from the launch until the
// tray icon is shown and the stream is open (records and cursors only). The pushes list reads
// them once the main window opens, and a search then finds the right ones.
void TestLaunchWithTray::launchLeavesTheStoredPushesAlone()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    FakeXEmbedTray tray;
    QVERIFY(tray.start());
    QTRY_VERIFY(StatusIcon::isTrayAvailable());

    TestSandbox dir(TestSandbox::NoDefaults, u"config/lumrik.ini"_s);
    QVERIFY(dir.isValid());
    OrvendelSim sim;
    QVERIFY(sim.start());
    {
        Preferences prefs; // a profile already signed in by this build
        prefs.setValue(Preferences::CurrentBuild, Preferences::buildNumber());
        prefs.sync();
        LocalStore seed(dir.storeFolder(), nullptr);
        for (int i = 0; i < 40; ++i) {
            const QString body = i % 10 == 3 ? u"Ferry to Zanzibar %1"_s : u"Lunch %1"_s;
            seed.updateInsertOrDeletePush(QJsonObject{{u"iden"_s, u"seed%1"_s.arg(i)},
                                                      {u"active"_s, true},
                                                      {u"type"_s, u"note"_s},
                                                      {u"created"_s, 1000.0 + i},
                                                      {u"modified"_s, 1000.0 + i},
                                                      {u"body"_s, body.arg(i)}});
        }
        seed.savePushes();
    }
    LumrikApplication::Parts parts;
    auto credentials = std::make_unique<FakeCredentialStore>();
    credentials->token = sim.accessToken();
    parts.credentials = std::move(credentials);
    parts.alerts = std::make_unique<RecordingAlertPresenter>();
    parts.opener = std::make_unique<RecordingUrlOpener>();
    parts.runnerFactory = &EventStream::create;
    parts.config = ServiceConfig::defaults();
    parts.config.apiUrl = sim.apiUrl();
    parts.config.streamUrl = sim.streamUrl();
    parts.storeFolder = dir.storeFolder();
    LumrikApplication delegate(std::move(parts));
    LocalStore *store = delegate.localStore();
    QStringList beforeConnection;
    QStringList listed;
    const auto closeStore = qScopeGuard([store] {
        store->setStatementTrace({});
        store->clearStores();
    });

    store->setStatementTrace([&](const char *sql) {
        if (!delegate.isConnected())
            beforeConnection.append(QString::fromUtf8(sql));
    });
    delegate.start();
    QTRY_VERIFY(delegate.isConnected());
    QVERIFY(delegate.statusIcon()->isShown());
    QVERIFY(!delegate.signedWindow()->isVisible());
    const QRegularExpression pushTables(u"\\bpush(es|_search)\\b"_s);
    const QStringList touched = beforeConnection.filter(pushTables);
    QVERIFY2(touched.isEmpty(), qPrintable(touched.join(u"; "_s)));

    store->setStatementTrace([&](const char *sql) { listed.append(QString::fromUtf8(sql)); });
    delegate.openMainWindow();
    QVERIFY(!listed.filter(pushTables).isEmpty());
    MainWindow *window = delegate.mainWindow();
    window->searchField()->setText(u"zanzibar"_s);
    PushesView *pushes = window->pushesView();
    QStringList found;
    for (int row = 0; row < pushes->getNumberOfItems(); ++row)
        found.append(pushes->model()->pushAt(row).iden);
    QCOMPARE(found, (QStringList{u"seed33"_s, u"seed23"_s, u"seed13"_s, u"seed3"_s}));
}

QTEST_MAIN(TestLaunchWithTray)
#include "tst_launch_with_tray.moc"
