// Every dialog by keyboard alone: Tab visits its controls in reading order and comes back,
// Return presses the main button, Escape cancels.
#include "AccessibleApp.h"
#include "AccessibleWalker.h"

#include "ContactsView.h"
#include "DeleteDeviceDialog.h"
#include "DesktopNotification.h"
#include "MainWindow.h"
#include "NotificationReplyDialog.h"
#include "PushesView.h"
#include "RecordKind.h"
#include "RecordsListView.h"
#include "SendPushDialog.h"
#include "SharePushDialog.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using DialogOpener = std::function<QDialog *(AccessibleApp &)>;
// Lets the opener travel in a QVariant, which addColumn() and QFETCH need; the macro has to stand
// at global scope.
Q_DECLARE_METATYPE(DialogOpener)

namespace {

// Keeps its own copy of the action and runs it only when the test calls the opener, since the data
// function has returned by then. The main window is looked up at that moment too, because each row
// gets a new application.
DialogOpener sheetOf(std::function<void(MainWindow &)> open)
{
    return [open](AccessibleApp &a) -> QDialog * {
        MainWindow &window = *a.app().mainWindow();
        open(window);
        return AccessibleApp::openedSheet(&window);
    };
}

// Null means that no button is the default one, which dialogs() expects of the send window.
QPushButton *defaultButton(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->isDefault())
            return button;
    return nullptr;
}

// The names a screen reader reads for the controls Tab visits, from the one with the focus until
// the focus comes back to it (at most `limit` presses).
QStringList tabCycle(QDialog *dialog, int limit = 30)
{
    QStringList names;
    // Without a focus widget the loop never runs and the result is an empty list.
    QWidget *first = dialog->focusWidget();
    QWidget *now = first;
    // The limit turns a focus that never returns to its start into a wrong list instead of an
    // endless loop.
    for (int i = 0; now && i < limit; ++i) {
        // Combo boxes read their current entry as their name, and their label apart.
        names.append(now->accessibleName().isEmpty()
                         ? AccessibleWalker::interfaceOf(now)->text(QAccessible::Name)
                         : now->accessibleName());
        // The key goes to the focused control and the dialog is then asked where the focus went.
        // With two buttons: "Delete" is noted, Tab moves to "Cancel", that is noted, Tab returns
        // to the first button, and the list is Delete, Cancel.
        QTest::keyClick(now, Qt::Key_Tab);
        now = dialog->focusWidget();
        // Widgets are compared, not names, so two controls called "Note" do not end the cycle
        // early.
        if (now == first)
            break;
    }
    return names;
}

} // namespace

// Every test, and every row of dialogs(), gets its own signed-in application with the main window
// on screen, so a sheet left open by one row cannot affect the next.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        a = std::make_unique<AccessibleApp>();
        a->start();
        a->signIn();
        MainWindow &window = *a->app().mainWindow();
        window.show();
        // A failure here makes Qt Test skip the test function, so the tests can count on an
        // exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void cleanup() { a.reset(); }

    void dialogs_data();
    void dialogs();
    void mainWindowShortcuts();
    void mainWindowTabOrder();

private:
    std::unique_ptr<AccessibleApp> a;
};

// Each row holds an opener, the names Tab should visit starting from the control focused at
// opening, and the name of the main button. No application exists while this runs, since init()
// comes later for each row; that is why the openers take it as a parameter.
void KeyboardTest::dialogs_data()
{
    QTest::addColumn<DialogOpener>("open");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("main");

    QTest::newRow("delete pushes") << sheetOf([](MainWindow &w) {
        // The deletion works on the selected pushes, so a row is made current first.
        w.pushesView()->tableView()->setCurrentIndex(
            w.pushesView()->tableView()->model()->index(0, 0));
        w.pushesView()->deleteSelectedPushes();
    }) << QStringList{"Delete", "Cancel"}
                                   << "Delete";
    QTest::newRow("delete device") << DialogOpener([](AccessibleApp &a) -> QDialog * {
        DeviceModel device;
        // The loop does not stop at a match, so the last record of this kind is used.
        for (const DeviceModel &record : a.app().localStore()->allDeviceRecords())
            if (record.lumrikDType == RecordKindDevice)
                device = record;
        auto *sheet = new DeleteDeviceDialog(device, a.app().pushAPI(), a.app().alertPresenter(),
                                             a.app().mainWindow());
        a.own(sheet);
        sheet->open();
        return sheet;
    }) << QStringList{"Delete", "Cancel"}
                                   << "Delete";
    QTest::newRow("add friend") << sheetOf([](MainWindow &w) { w.contactsView()->addFriend(); })
                                << QStringList{"Name", "Email", "Cancel", "Add"} << "Add";
    QTest::newRow("add subscription")
        << sheetOf([](MainWindow &w) { w.contactsView()->addSubscription(); })
        << QStringList{"Channel tag", "Cancel", "Subscribe"} << "Subscribe";
    QTest::newRow("text message") << sheetOf([](MainWindow &w) { w.sendSms(); })
                                  << QStringList{"Phone", "To", "Message", "Cancel", "Send"}
                                  << "Send";
    QTest::newRow("send window") << sheetOf([](MainWindow &w) { w.sendPush(); })
                                 // Of the kinds, Tab visits the chosen one; arrows move
                                 // between them.
                                 << QStringList{"Note",    "Title",  "Note",
                                                "Send to", "Cancel", "Send"}
                                 << "Send";
    QTest::newRow("share push") << DialogOpener([](AccessibleApp &a) -> QDialog * {
        LocalStore &store = *a.app().localStore();
        // Needs at least one push in the store, as at(0) does not allow an empty list.
        auto *sheet = new SharePushDialog(store.filteredPushes(QString(), std::nullopt).at(0),
                                          &store, a.app().eventHub(), a.app().pushAPI(),
                                          a.app().alertPresenter(), a.app().mainWindow());
        a.own(sheet);
        sheet->open();
        return sheet;
    }) << QStringList{"Send to", "Cancel", "Share"}
                                << "Share";
    QTest::newRow("reply") << DialogOpener([](AccessibleApp &a) -> QDialog * {
        DesktopNotification notification;
        notification.title = QStringLiteral("Camille");
        notification.hasReplyButton = true;
        auto *dialog = new NotificationReplyDialog(notification);
        a.own(dialog);
        dialog->show();
        // Send waits for a reply to send.
        dialog->lineEdit()->setText(QStringLiteral("on my way"));
        return dialog;
    }) << QStringList{"Reply", "Send", "Cancel"}
                           << "Send";
}

// Opens the dialog twice: Escape closes the first one after its Tab order is checked, so the main
// button needs a new one.
void KeyboardTest::dialogs()
{
    QFETCH(DialogOpener, open);
    QFETCH(QStringList, tabs);
    QFETCH(QString, main);

    // Escape cancels, from wherever the focus is.
    QDialog *dialog = open(*a);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(dialog->focusWidget());
    QCOMPARE(tabCycle(dialog), tabs);
    // A dialog may delete itself when it closes. The guarded pointer then turns null, which counts
    // as closed, and the result is read only from a dialog that still exists.
    QPointer<QDialog> escaped(dialog);
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    QVERIFY(!escaped || !escaped->isVisible());
    if (escaped)
        QCOMPARE(escaped->result(), int(QDialog::Rejected));

    // Return presses the main button; in the send window, where Return belongs to the fields,
    // Ctrl+Return does.
    dialog = open(*a);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QPushButton *button = defaultButton(dialog);
    // The send window must have no default button, or a plain Return in a field could send; its
    // button is found by object name instead.
    const bool sendWindow = qobject_cast<SendPushDialog *>(dialog);
    if (sendWindow) {
        QVERIFY(!button);
        button = dialog->findChild<QPushButton *>(QStringLiteral("sendButton"));
    }
    QVERIFY(button);
    QCOMPARE(AccessibleWalker::interfaceOf(button)->text(QAccessible::Name), main);
    // A disabled button emits no click, so for a dialog that still waits for input only the
    // button's name is checked.
    if (!button->isEnabled())
        return;
    QSignalSpy pressed(button, &QPushButton::clicked);
    // Falls back to the dialog itself when no control in it has the focus.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return,
                    sendWindow ? Qt::ControlModifier : Qt::NoModifier);
    // Exactly one click: zero means the key was lost, two would run the action twice.
    QCOMPARE(pressed.size(), 1);
}

void KeyboardTest::mainWindowShortcuts()
{
    MainWindow &window = *a->app().mainWindow();
    window.activateWindow();
    // Qt delivers shortcuts to the active window only, so the key presses below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const std::pair<QAction *, QKeySequence::StandardKey> actions[] = {
        {window.sendPushAction(), QKeySequence::New},
        {window.findAction(), QKeySequence::Find},
        {window.refreshAction(), QKeySequence::Refresh},
    };
    for (const auto &[action, key] : actions) {
        // Both sides are the platform's first binding for the standard key, so the check holds on
        // every desktop.
        QCOMPARE(action->shortcut(), QKeySequence(key));
        QVERIFY(action->isEnabled());
    }
    // The tooltips name the keys.
    QVERIFY(window.sendPushAction()->toolTip().contains(
        QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText)));
    QVERIFY(window.refreshButton()->toolTip().contains(
        QKeySequence(QKeySequence::Refresh).toString(QKeySequence::NativeText)));

    // Find puts the focus in the search field; New opens the send window.
    window.pushesView()->tableView()->setFocus();
    // The focus was put in the pushes list just before, so finding it in the search field proves
    // that the shortcut moved it.
    QTest::keySequence(&window, QKeySequence(QKeySequence::Find));
    QCOMPARE(window.focusWidget(), window.searchField());
    QTest::keySequence(&window, QKeySequence(QKeySequence::New));
    QDialog *sent = AccessibleApp::openedSheet(&window);
    QVERIFY(sent);
    // Dismissed before the Delete part, so that the sheet looked up at the end is the delete
    // sheet.
    sent->reject();

    // Delete, shown beside its item in the pushes list's menu, opens the delete sheet.
    QListView *pushes = window.pushesView()->tableView();
    // value(0) gives null for a list without actions, which the next check reports.
    QAction *deleteItem = pushes->actions().value(0);
    QVERIFY(deleteItem);
    QCOMPARE(deleteItem->shortcut(), QKeySequence(QKeySequence::Delete));
    pushes->setFocus();
    // Delete needs a current row to act on.
    pushes->setCurrentIndex(pushes->model()->index(0, 0));
    QTest::keySequence(pushes, QKeySequence(QKeySequence::Delete));
    QVERIFY(AccessibleApp::openedSheet(&window));
}

// Starts from a known control and notes each name before pressing Tab, so five rounds check five
// stops; where the fifth Tab leads is not compared.
void KeyboardTest::mainWindowTabOrder()
{
    MainWindow &window = *a->app().mainWindow();
    QWidget *records = window.contactsView()->tableView();
    records->setFocus();
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QWidget *now = window.focusWidget();
        QVERIFY(now);
        visited.append(now->accessibleName());
        QTest::keyClick(now, Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"Devices, friends and subscriptions", "Add", "Search pushes",
                                   "Refresh", "Pushes"}));
}

QTEST_MAIN(KeyboardTest)
#include "tst_a11y_keyboard.moc"
