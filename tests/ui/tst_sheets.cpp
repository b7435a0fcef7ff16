/*
 * Opens the sheets over the fixture's window, works them through buttons, fields and keys, and
 * checks the requests that reach the local service, the alerts and how the sheet closes. A test
 * usually prepares records or a fault, opens a sheet, clicks its action button and waits with a
 * QTRY macro before it reads the fixture. A failed push deletion closes its sheet before the
 * alert, while the other failures tested leave the sheet open for another try. Where a request
 * must not be sent, a fence comes before the count.
 */
#include "AddContactDialog.h"
#include "AddSubscriptionDialog.h"
#include "ComposeSmsDialog.h"
#include "DeleteDeviceDialog.h"
#include "DeletePushesDialog.h"
#include "SheetFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using SheetFactory = std::function<RequestSheet *(SheetFixture &)>;
// Lets a factory be a column of a test table, which stores its values by meta type.
Q_DECLARE_METATYPE(SheetFactory)

// The confirmation and entry sheets of the records and pushes lists, against the local
// service.
class SheetsTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around each test function and each data row. The sheets are
    // owned by the test bodies, so they are gone before tearDown runs.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void deletePushesOneAfterTheOther();
    void deletePushesFailureClosesFirst_data();
    void deletePushesFailureClosesFirst();
    void cancelDuringSecondDeletion();
    void deleteRecordTextsAndRequest_data();
    void deleteRecordTextsAndRequest();
    void deleteRecordFailureKeepsSheetOpen();
    void addFriendSendsFieldsAsTyped();
    void addFriendFailureKeepsFields();
    void subscribeChecksChannelFirst();
    void unknownChannelStopsAfterInfo();
    void keyboardAndNames_data();
    void keyboardAndNames();

private:
    QStringList addPushes(int count);

    SheetFixture f;
};

// The idens come back in the order of creation, which the tests compare with the order of
// deletion.
QStringList SheetsTest::addPushes(int count)
{
    QStringList idens;
    for (int i = 0; i < count; ++i)
        idens.append(
            f.addPush({{"type", "note"}, {"body", QString::number(i)}}).value("iden").toString());
    return idens;
}

void SheetsTest::deletePushesOneAfterTheOther()
{
    // Never opened; it only shows that a single push gets the singular title.
    DeletePushesDialog single(addPushes(1), f.api.get(), &f.alerts, f.window.get());
    QCOMPARE(single.titleLabel()->text(), "Are you sure you want to delete this item?");

    const QStringList idens = addPushes(3);
    DeletePushesDialog sheet(idens, f.api.get(), &f.alerts, f.window.get());
    QCOMPARE(sheet.titleLabel()->text(), "Are you sure you want to delete these items?");
    QCOMPARE(sheet.windowModality(), Qt::WindowModal);
    sheet.open();
    // Forgets the requests made so far, so that the list of targets below starts with the first
    // deletion.
    f.sim->clearRequests();
    sheet.actionButton()->click();
    // The event loop hasn't run since the click, so the first deletion can't have been answered
    // yet and the sheet must still be busy.
    QVERIFY(sheet.isBusy());
    QVERIFY(!sheet.actionButton()->isEnabled()); // one request at a time
    QTRY_VERIFY(!sheet.isVisible());

    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    // The whole list is compared, so a wrong order, a missing deletion or a repeated one fails
    // here.
    QCOMPARE(f.targets("DELETE", "/pushes/"),
             QByteArrayList({"/v2/pushes/" + idens[0].toUtf8(), "/v2/pushes/" + idens[1].toUtf8(),
                             "/v2/pushes/" + idens[2].toUtf8()}));
    for (const QString &iden : idens)
        QVERIFY(!f.sim->account()->collection(SimAccount::Pushes).active(iden));
    QVERIFY(f.alerts.shown.isEmpty());
    QVERIFY(sheet.deletingPushes().isEmpty());
}

void SheetsTest::deletePushesFailureClosesFirst_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("informative"); // empty: the transport error's own alert
    // The expected text differs from the fault's message below only in its capital first letter.
    QTest::newRow("envelope") << int(SimFault::Kind::Status) << "Push is locked by its owner";
    QTest::newRow("transport") << int(SimFault::Kind::Html) << "";
}

void SheetsTest::deletePushesFailureClosesFirst()
{
    QFETCH(int, kind);
    QFETCH(QString, informative);
    const QStringList idens = addPushes(3);
    // Only the second push's iden matches: the first deletion goes through, the second fails and
    // the third must not be tried.
    SimFault fault = SimFault::make(SimFault::Kind(kind), "DELETE", idens[1]);
    fault.status = 403;
    fault.message = "push is locked by its owner";
    f.sim->injectFault(fault);

    DeletePushesDialog sheet(idens, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    sheet.actionButton()->click();
    QTRY_COMPARE(f.alerts.shown.size(), 1);

    // Closed before the alert, which therefore shows over the window that opened the sheet.
    QVERIFY(!sheet.isVisible());
    QCOMPARE(f.alerts.shown[0].parent, f.window.get());
    const Alert &alert = f.alerts.shown[0].alert;
    // The transport row has no fixed text to compare, so it only checks that the alert isn't the
    // one used for the service's own errors.
    if (informative.isEmpty()) {
        QVERIFY(alert.messageText != "Communication failure");
    } else {
        QCOMPARE(alert.messageText, "Communication failure");
        QCOMPARE(alert.informativeText, informative);
        QCOMPARE(alert.style, Alert::Style::Critical);
    }
    // A third deletion sent in spite of the failure would have arrived by the time the fence is
    // answered.
    f.fence();
    QCOMPARE(f.requests("DELETE", idens[2]).size(), 0);
    // The deletion that succeeded before the failure isn't undone.
    QVERIFY(!f.sim->account()->collection(SimAccount::Pushes).active(idens[0]));
    QVERIFY(f.sim->account()->collection(SimAccount::Pushes).active(idens[2]));
}

void SheetsTest::cancelDuringSecondDeletion()
{
    const QStringList idens = addPushes(3);
    // The second deletion and the fence answer late, the fence last.
    SimFault slow = SimFault::delay("", idens[1], 300);
    // The fence sends the same deletion as the sheet, so the delay must still apply the second
    // time; otherwise the fence could be answered before the sheet's request.
    slow.count = -1;
    f.sim->injectFault(slow);
    DeletePushesDialog sheet(idens, f.api.get(), &f.alerts, f.window.get());
    QSignalSpy finished(&sheet, &QDialog::finished);
    sheet.open();
    sheet.actionButton()->click();
    // Once this request is seen, the first deletion has been answered and the second is waiting
    // out its 300 ms, which is the moment to cancel.
    QTRY_COMPARE(f.requests("DELETE", idens[1]).size(), 1);

    sheet.cancelButton()->click();
    QVERIFY(!sheet.isVisible());
    // Cancelling ends the busy state at once, without waiting for the outstanding answer.
    QVERIFY(!sheet.isBusy());
    QCOMPARE(finished.size(), 1);

    f.fence([&idens](OrvendelAPI &a, ResultCallback rc) { a.deletePush(idens[1], rc); });
    // What becomes of the second deletion after the cancel must not start the third, show an alert
    // or finish the sheet again.
    QCOMPARE(f.requests("DELETE", idens[2]).size(), 0);
    QVERIFY(f.alerts.shown.isEmpty());
    QCOMPARE(finished.size(), 1);
    QVERIFY(!f.sim->account()->collection(SimAccount::Pushes).active(idens[0]));
}

// A row holds the texts for one kind and the start of the path, to which the test adds the
// record's iden. Subscriptions have their own verb, "unsubscribe from".
void SheetsTest::deleteRecordTextsAndRequest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title"); // %1: the record's name
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("device")
        << int(RecordKindDevice) << "Are you sure you want to delete %1?"
        << "You will no longer be able to push to this device. This operation cannot be undone"
        << QByteArray("/v2/devices/");
    QTest::newRow("friend")
        << int(RecordKindContact) << "Are you sure you want to delete %1?"
        << "You will no longer be able to push to this friend. This operation cannot be undone"
        << QByteArray("/v2/contacts/");
    QTest::newRow("subscription")
        << int(RecordKindSubscription) << "Are you sure you want to unsubscribe from %1?"
        << "You will no longer receive updates from this channel. This operation cannot be undone"
        << QByteArray("/v2/subscriptions/");
}

void SheetsTest::deleteRecordTextsAndRequest()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QByteArray, path);
    const DeviceModel record = f.firstOfKind(kind);
    // With an empty name the title check would pass without showing that the name is put in.
    QVERIFY(!record.displayName().isEmpty());

    DeleteDeviceDialog sheet(record, f.api.get(), &f.alerts, f.window.get());
    QCOMPARE(sheet.titleLabel()->text(), title.arg(record.displayName()));
    QCOMPARE(sheet.descriptionLabel()->text(), description);
    sheet.open();
    sheet.actionButton()->click();
    QTRY_VERIFY(!sheet.isVisible());

    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(f.targets("DELETE", ""), QByteArrayList{path + record.iden.toUtf8()});
    // The cast relies on the record kinds and the simulated account's collections having the same
    // numbers.
    QVERIFY(!f.sim->account()->collection(SimAccount::Kind(kind)).active(record.iden));
    QVERIFY(f.alerts.shown.isEmpty());
}

void SheetsTest::deleteRecordFailureKeepsSheetOpen()
{
    const DeviceModel record = f.firstOfKind(RecordKindContact);
    // This fault is used up by the first deletion, which is why the second try below succeeds.
    f.sim->injectFault(SimFault::error("DELETE", "/contacts/", 400, "friend is busy"));
    DeleteDeviceDialog sheet(record, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    sheet.actionButton()->click();
    QTRY_COMPARE(f.alerts.shown.size(), 1);
    QCOMPARE(f.alerts.shown[0].alert.informativeText, "Friend is busy");
    // The sheet is still open, so the alert belongs to it and not to the window behind.
    QCOMPARE(f.alerts.shown[0].parent, &sheet);
    QVERIFY(sheet.isVisible());
    QVERIFY(!sheet.isBusy());

    // Another try goes through.
    sheet.actionButton()->click();
    QTRY_VERIFY(!sheet.isVisible());
    // The refused deletion and the successful one.
    QCOMPARE(f.requests("DELETE", "/contacts/").size(), 2);
}

// Uses the keyboard alone: focus starts in the name field, Tab moves to the address and Return
// there sends the form. The name has a leading, a double and a trailing space, and all of them
// must reach the service.
void SheetsTest::addFriendSendsFieldsAsTyped()
{
    AddContactDialog sheet(f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    // focusWidget gives the sheet's own focus child, so the check doesn't need the sheet to be the
    // active window.
    QCOMPARE(sheet.focusWidget(), sheet.userNameField());
    QTest::keyClicks(sheet.userNameField(), " Zoe  Martin ");
    QTest::keyClick(sheet.userNameField(), Qt::Key_Tab);
    QCOMPARE(sheet.focusWidget(), sheet.userEmailField());
    QTest::keyClicks(sheet.userEmailField(), "zoe.martin@example.es");
    QTest::keyClick(sheet.userEmailField(), Qt::Key_Return);
    QTRY_VERIFY(!sheet.isVisible());

    const QList<SimHttpRequest> sent = f.requests("POST", "/v2/contacts");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(SheetFixture::jsonBody(sent[0]),
             QJsonObject({{"name", " Zoe  Martin "}, {"email", "zoe.martin@example.es"}}));
}

// The refusal must cost the user nothing: the sheet stays open with both texts, and its button can
// be used again.
void SheetsTest::addFriendFailureKeepsFields()
{
    AddContactDialog sheet(f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    sheet.userNameField()->setText("Ann");
    sheet.userEmailField()->setText("not an address");
    sheet.actionButton()->click();
    QTRY_COMPARE(f.alerts.shown.size(), 1);

    QCOMPARE(f.alerts.shown[0].alert.messageText, "Communication failure");
    QCOMPARE(f.alerts.shown[0].alert.informativeText, "Invalid email address");
    QCOMPARE(f.alerts.shown[0].parent, &sheet);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.userName(), "Ann");
    QCOMPARE(sheet.userEmail(), "not an address");
    QVERIFY(sheet.actionButton()->isEnabled());
}

void SheetsTest::subscribeChecksChannelFirst()
{
    AddSubscriptionDialog sheet(f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    sheet.channelTagField()->setText("rail-status");
    sheet.actionButton()->click();
    QTRY_VERIFY(!sheet.isVisible());

    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    // The channel is looked up first, and the subscription follows only after that; the comparison
    // checks the order as well as the number of requests.
    QCOMPARE(f.targets("", "/v2/"),
             QByteArrayList({"/v2/channel-info?tag=rail-status", "/v2/subscriptions"}));
    // Taking the first element is sound here because the comparison above has already found the
    // subscription request.
    QCOMPARE(SheetFixture::jsonBody(f.requests("POST", "/v2/subscriptions")[0]),
             QJsonObject({{"channel_tag", "rail-status"}}));
    QVERIFY(f.alerts.shown.isEmpty());
}

void SheetsTest::unknownChannelStopsAfterInfo()
{
    AddSubscriptionDialog sheet(f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    // The space and the ampersand test the encoding. Left as it is, the ampersand would end the
    // tag's value after "no such" and begin another parameter.
    sheet.channelTagField()->setText("no such&channel");
    sheet.actionButton()->click();
    QTRY_COMPARE(f.alerts.shown.size(), 1);

    QCOMPARE(f.alerts.shown[0].alert.messageText, "Communication failure");
    QCOMPARE(f.alerts.shown[0].alert.informativeText, "Channel not found");
    QCOMPARE(f.alerts.shown[0].parent, &sheet);
    // The alert alone doesn't prove that no subscription was sent; after the fence the count below
    // can be relied on.
    f.fence();
    QCOMPARE(f.targets("", "/v2/channel-info"),
             QByteArrayList{"/v2/channel-info?tag=no%20such%26channel"});
    QCOMPARE(f.requests("POST", "/v2/subscriptions").size(), 0);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.channelTag(), "no such&channel");
}

// QTest builds this table before init runs, so no sheet can be made here. The rows hold factories,
// which the test calls once the fixture is set up.
void SheetsTest::keyboardAndNames_data()
{
    QTest::addColumn<SheetFactory>("make");
    QTest::newRow("delete pushes") << SheetFactory([](SheetFixture &f) -> RequestSheet * {
        // The iden needn't exist, since the sheet is dismissed before any deletion is sent.
        return new DeletePushesDialog({"p"}, f.api.get(), &f.alerts, f.window.get());
    });
    QTest::newRow("delete device") << SheetFactory([](SheetFixture &f) -> RequestSheet * {
        return new DeleteDeviceDialog(f.firstOfKind(RecordKindDevice), f.api.get(), &f.alerts,
                                      f.window.get());
    });
    QTest::newRow("add friend") << SheetFactory([](SheetFixture &f) -> RequestSheet * {
        return new AddContactDialog(f.api.get(), &f.alerts, f.window.get());
    });
    QTest::newRow("add subscription") << SheetFactory([](SheetFixture &f) -> RequestSheet * {
        return new AddSubscriptionDialog(f.api.get(), &f.alerts, f.window.get());
    });
    QTest::newRow("text message") << SheetFactory([](SheetFixture &f) -> RequestSheet * {
        return new ComposeSmsDialog(f.store.get(), *f.prefs, f.api.get(), &f.alerts,
                                    f.window.get());
    });
}

void SheetsTest::keyboardAndNames()
{
    QFETCH(SheetFactory, make);
    // Owned here although it also has a parent window; deleting it first takes it off the parent's
    // list of children.
    std::unique_ptr<RequestSheet> sheet(make(f));
    sheet->open();
    QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    // Being the default button is what lets Return in a field trigger it.
    QVERIFY(sheet->actionButton()->isDefault());
    const QList<QWidget *> controls = sheet->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // Only controls that can take focus and aren't hidden within the sheet need an accessible
        // name. On failure the class name tells which kind of control lacks one.
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(sheet.get()))
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
    // QDialog turns Escape into a rejection, so the sheet must close as if cancelled.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    QVERIFY(!sheet->isVisible());
    QCOMPARE(sheet->result(), int(QDialog::Rejected));
    f.fence();
    // Only POST and DELETE are counted, as these are the requests that would change something.
    QCOMPARE(f.requests("POST", "").size() + f.requests("DELETE", "").size(), 0);
}

QTEST_MAIN(SheetsTest)
#include "tst_sheets.moc"
