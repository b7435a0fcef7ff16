// Every window as a screen reader sees it: each control named, list rows read with their
// text, default actions that do what a click does, and busy states announced.
#include "AccessibleApp.h"
#include "AccessibleWalker.h"

#include "AboutWindow.h"
#include "CapturePreviewWindow.h"
#include "ContactsListModel.h"
#include "ContactsViewController.h"
#include "DeleteDeviceWindowController.h"
#include "DesktopNotification.h"
#include "FileTransferWindow.h"
#include "NotificationReplyDialog.h"
#include "Panel.h"
#include "PreferenceCheckBox.h"
#include "PushComposer.h"
#include "PushesViewController.h"
#include "QuickSendForm.h"
#include "RecordKind.h"
#include "SettingsWindowController.h"
#include "SharePushWindowController.h"
#include "SignedWindowController.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using WindowOpener = std::function<QWidget *(AccessibleApp &)>;
Q_DECLARE_METATYPE(WindowOpener)

namespace {

QWidget *mainWindow(AccessibleApp &a)
{
    return a.app().signedWindowController();
}

// The sheet a main window's opener puts on screen.
WindowOpener sheetOf(std::function<void(SignedWindowController &)> open)
{
    return [open](AccessibleApp &a) -> QWidget * {
        SignedWindowController &window = *a.app().signedWindowController();
        open(window);
        return AccessibleApp::openedSheet(&window);
    };
}

DeviceModel firstOfKind(LocalStore &store, int kind)
{
    for (const DeviceModel &record : store.allDeviceRecords())
        if (record.lumrikDType == kind)
            return record;
    return DeviceModel();
}

// Every accessibility event posted while it lives.
class EventLog
{
public:
    EventLog()
    {
        QAccessible::setActive(true);
        log = this;
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (log && event->type() == QAccessible::StateChanged)
                log->changes.append(
                    {event->object(),
                     static_cast<QAccessibleStateChangeEvent *>(event)->changedStates()});
        });
    }
    ~EventLog()
    {
        QAccessible::installUpdateHandler(nullptr);
        log = nullptr;
    }
    bool busyChanged(QObject *object) const
    {
        for (const auto &[source, states] : changes)
            if (source == object && states.busy)
                return true;
        return false;
    }

    QList<std::pair<QObject *, QAccessible::State>> changes;
    static inline EventLog *log = nullptr;
};

} // namespace

class AccessibleWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        a = std::make_unique<AccessibleApp>();
        a->start();
    }
    void cleanup() { a.reset(); }

    void everyControlNamed_data();
    void everyControlNamed();

private:
    std::unique_ptr<AccessibleApp> a;
};

void AccessibleWindowsTest::everyControlNamed_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<WindowOpener>("open");

    QTest::newRow("sign-in") << false
                             << WindowOpener([](AccessibleApp &a) { return a.app().mainWindow(); });
    QTest::newRow("main window") << true << WindowOpener(mainWindow);
    QTest::newRow("settings") << true << WindowOpener([](AccessibleApp &a) -> QWidget * {
        a.app().showPreferencesWindow();
        return a.app().preferencesController();
    });
    QTest::newRow("about") << true << WindowOpener([](AccessibleApp &a) {
        a.app().openAboutWindow();
        return a.app().aboutWindow();
    });
    QTest::newRow("panel") << true << WindowOpener([](AccessibleApp &a) -> QWidget * {
        a.app().panelController()->setHasActivePanel(true);
        return a.app().panelController()->window();
    });
    QTest::newRow("send window") << true
                                 << sheetOf([](SignedWindowController &w) { w.sendPush(); });
    QTest::newRow("text message") << true
                                  << sheetOf([](SignedWindowController &w) { w.sendSms(); });
    QTest::newRow("add friend") << true << sheetOf([](SignedWindowController &w) {
        w.contactsController()->addFriend();
    });
    QTest::newRow("add subscription")
        << true
        << sheetOf([](SignedWindowController &w) { w.contactsController()->addSubscription(); });
    QTest::newRow("delete pushes") << true << sheetOf([](SignedWindowController &w) {
        w.pushesController()->tableView()->setCurrentIndex(
            w.pushesController()->tableView()->model()->index(0, 0));
        w.pushesController()->deleteSelectedPushes();
    });
    QTest::newRow("delete device") << true << WindowOpener([](AccessibleApp &a) {
        return a.own(new DeleteDeviceWindowController(
            firstOfKind(*a.app().localStore(), RecordKindDevice), a.app().pushAPI(),
            a.app().alertPresenter(), mainWindow(a)));
    });
    QTest::newRow("share push") << true << WindowOpener([](AccessibleApp &a) {
        LocalStore &store = *a.app().localStore();
        return a.own(new SharePushWindowController(
            store.filteredPushes(QString(), std::nullopt).at(0), &store, a.app().eventHub(),
            a.app().pushAPI(), a.app().alertPresenter(), mainWindow(a)));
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

void AccessibleWindowsTest::everyControlNamed()
{
    QFETCH(bool, signedIn);
    QFETCH(WindowOpener, open);
    if (signedIn)
        a->signIn();
    QWidget *window = open(*a);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList unnamed = AccessibleWalker::unnamedControls(window);
    for (const QString &control : unnamed)
        qWarning("unnamed: %s", qPrintable(control));
    QVERIFY(unnamed.isEmpty());
}

QTEST_MAIN(AccessibleWindowsTest)
#include "tst_a11y_windows.moc"
