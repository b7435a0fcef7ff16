// Every window as a screen reader sees it: each control named, list rows read with their
// text, default actions that do what a click does, and busy states announced.
#include "AccessibleApp.h"
#include "AccessibleWalker.h"
#include "SimFault.h"

#include "AboutWindow.h"
#include "CapturePreviewWindow.h"
#include "ContactsListModel.h"
#include "ContactsView.h"
#include "DeleteDeviceDialog.h"
#include "DesktopNotification.h"
#include "FileTransferWindow.h"
#include "MainWindow.h"
#include "NotificationReplyDialog.h"
#include "PanelWindow.h"
#include "PreferenceCheckBox.h"
#include "Preferences.h"
#include "PushComposer.h"
#include "PushesListModel.h"
#include "PushesView.h"
#include "QuickSendForm.h"
#include "RecordKind.h"
#include "RecordsListView.h"
#include "RefreshChain.h"
#include "RequestSheet.h"
#include "SendPushDialog.h"
#include "SettingsWindow.h"
#include "SharePushDialog.h"
#include "TabBarView.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using WindowOpener = std::function<QWidget *(AccessibleApp &)>;
// Needed for the opener column below, whose values Qt Test stores as QVariant.
Q_DECLARE_METATYPE(WindowOpener)

namespace {

// Has the signature of a WindowOpener, so a row can use it directly.
QWidget *mainWindow(AccessibleApp &a)
{
    return a.app().mainWindow();
}

// The sheet a main window's opener puts on screen.
WindowOpener sheetOf(std::function<void(MainWindow &)> open)
{
    // The action is captured by value because the row calls it long after the data function has
    // returned.
    return [open](AccessibleApp &a) -> QWidget * {
        MainWindow &window = *a.app().mainWindow();
        open(window);
        return AccessibleApp::openedSheet(&window);
    };
}

// Returns a copy of the first match. Without a match it returns a default record, so a caller
// cannot tell from the result alone that nothing was found.
DeviceModel firstOfKind(LocalStore &store, int kind)
{
    for (const DeviceModel &record : store.allDeviceRecords())
        if (record.lumrikDType == kind)
            return record;
    return DeviceModel();
}

} // namespace

// The application is started but not signed in before each test, because the sign-in row needs it
// that way; tests that need an account call signIn() themselves.
class AccessibleWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // The locale's language, as at start-up: the suite runs once more in French.
    void initTestCase()
    {
        // Comes before any window is built, since widgets take their translated texts when they
        // are created.
        Translations::install(*qApp);
        // Proves that the French catalogue was really loaded. Otherwise the French run would pass
        // with the source texts and test nothing new.
        if (QLocale::system().language() == QLocale::French)
            QCOMPARE(QCoreApplication::translate("MainWindow", "Settings"),
                     QString::fromUtf8("Paramètres"));
    }
    void init()
    {
        a = std::make_unique<AccessibleApp>();
        a->start();
    }
    // Destroys the application after each test and each row, so windows and selections do not
    // carry over.
    void cleanup() { a.reset(); }

    void everyControlNamed_data();
    void everyControlNamed();
    void listRowsReadTheirText();
    void settingsPaneFollowsItsToggle();
    void checkBoxToggleStoresTheOption();
    void panelTabsAndSendByAction();
    void sendWindowKindsByAction();
    void busyIsAnnounced();

private:
    std::unique_ptr<AccessibleApp> a;
};

// Each row says whether to sign in first and how to get the window. Openers may return a window
// that is already shown or one that is only built, because everyControlNamed() shows it in either
// case.
void AccessibleWindowsTest::everyControlNamed_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<WindowOpener>("open");

    QTest::newRow("sign-in") << false << WindowOpener([](AccessibleApp &a) {
        return a.app().signInFrame();
    });
    QTest::newRow("main window") << true << WindowOpener(mainWindow);
    QTest::newRow("main window with a push shown") << true << WindowOpener([](AccessibleApp &a) {
        MainWindow *window = a.app().mainWindow();
        QListView *pushes = window->pushesView()->tableView();
        // Making the first row current brings the push itself on screen, with controls that the
        // plain main window row does not have.
        pushes->setCurrentIndex(pushes->model()->index(0, 0));
        return window;
    });
    QTest::newRow("settings") << true << WindowOpener([](AccessibleApp &a) -> QWidget * {
        a.app().showPreferencesWindow();
        return a.app().settingsWindow();
    });
    QTest::newRow("about") << true << WindowOpener([](AccessibleApp &a) {
        a.app().openAboutWindow();
        return a.app().aboutWindow();
    });
    QTest::newRow("panel") << true << WindowOpener([](AccessibleApp &a) -> QWidget * {
        a.app().quickSendPanel()->setHasActivePanel(true);
        // Returns the top-level window rather than the panel, so that the walk starts from the
        // root.
        return a.app().quickSendPanel()->window();
    });
    QTest::newRow("send window") << true << sheetOf([](MainWindow &w) { w.sendPush(); });
    QTest::newRow("text message") << true << sheetOf([](MainWindow &w) { w.sendSms(); });
    QTest::newRow("add friend") << true
                                << sheetOf([](MainWindow &w) { w.contactsView()->addFriend(); });
    QTest::newRow("add subscription")
        << true << sheetOf([](MainWindow &w) { w.contactsView()->addSubscription(); });
    QTest::newRow("delete pushes") << true << sheetOf([](MainWindow &w) {
        w.pushesView()->tableView()->setCurrentIndex(
            w.pushesView()->tableView()->model()->index(0, 0));
        w.pushesView()->deleteSelectedPushes();
    });
    QTest::newRow("delete device") << true << WindowOpener([](AccessibleApp &a) {
        return a.own(new DeleteDeviceDialog(firstOfKind(*a.app().localStore(), RecordKindDevice),
                                            a.app().pushAPI(), a.app().alertPresenter(),
                                            mainWindow(a)));
    });
    QTest::newRow("share push") << true << WindowOpener([](AccessibleApp &a) {
        LocalStore &store = *a.app().localStore();
        // Relies on the signed-in store holding at least one push, since at(0) needs an element.
        return a.own(new SharePushDialog(store.filteredPushes(QString(), std::nullopt).at(0),
                                         &store, a.app().eventHub(), a.app().pushAPI(),
                                         a.app().alertPresenter(), mainWindow(a)));
    });
    QTest::newRow("file transfer")
        << true << WindowOpener([](AccessibleApp &a) { return a.own(new FileTransferWindow); });
    QTest::newRow("capture preview")
        << true << WindowOpener([](AccessibleApp &a) { return a.own(new CapturePreviewWindow); });
    QTest::newRow("reply") << true << WindowOpener([](AccessibleApp &a) {
        DesktopNotification notification;
        notification.title = QStringLiteral("Camille");
        notification.informativeText = QStringLiteral("Are you coming?");
        notification.hasReplyButton = true;
        notification.responsePlaceholder = QStringLiteral("Reply");
        return a.own(new NotificationReplyDialog(notification));
    });
}

// Runs three walks over the same window: controls without a name, labels that hide their text, and
// empty strips. The first that finds something ends the row, so later findings show up only once
// the earlier ones are gone.
void AccessibleWindowsTest::everyControlNamed()
{
    QFETCH(bool, signedIn);
    QFETCH(WindowOpener, open);
    // Signing in comes before the opener, because many openers use the main window and its records
    // at once.
    if (signedIn)
        a->signIn();
    QWidget *window = open(*a);
    QVERIFY(window);
    window->show();
    // The walks look at what is on screen, so they wait until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList unnamed = AccessibleWalker::unnamedControls(window);
    // Each finding is printed before the check, because a failed QVERIFY would say only that the
    // list is not empty.
    for (const QString &control : unnamed)
        qWarning("unnamed: %s", qPrintable(control));
    QVERIFY(unnamed.isEmpty());
    // A label that shows a value reads that value.
    const QStringList silent = AccessibleWalker::silentLabels(window);
    for (const QString &label : silent)
        qWarning("label hides its text: %s", qPrintable(label));
    QVERIFY(silent.isEmpty());
    const QStringList strips = AccessibleWalker::strayStrips(window);
    for (const QString &strip : strips)
        qWarning("empty strip: %s", qPrintable(strip));
    QVERIFY(strips.isEmpty());
}

// Compares what the model shows for a row with what the list's accessible child of the same number
// reads, for the pushes and then for the records.
void AccessibleWindowsTest::listRowsReadTheirText()
{
    a->signIn();
    MainWindow &window = *a->app().mainWindow();
    QListView *pushes = window.pushesView()->tableView();
    // Without this an empty list would skip the loop and pass with nothing compared.
    QVERIFY(pushes->model()->rowCount() > 0);
    QAccessibleInterface *list = AccessibleWalker::interfaceOf(pushes);
    QVERIFY(list);
    // Four rows at most, fewer when the list is shorter.
    for (int row = 0; row < qMin(4, pushes->model()->rowCount()); ++row) {
        const QModelIndex index = pushes->model()->index(row, 0);
        const QString read = list->child(row)->text(QAccessible::Name);
        for (int role : {int(PushesListModel::TitleRole), int(PushesListModel::TargetRole),
                         int(PushesListModel::AgeRole)}) {
            const QString shown = index.data(role).toString();
            // A row may lack one of the three texts, so an empty one is accepted; the failure
            // message prints the name read and the text it misses.
            QVERIFY2(shown.isEmpty() || read.contains(shown), qPrintable(read + " / " + shown));
        }
        // Catches a row whose three texts are all empty and which therefore passed the loop above
        // while reading nothing.
        QVERIFY(!read.isEmpty());
    }

    RecordsListView *records = window.contactsView()->tableView();
    list = AccessibleWalker::interfaceOf(records);
    QVERIFY(records->model()->rowCount() > 1);
    for (int row = 0; row < records->model()->rowCount(); ++row) {
        const QModelIndex index = records->model()->index(row, 0);
        const QString read = list->child(row)->text(QAccessible::Name);
        // The displayed name has to come first, so that a listener hears who or what the row is
        // before its description, which may stand anywhere in the text.
        QVERIFY(read.startsWith(index.data(Qt::DisplayRole).toString()));
        QVERIFY(read.contains(index.data(ContactsListModel::DescriptionRole).toString()));
    }
}

// Presses the toolbar's buttons through their accessible action and checks that the pane and the
// checked state both follow.
void AccessibleWindowsTest::settingsPaneFollowsItsToggle()
{
    a->app().showPreferencesWindow();
    SettingsWindow *settings = a->app().settingsWindow();
    QCOMPARE(settings->currentPane()->objectName(), QStringLiteral("GeneralPane"));
    // Account comes first because General is already shown. Starting with General would pass even
    // if the action did nothing.
    for (const auto &[identifier, pane] : {std::pair{"AccountIdentifier", "AccountPane"},
                                           std::pair{"GeneralIdentifier", "GeneralPane"}}) {
        // The action is found by its object name, and the toolbar then gives the button that
        // stands for it, which is the widget an assistive technology reaches.
        auto *action = settings->toolbar()->findChild<QAction *>(QLatin1String(identifier));
        QWidget *button = settings->toolbar()->widgetForAction(action);
        // A checkable button offers toggle as its first action, not press.
        QCOMPARE(AccessibleWalker::defaultActionName(button),
                 QAccessibleActionInterface::toggleAction());
        QVERIFY(AccessibleWalker::doDefaultAction(button));
        QCOMPARE(settings->currentPane()->objectName(), QLatin1String(pane));
        QVERIFY(action->isChecked());
    }
}

void AccessibleWindowsTest::checkBoxToggleStoresTheOption()
{
    a->app().showPreferencesWindow();
    PreferenceCheckBox *box = a->app().settingsWindow()->checkBox(Preferences::AutoDownload);
    // A new Preferences object is made for each reading, so the value comes from the stored option
    // and not from the box. If it was false, the toggle has to store true and the accessible state
    // has to read checked.
    const bool before = Preferences().boolValue(Preferences::AutoDownload);
    QCOMPARE(box->isChecked(), before);
    QVERIFY(AccessibleWalker::doDefaultAction(box));
    QCOMPARE(Preferences().boolValue(Preferences::AutoDownload), !before);
    QVERIFY(AccessibleWalker::interfaceOf(box)->state().checked != before);
}

void AccessibleWindowsTest::panelTabsAndSendByAction()
{
    a->signIn();
    QuickSendPanel &panel = *a->app().quickSendPanel();
    panel.setHasActivePanel(true);
    QuickSendForm *form = panel.form();
    auto *tabs = form->findChild<TabBarView *>(QStringLiteral("tabBar"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), PushComposer::TabCount);
    // No step repeats the tab before it, so each action has to cause a change: 1, then 3, then 0.
    // The last one leaves the form on tab 0 for the note sent below.
    for (int tab : {1, 3, 0}) {
        QAccessibleInterface *item = AccessibleWalker::interfaceOf(tabs->buttonAt(tab));
        QCOMPARE(item->text(QAccessible::Name), PushComposer::titleOf(tab));
        QVERIFY(AccessibleWalker::doDefaultAction(item));
        QCOMPARE(tabs->selectedIndex(), tab);
        // The tab bar and the composer keep the selection separately, so both are compared.
        QCOMPARE(form->composer()->selectedTab(), tab);
    }

    form->setNoteTitle(QStringLiteral("By action"));
    form->setNoteBody(QStringLiteral("sent without a click"));
    auto *send = form->findChild<QPushButton *>(QStringLiteral("sendButton"));
    QVERIFY(send->isEnabled());
    // Drops the requests made by signing in and loading, so the count of one and constFirst()
    // below refer to this send alone.
    a->sim.clearRequests();
    QVERIFY(AccessibleWalker::doDefaultAction(send));
    // The request leaves asynchronously, so the log is polled, for up to five seconds by default.
    QTRY_COMPARE(a->sim.requestLog().matching("POST", QStringLiteral("/v2/pushes")).size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(
            a->sim.requestLog().matching("POST", QStringLiteral("/v2/pushes")).constFirst().body)
            .object();
    QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("By action"));
}

void AccessibleWindowsTest::sendWindowKindsByAction()
{
    a->signIn();
    MainWindow &window = *a->app().mainWindow();
    window.sendPush();
    auto *sheet = qobject_cast<SendPushDialog *>(AccessibleApp::openedSheet(&window));
    QVERIFY(sheet);
    // As with the panel's tabs, each kind differs from the one before it, and the last returns to
    // 0.
    for (int tab : {2, 4, 0}) {
        QToolButton *kind = nullptr;
        // The kind buttons are recognised by being checkable and carrying the tab's title as
        // accessible name. A missing or wrong name leaves the pointer null and fails the next
        // check.
        for (QToolButton *button : sheet->findChildren<QToolButton *>())
            if (button->isCheckable() && button->accessibleName() == PushComposer::titleOf(tab))
                kind = button;
        QVERIFY(kind);
        QVERIFY(AccessibleWalker::doDefaultAction(kind));
        QCOMPARE(sheet->composer()->selectedTab(), tab);
        QVERIFY(kind->isChecked());
    }
}

// Follows two operations from start to end: a refresh, which changes its button's name and
// description, and a sheet's request, which changes the sheet's description.
void AccessibleWindowsTest::busyIsAnnounced()
{
    a->signIn();
    MainWindow &window = *a->app().mainWindow();
    const auto description = [](QWidget *widget) {
        return AccessibleWalker::interfaceOf(widget)->text(QAccessible::Description);
    };

    // The refresh button while the lists are fetched again.
    QToolButton *refresh = window.refreshButton();
    QVERIFY(AccessibleWalker::doDefaultAction(refresh));
    // The chain may start only after the event loop turns, so the texts are read once it is
    // running.
    QTRY_VERIFY(window.refreshChain()->isRunning());
    QCOMPARE(description(refresh), MainWindow::tr("Refreshing"));
    QCOMPARE(AccessibleWalker::interfaceOf(refresh)->text(QAccessible::Name),
             MainWindow::tr("Stop refreshing"));
    // Fetching all the lists can outlast the default five seconds of the polling macros.
    QTRY_VERIFY_WITH_TIMEOUT(!window.refreshChain()->isRunning(), 20000);
    // Compared with the busy text rather than with empty, because Qt gives a widget's tooltip as
    // its description when none is set, and this button has a tooltip.
    QVERIFY(description(refresh) != MainWindow::tr("Refreshing"));

    // A sheet while its request runs.
    window.contactsView()->addSubscription();
    auto *sheet = qobject_cast<RequestSheet *>(AccessibleApp::openedSheet(&window));
    QVERIFY(sheet);
    QTest::keyClicks(sheet->findChild<QLineEdit *>(), QStringLiteral("no-such-channel"));
    // Long enough for the busy state to be seen.
    a->sim.injectFault(SimFault::delay("GET", QStringLiteral("/channel-info"), 1000));
    QVERIFY(AccessibleWalker::doDefaultAction(sheet->actionButton()));
    QTRY_VERIFY(sheet->isBusy());
    QCOMPARE(description(sheet), RequestSheet::tr("Working"));
    QTRY_VERIFY(!sheet->isBusy());
    // The busy text must be taken away again, or a reader would go on announcing work that has
    // ended.
    QVERIFY(description(sheet).isEmpty());
}

QTEST_MAIN(AccessibleWindowsTest)
#include "tst_a11y_windows.moc"
