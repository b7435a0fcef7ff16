#include "ContactsListModel.h"
#include "ContactsView.h"
#include "DetailsPane.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "MainWindow.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "PanelFixture.h"
#include "Preferences.h"
#include "PushesListModel.h"
#include "PushesView.h"
#include "QuickSendForm.h"
#include "RecordingAlertPresenter.h"
#include "RecordsListView.h"
#include "RefreshChain.h"
#include "StoreListingSink.h"
#include "TabBarView.h"
#include "UploadWindows.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// The main window over a real store, signed in to the local service.
struct WindowFixture {
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("lumrik.ini"))};
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    OrvendelSim sim;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> api;
    RecordingAlertPresenter alerts;
    std::unique_ptr<MainWindow> window;

    WindowFixture()
    {
        Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
        store = std::make_unique<LocalStore>(dir.filePath(QStringLiteral("data")), &hub);
        if (sim.start()) {
            api = std::make_unique<OrvendelAPI>(&network, sim.accessToken(), sim.apiUrl());
            api->setListingSink(std::make_shared<StoreListingSink>(*store));
        }
        window = std::make_unique<MainWindow>(*store, prefs, &hub, &alerts,
                                              [this] { return api.get(); });
        window->detailsPane()->setNetworkAccess(&network);
    }
    ~WindowFixture()
    {
        window.reset();
        api.reset();
        store.reset();
        Preferences::setDefaultFilePath(QString());
    }

    QString refreshIcon() const { return window->refreshButton()->property("iconName").toString(); }
    // The collections listed, in the order their first page was asked for.
    QStringList listings() const
    {
        QStringList order;
        for (const SimHttpRequest &r : sim.requests()) {
            const QStringList segments = r.segments();
            if (r.method != "GET" || segments.size() != 2)
                continue;
            if (!order.contains(segments.at(1)))
                order.append(segments.at(1));
        }
        return order;
    }
    // Waits for a request sent now to be answered; `slowMs` delays its answer, so that
    // anything the window would have sent meanwhile has reached the service.
    bool fence(int slowMs = 0)
    {
        if (slowMs)
            sim.injectFault(SimFault::delay("GET", QStringLiteral("/users/me"), slowMs));
        bool done = false;
        api->getUserInfo(ResultCallback(window.get(), [&](const QJsonValue &) { done = true; }));
        return QTest::qWaitFor([&] { return done; });
    }
    void refreshAndWait()
    {
        window->refreshButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->refreshChain()->isRunning(), 20000);
    }
};

} // namespace

// The main window: the refresh chain against the local service and the selection flow.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void layoutAndDisabledWindows();
    void refreshListsFiveCollectionsInOrder();
    void secondPressCancels();
    void envelopeInDevicesStepStopsWithOneAlert();
    void transportFailureStopsWithItsAlert();
    void checkForErrorAndWarn_data();
    void checkForErrorAndWarn();
    void selectionFlowsBetweenPanes();
    void viewPushLoadsThePictureOnce();
    void openersOpenTheirWindows();
    void quitFromTheMenuAndCtrlQ();
    void dropsGoToThePanel_data();
    void dropsGoToThePanel();
};

void TestMainWindow::layoutAndDisabledWindows()
{
    WindowFixture f;
    QCOMPARE(f.window->splitView()->count(), 3);
    QCOMPARE(f.refreshIcon(), QStringLiteral("view-refresh"));
    QCOMPARE(f.window->refreshButton()->accessibleName(), QStringLiteral("Refresh"));
    // Windows that are not built are offered disabled; calling them does nothing.
    QVERIFY(!f.window->sendPushAction()->isEnabled());
    QVERIFY(!f.window->sendSmsAction()->isEnabled());
    QVERIFY(!f.window->settingsAction()->isEnabled());
    f.window->sendPush();
    f.window->sendSms();
    f.window->showPreferencesWindow();
    f.window->shareText(QStringLiteral("x"));
    QVERIFY(!f.window->shownPush());
    f.window->show();
    QVERIFY(!f.window->grab().isNull());
}

void TestMainWindow::refreshListsFiveCollectionsInOrder()
{
    WindowFixture f;
    QVERIFY(f.api);
    QSignalSpy states(f.window->refreshChain(), &RefreshChain::runningChanged);
    f.window->refreshButton()->click();
    QCOMPARE(f.refreshIcon(), QStringLiteral("process-stop"));
    QCOMPARE(f.window->refreshButton()->accessibleName(), QStringLiteral("Stop refreshing"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->refreshChain()->isRunning(), 20000);
    QCOMPARE(f.refreshIcon(), QStringLiteral("view-refresh"));
    QCOMPARE(f.listings(), (QStringList{QStringLiteral("devices"), QStringLiteral("contacts"),
                                        QStringLiteral("grants"), QStringLiteral("subscriptions"),
                                        QStringLiteral("pushes")}));
    QVERIFY(f.alerts.alerts.isEmpty());
    // The lists follow the store.
    QVERIFY(f.window->pushesView()->getNumberOfItems() > 0);
    QVERIFY(f.window->contactsView()->getNumberOfItems() > 1);
    QCOMPARE(states.constLast().constFirst().toBool(), false);
}

void TestMainWindow::secondPressCancels()
{
    WindowFixture f;
    QVERIFY(f.api);
    f.sim.injectFault(SimFault::delay("GET", QStringLiteral("/devices"), 300));
    f.window->refreshButton()->click();
    QVERIFY(f.window->refreshChain()->isRunning());
    f.window->refreshButton()->click();
    QVERIFY(!f.window->refreshChain()->isRunning());
    QCOMPARE(f.refreshIcon(), QStringLiteral("view-refresh"));
    // A request answered after the cancelled one: nothing more was listed, nothing shown.
    QVERIFY(f.fence(600));
    QVERIFY(f.listings().size() <= 1);
    QVERIFY(!f.listings().contains(QStringLiteral("contacts")));
    QVERIFY(f.alerts.alerts.isEmpty());
    QCOMPARE(f.refreshIcon(), QStringLiteral("view-refresh"));
}

void TestMainWindow::envelopeInDevicesStepStopsWithOneAlert()
{
    WindowFixture f;
    QVERIFY(f.api);
    f.sim.injectFault(
        SimFault::error("GET", QStringLiteral("/devices"), 400, QStringLiteral("quota exceeded")));
    f.refreshAndWait();
    QCOMPARE(f.refreshIcon(), QStringLiteral("view-refresh"));
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.constFirst().messageText, QStringLiteral("Communication failure"));
    QCOMPARE(f.alerts.alerts.constFirst().informativeText, QStringLiteral("Quota exceeded"));
    QVERIFY(f.fence());
    QCOMPARE(f.listings(), QStringList{QStringLiteral("devices")});
    QCOMPARE(f.alerts.alerts.size(), 1);
}

void TestMainWindow::transportFailureStopsWithItsAlert()
{
    WindowFixture f;
    QVERIFY(f.api);
    SimFault drop = SimFault::make(SimFault::Kind::Drop, "GET", QStringLiteral("/grants"));
    drop.count = -1; // the network layer tries once more when the connection closes
    f.sim.injectFault(drop);
    f.refreshAndWait();
    QCOMPARE(f.alerts.alerts.size(), 1);
    QVERIFY(f.alerts.alerts.constFirst().messageText != QStringLiteral("Communication failure"));
    QVERIFY(f.fence());
    QCOMPARE(f.listings(), (QStringList{QStringLiteral("devices"), QStringLiteral("contacts"),
                                        QStringLiteral("grants")}));
    QCOMPARE(f.refreshIcon(), QStringLiteral("view-refresh"));
}

void TestMainWindow::checkForErrorAndWarn_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<bool>("hasInformative");
    QTest::addColumn<QString>("informative");
    QTest::newRow("no error") << QByteArray(R"({"devices": []})") << true << false << QString();
    QTest::newRow("lower-case message") << QByteArray(R"({"error": {"message": "bad thing Here"}})")
                                        << false << true << QStringLiteral("Bad thing Here");
    QTest::newRow("no message") << QByteArray(R"({"error": {"title": "t"}})") << false << false
                                << QString();
    QTest::newRow("empty message")
        << QByteArray(R"({"error": {"message": ""}})") << false << true << QString();
}

void TestMainWindow::checkForErrorAndWarn()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, clean);
    WindowFixture f;
    QCOMPARE(
        f.window->refreshChain()->checkForErrorAndWarn(QJsonDocument::fromJson(reply).object()),
        clean);
    QCOMPARE(f.alerts.alerts.size(), clean ? 0 : 1);
    if (clean)
        return;
    const Alert &alert = f.alerts.alerts.constFirst();
    QCOMPARE(alert.messageText, QStringLiteral("Communication failure"));
    QCOMPARE(alert.style, Alert::Style::Critical);
    QTEST(alert.hasInformativeText, "hasInformative");
    QTEST(alert.informativeText, "informative");
}

void TestMainWindow::selectionFlowsBetweenPanes()
{
    WindowFixture f;
    QVERIFY(f.api);
    f.refreshAndWait();
    PushesView *pushes = f.window->pushesView();
    const int all = pushes->getNumberOfItems();
    QVERIFY(all >= 2);

    // One push shows it; two show none.
    auto *selection = pushes->tableView()->selectionModel();
    selection->select(pushes->model()->index(1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(f.window->shownPush()->iden, pushes->model()->pushAt(1).iden);
    selection->select(pushes->model()->index(0), QItemSelectionModel::Select);
    QVERIFY(!f.window->shownPush());

    // A record narrows the list; "Everything" lifts the filter.
    ContactsView *records = f.window->contactsView();
    auto *recordSelection = records->tableView()->selectionModel();
    const int device = 1;
    recordSelection->setCurrentIndex(records->model()->index(device),
                                     QItemSelectionModel::ClearAndSelect);
    QVERIFY(pushes->model()->deviceFilter().has_value());
    QVERIFY(pushes->getNumberOfItems() < all);
    recordSelection->setCurrentIndex(records->model()->index(0),
                                     QItemSelectionModel::ClearAndSelect);
    QVERIFY(!pushes->model()->deviceFilter().has_value());
    QCOMPARE(pushes->getNumberOfItems(), all);

    // Typing searches; clearing the field lists everything again.
    f.window->searchField()->setText(QStringLiteral("no push says this"));
    QCOMPARE(pushes->getNumberOfItems(), 0);
    f.window->searchField()->clear();
    QCOMPARE(pushes->model()->filter(), QString());
    QCOMPARE(pushes->getNumberOfItems(), all);

    // viewPush selects and shows the push.
    const PushModel third = pushes->model()->pushAt(2);
    f.window->viewPush(third);
    QCOMPARE(f.window->shownPush()->iden, third.iden);
    QCOMPARE(pushes->selectedIdens(), QStringList{third.iden});
    f.window->userSelectedPush(std::nullopt);
    QVERIFY(!f.window->shownPush());
}

// A push shown from a notification: the row is selected once, its map asked for once.
void TestMainWindow::viewPushLoadsThePictureOnce()
{
    WindowFixture f;
    QVERIFY(f.api);
    ServiceConfig config = ServiceConfig::defaults();
    config.staticMapUrl = f.sim.staticMapUrl();
    f.window->detailsPane()->setServiceConfig(config);
    f.store->updateInsertOrDeletePush(
        QJsonObject{{QStringLiteral("iden"), QStringLiteral("addr")},
                    {QStringLiteral("active"), true},
                    {QStringLiteral("type"), QStringLiteral("address")},
                    {QStringLiteral("address"), QStringLiteral("1 Main St")},
                    {QStringLiteral("created"), 100.0}});
    f.store->savePushes();
    const std::optional<PushModel> push = f.store->pushWithIden(QStringLiteral("addr"));
    QVERIFY(push);
    // The list as the window shows it, its newest push announced already.
    f.window->pushesView()->start();
    QVERIFY(f.fence(300));

    f.sim.clearRequests();
    f.window->viewPush(*push);
    QCOMPARE(f.window->pushesView()->selectedIdens(), QStringList{push->iden});
    QCOMPARE(f.window->shownPush()->iden, push->iden);
    QVERIFY(f.fence(300));
    int maps = 0;
    for (const SimHttpRequest &r : f.sim.requests())
        maps += r.path().contains(QLatin1String("staticmap")) ? 1 : 0;
    QCOMPARE(maps, 1);
}

void TestMainWindow::quitFromTheMenuAndCtrlQ()
{
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QSignalSpy quit(f.window.get(), &MainWindow::quitRequested);
    auto *menu = f.window->findChild<QToolButton *>(QStringLiteral("mainMenuButton"));
    QVERIFY(menu && menu->menu());
    QCOMPARE(menu->accessibleName(), QStringLiteral("Menu"));
    QVERIFY(menu->menu()->actions().contains(f.window->quitAction()));
    QCOMPARE(f.window->quitAction()->text(), QStringLiteral("Quit Lumrik"));
    QTest::keyClick(f.window.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(quit.count(), 1);
    f.window->quitAction()->trigger();
    QCOMPARE(quit.count(), 2);
}

void TestMainWindow::openersOpenTheirWindows()
{
    WindowFixture f;
    int sends = 0;
    QList<ShareRequest> shares;
    f.window->setSendPushOpener([&](QWidget *on) {
        QCOMPARE(on, f.window.get());
        ++sends;
    });
    f.window->setShareOpener([&](QWidget *, const ShareRequest &r) { shares.append(r); });
    QVERIFY(f.window->sendPushAction()->isEnabled());
    f.window->sendPushAction()->trigger();
    f.window->sendPushAction()->trigger();
    QCOMPARE(sends, 2);
    f.window->shareLink(QStringLiteral("https://example.com"), QStringLiteral("Example"));
    f.window->shareText(QStringLiteral("hello"));
    f.window->shareFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")));
    QCOMPARE(shares.size(), 3);
    QCOMPARE(shares.at(0).page, ShareRequest::Page::Link);
    QCOMPARE(shares.at(0).title, QStringLiteral("Example"));
    QCOMPARE(shares.at(1).page, ShareRequest::Page::Note);
    QCOMPARE(shares.at(1).text, QStringLiteral("hello"));
    QCOMPARE(shares.at(2).page, ShareRequest::Page::File);
}

void TestMainWindow::dropsGoToThePanel_data()
{
    QTest::addColumn<Drop>("drop");
    QTest::addColumn<bool>("onToolbar");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::newRow("file") << Drop(Drops::file) << false << 3 << QStringLiteral("photo notes.txt");
    QTest::newRow("link") << Drop(Drops::link) << false << 1
                          << QStringLiteral("https://example.org/page");
    QTest::newRow("text") << Drop(Drops::text) << false << 0 << QStringLiteral("shopping list");
    QTest::newRow("image") << Drop(Drops::image) << false << 3 << QStringLiteral("Lumrik-");
    QTest::newRow("text on the toolbar")
        << Drop(Drops::text) << true << 0 << QStringLiteral("shopping list");
}

// A drag over the pushes list (or the toolbar) of the shown window, delivered as the window
// system would: the panel opens on the dropped kind's tab with the content filled in.
void TestMainWindow::dropsGoToThePanel()
{
    QFETCH(Drop, drop);
    QFETCH(bool, onToolbar);
    QFETCH(int, tab);
    QFETCH(QString, field);
    WindowFixture f;
    UploadWindows uploads;
    PushComposer::Services services;
    services.store = f.store.get();
    services.hub = &f.hub;
    services.alerts = &f.alerts;
    services.uploads = &uploads;
    FakeApp app(services);
    f.window->setDropHandlers(app.router.get(), app.router->dropHandlers());
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));

    QWidget *over = onToolbar ? static_cast<QWidget *>(f.window->findChild<QToolBar *>())
                              : f.window->pushesView();
    QVERIFY(over);
    const QPoint at = over->mapTo(f.window.get(), over->rect().center());
    std::unique_ptr<QMimeData> data(drop(f.dir.path()));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(f.window->windowHandle(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^routed .* tab$")));
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(f.window->windowHandle(), &dropped);
    QVERIFY(dropped.isAccepted());

    QVERIFY(app.panel->hasActivePanel());
    QVERIFY(app.icon.isHighlighted());
    QuickSendForm *form = app.panel->form();
    QCOMPARE(form->composer()->selectedTab(), tab);
    QCOMPARE(form->tabBar()->selectedIndex(), tab);
    const ComposerFields fields = form->fields();
    const QString shown = tab == 0 ? fields.noteBody : tab == 1 ? fields.linkUrl : fields.fileName;
    QVERIFY2(shown.startsWith(field), qPrintable(shown));
    if (tab == 3)
        QVERIFY(form->composer()->file().hasContent());
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
