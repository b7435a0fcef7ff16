/*
 * Runs a real ContactsView over a store in a temporary directory and checks its rows, selection
 * reports, renames and row menu. Each test builds its own RecordsFixture. Records come in either
 * through addRecord, straight into the store, or through startService and then list, which has the
 * API client pull them from the local service. The pane's selection signals are collected in
 * chosen and its alerts in alerts, and the tests read both afterwards. Row 0 stands for
 * everything, so the records start at row 1.
 */
#include "ContactsCellDelegate.h"
#include "ContactsListModel.h"
#include "ContactsView.h"
#include "DarkPalette.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "RecordKind.h"
#include "RecordingAlertPresenter.h"
#include "RecordsListView.h"
#include "StoreListingSink.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QListView>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Parse errors are dropped: malformed text gives an empty object, so a typo in a literal shows up
// later as a missing or wrong row.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The records pane over a real store file; the API client talks to the local service.
struct RecordsFixture {
    // Declared first so that it is destroyed last: the store's data and the preferences file both
    // live under it.
    QTemporaryDir dir;
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    OrvendelSim sim;
    QNetworkAccessManager network;
    // Null until startService succeeds. The pane is given a function that returns this pointer,
    // not the pointer itself, so it finds a client that was made after the pane.
    std::unique_ptr<OrvendelAPI> api;
    RecordingAlertPresenter alerts;
    std::unique_ptr<ContactsView> pane;
    // One entry for each userSelectedDevice signal, in order; an empty optional is the row for
    // everything.
    QList<std::optional<DeviceModel>> chosen;

    RecordsFixture()
    {
        // The preferences file is moved into the temporary directory before the store and the pane
        // are built.
        Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
        store = std::make_unique<LocalStore>(dir.filePath(QStringLiteral("data")), &hub);
        pane = std::make_unique<ContactsView>(*store, &hub, &alerts, [this] { return api.get(); });
        // The pane is also the context object, so the connection, whose lambda captures this, ends
        // with the pane.
        QObject::connect(pane.get(), &ContactsView::userSelectedDevice, pane.get(),
                         [this](const std::optional<DeviceModel> &r) { chosen.append(r); });
        pane->resize(260, 500);
    }
    ~RecordsFixture()
    {
        // The pane goes first because it refers to the store and asks for the client. The client
        // goes before the store because its listing sink refers to the store.
        pane.reset();
        api.reset();
        store.reset();
        // The path outlives the fixture, so it must not be left pointing into a directory that is
        // about to be removed.
        Preferences::setDefaultFilePath(QString());
    }

    bool startService()
    {
        // The token and the URL are read only after the service has started. On failure api stays
        // null, so a test checks the result before it calls list or fence, which both use api.
        if (!sim.start())
            return false;
        api = std::make_unique<OrvendelAPI>(&network, sim.accessToken(), sim.apiUrl());
        // This sink is what carries listed records into the store; list itself ignores the JSON
        // handed to its callback.
        api->setListingSink(std::make_shared<StoreListingSink>(*store));
        return true;
    }
    // Lists one collection of the local service into the store.
    bool list(RecordKind kind)
    {
        bool done = false;
        api->getRecordsModifiedAfter(
            kind, 0.0, ResultCallback(pane.get(), [&](const QJsonValue &) { done = true; }));
        // qWaitFor keeps the event loop running, which the request needs to make progress, and
        // returns false if no answer comes before its timeout.
        return QTest::qWaitFor([&] { return done; });
    }
    void addRecord(const char *object, int kind)
    {
        // The iden decides which record is meant: a new one adds a record, and a known one with
        // "active" false takes it away, as reloadKeepsChosenRecord does with c1.
        store->updateInsertOrDeleteDevice(json(object), kind);
        store->saveDevices();
    }
    QString name(int row) const
    {
        return pane->model()->data(pane->model()->index(row), Qt::DisplayRole).toString();
    }
    int rowOfKind(int kind) const
    {
        const QList<DeviceModel> &records = pane->model()->records();
        for (qsizetype i = 0; i < records.size(); ++i) {
            // records() does not contain the row for everything, so the record at index 0 is shown
            // in row 1. The result is the first row of that kind, or -1 if there is none.
            if (records.at(i).lumrikDType == kind)
                return int(i) + 1;
        }
        return -1;
    }
    // Waits for a later request to have been answered, so that anything the pane would have
    // sent before it has reached the service.
    bool fence()
    {
        bool done = false;
        api->getUserInfo(ResultCallback(pane.get(), [&](const QJsonValue &) { done = true; }));
        return QTest::qWaitFor([&] { return done; });
    }
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        // The method must match exactly but the path only in part: "/contacts/" counts requests
        // for any friend, and "/contacts/" plus an iden counts those for one. Each comparison adds
        // 1 or 0.
        for (const SimHttpRequest &r : sim.requests())
            n += r.method == method && r.path().contains(path);
        return n;
    }
    QPoint rowCentre(int row) const
    {
        // visualRect gives viewport coordinates, and menuForPosition is called with points in the
        // same coordinates.
        return pane->tableView()->visualRect(pane->model()->index(row)).center();
    }
};

} // namespace

// The records list: its rows, renames on the local service and the row menu.
class TestRecordsList : public QObject
{
    Q_OBJECT

private slots:
    void emptyStoreShowsOnlyEverything();
    void rowsByKindAndName();
    void selectionReportsRecordOrEverything();
    void selectedRowFill_data();
    void selectedRowFill();
    void renameSendsOnlyChanges();
    void renameRefusedKeepsTypedName();
    void renameTransportFailureShowsStoredName();
    void rowMenuDisabledForEverythingAndGrants();
    void reloadKeepsChosenRecord();
};

void TestRecordsList::emptyStoreShowsOnlyEverything()
{
    RecordsFixture f;
    // The row for everything is counted too, so an empty store gives 1, not 0.
    QCOMPARE(f.pane->getNumberOfItems(), 1);
    QCOMPARE(f.name(0), QStringLiteral("Everything"));
    const QModelIndex everything = f.pane->model()->index(0);
    QCOMPARE(everything.data(ContactsListModel::DescriptionRole).toString(),
             QStringLiteral("All of your pushes"));
    QCOMPARE(everything.data(ContactsListModel::IconNameRole).toString(),
             QStringLiteral("all-device"));
    QVERIFY(!(f.pane->model()->flags(everything) & Qt::ItemIsEditable));
}

void TestRecordsList::rowsByKindAndName()
{
    RecordsFixture f;
    // The records are added out of order, by kind and, for the two friends, by name, so the
    // expected list can't come from the order of insertion.
    f.addRecord(R"({"iden": "s1", "active": true, "name": "weather", "tag": "w"})",
                RecordKindSubscription);
    f.addRecord(R"({"iden": "g1", "active": true, "name": "Robot"})", RecordKindGrant);
    f.addRecord(R"({"iden": "c1", "active": true, "name": "zoe", "email": "z@example.com"})",
                RecordKindContact);
    f.addRecord(R"({"iden": "c2", "active": true, "name": "Anna", "email": "a@example.com"})",
                RecordKindContact);
    f.addRecord(R"({"iden": "d1", "active": true, "nickname": "phone", "kind": "android"})",
                RecordKindDevice);
    f.addRecord(R"({"iden": "ch", "active": true, "name": "Channel", "tag": "c"})",
                RecordKindChannel);
    QStringList names;
    for (int row = 0; row < f.pane->getNumberOfItems(); ++row)
        names.append(f.name(row));
    // Kinds come first: device, friends, grant, subscription. Names order the rows within a kind,
    // so Anna precedes zoe. The channel gets no row, which is why six records and the row for
    // everything make six rows, not seven.
    QCOMPARE(names, (QStringList{QStringLiteral("Everything"), QStringLiteral("phone"),
                                 QStringLiteral("Anna"), QStringLiteral("zoe"),
                                 QStringLiteral("Robot"), QStringLiteral("weather")}));
    const auto editable = [&](int row) {
        return bool(f.pane->model()->flags(f.pane->model()->index(row)) & Qt::ItemIsEditable);
    };
    // Rows 1 and 2 are the device and the first friend, which can be renamed; rows 4 and 5 are the
    // grant and the subscription, which can't.
    QVERIFY(editable(1) && editable(2));
    QVERIFY(!editable(4) && !editable(5));
    f.pane->show();
    // Grabbing paints the pane with a row of each listed kind; only the painting itself is checked
    // here, not the pixels.
    QVERIFY(!f.pane->grab().isNull());
}

void TestRecordsList::selectionReportsRecordOrEverything()
{
    RecordsFixture f;
    f.addRecord(R"({"iden": "d1", "active": true, "nickname": "phone"})", RecordKindDevice);
    auto *selection = f.pane->tableView()->selectionModel();
    // ClearAndSelect drops the old row and takes the new one in one step. Two changes must
    // therefore give exactly two reports, with no extra one for an empty selection in between.
    selection->setCurrentIndex(f.pane->model()->index(1), QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(f.pane->model()->index(0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(f.chosen.size(), 2);
    QCOMPARE(f.chosen.at(0)->iden, QStringLiteral("d1"));
    QVERIFY(!f.chosen.at(1).has_value());
}

void TestRecordsList::selectedRowFill_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("fill");
    // The palette is built from a white button colour, so this row doesn't depend on the desktop's
    // own theme.
    QTest::newRow("light") << QPalette(Qt::white) << ContactsCellDelegate::selectionFill();
    QTest::newRow("dark") << darkPalette() << darkPalette().color(QPalette::Highlight);
}

// The chosen row: the light blue-grey, or a dark palette's own highlight.
void TestRecordsList::selectedRowFill()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, fill);
    RecordsFixture f;
    f.pane->setPalette(palette);
    f.pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.pane.get()));
    QListView *list = f.pane->tableView();
    list->selectionModel()->setCurrentIndex(f.pane->model()->index(0),
                                            QItemSelectionModel::ClearAndSelect);
    const QRect row = list->visualRect(f.pane->model()->index(0));
    // The sample lies 3 pixels inside the row's right edge, at half its height. It is mapped from
    // the viewport to the pane because the grabbed image covers the whole pane.
    const QPoint inside =
        list->viewport()->mapTo(f.pane.get(), QPoint(row.right() - 3, row.center().y()));
    QCOMPARE(f.pane->grab().toImage().pixelColor(inside).rgb(), fill.rgb());
}

void TestRecordsList::renameSendsOnlyChanges()
{
    RecordsFixture f;
    QVERIFY(f.startService());
    QVERIFY(f.list(RecordKindDevice));
    QVERIFY(f.list(RecordKindContact));
    const int device = f.rowOfKind(RecordKindDevice);
    const int contact = f.rowOfKind(RecordKindContact);
    // rowOfKind gives -1 for a missing kind, and recordAt is dereferenced on the next line, so
    // this has to hold first.
    QVERIFY(device > 0 && contact > 0);
    // Its iden is needed later to count the requests for this one friend.
    const DeviceModel friendRecord = *f.pane->model()->recordAt(contact);
    // Created before the unchanged names are set, so a signal sent for them would also be counted
    // below.
    QSignalSpy pending(f.pane.get(), &ContactsView::pendingRenamesChanged);

    // The same nickname, and the same friend name, send nothing.
    f.pane->model()->setData(f.pane->model()->index(device), f.name(device), Qt::EditRole);
    f.pane->model()->setData(f.pane->model()->index(contact), f.name(contact), Qt::EditRole);
    QCOMPARE(f.pane->pendingRenames(), 0);
    // A request sent by mistake could still be on its way; counting before the fence is answered
    // might miss it.
    QVERIFY(f.fence());
    QCOMPARE(f.requestsTo("POST", QStringLiteral("/devices/")), 0);
    QCOMPARE(f.requestsTo("POST", QStringLiteral("/contacts/")), 0);

    // A new friend name: one request, pending until its answer.
    f.pane->model()->setData(f.pane->model()->index(contact), QStringLiteral("Best Friend"),
                             Qt::EditRole);
    QCOMPARE(f.pane->pendingRenames(), 1);
    QTRY_COMPARE(f.pane->pendingRenames(), 0);
    // One signal for the step from 0 to 1 and one for the step back to 0. The two unchanged names
    // gave none.
    QCOMPARE(pending.count(), 2);
    QCOMPARE(f.requestsTo("POST", QStringLiteral("/contacts/") + friendRecord.iden), 1);
    QVERIFY(f.alerts.alerts.isEmpty());
    // Until the stream brings the new name, the row shows what was typed.
    QCOMPARE(f.name(contact), QStringLiteral("Best Friend"));
}

// A refusal is an answer from the service: the alert shows its message with a capital first
// letter, and the row keeps what was typed. A transport failure, in the next test, puts the stored
// name back.
void TestRecordsList::renameRefusedKeepsTypedName()
{
    RecordsFixture f;
    QVERIFY(f.startService());
    QVERIFY(f.list(RecordKindDevice));
    const int device = f.rowOfKind(RecordKindDevice);
    f.sim.injectFault(SimFault::error("POST", QStringLiteral("/devices/"), 400,
                                      QStringLiteral("nickname is too long")));
    f.pane->model()->setData(f.pane->model()->index(device), QStringLiteral("A new name"),
                             Qt::EditRole);
    // The count rises inside setData, before the event loop runs again, so it can be checked
    // without waiting.
    QCOMPARE(f.pane->pendingRenames(), 1);
    QTRY_COMPARE(f.pane->pendingRenames(), 0);
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.constFirst().messageText, QStringLiteral("Communication failure"));
    QCOMPARE(f.alerts.alerts.constFirst().informativeText, QStringLiteral("Nickname is too long"));
    QCOMPARE(f.name(device), QStringLiteral("A new name"));
}

void TestRecordsList::renameTransportFailureShowsStoredName()
{
    RecordsFixture f;
    QVERIFY(f.startService());
    QVERIFY(f.list(RecordKindContact));
    const int contact = f.rowOfKind(RecordKindContact);
    // Taken before the rename, as the row must return to this name afterwards.
    const QString stored = f.name(contact);
    // Every attempt dropped: the network layer sends a request again once when the
    // connection closes before any answer.
    SimFault drop = SimFault::make(SimFault::Kind::Drop, "POST", QStringLiteral("/contacts/"));
    // With -1 the fault isn't used up by the first request, so the one that is sent again is
    // dropped too.
    drop.count = -1;
    f.sim.injectFault(drop);
    f.pane->model()->setData(f.pane->model()->index(contact), QStringLiteral("Typed"),
                             Qt::EditRole);
    QTRY_COMPARE(f.pane->pendingRenames(), 0);
    QCOMPARE(f.alerts.alerts.size(), 1);
    // No answer came from the service, so the alert must not be the one used for refusals.
    QVERIFY(f.alerts.alerts.constFirst().messageText != QStringLiteral("Communication failure"));
    QCOMPARE(f.name(contact), stored);
}

// By kind the rows are 0 everything, 1 Anna, 2 Robot the grant and 3 Weather the subscription; the
// positions below rely on this order.
void TestRecordsList::rowMenuDisabledForEverythingAndGrants()
{
    RecordsFixture f;
    f.addRecord(R"({"iden": "c1", "active": true, "name": "Anna", "email": "a@example.com"})",
                RecordKindContact);
    f.addRecord(R"({"iden": "g1", "active": true, "name": "Robot"})", RecordKindGrant);
    f.addRecord(R"({"iden": "s1", "active": true, "name": "Weather", "tag": "w"})",
                RecordKindSubscription);
    QList<QString> deleting;
    // Stands in for the dialog and only notes which record it was asked to delete.
    f.pane->setDeleteSheet([&](QWidget *, const DeviceModel &r) { deleting.append(r.iden); });
    f.pane->show();
    RecordsListView *view = f.pane->tableView();
    const auto allEnabled = [](QMenu *menu, bool enabled) {
        for (QAction *item : menu->actions()) {
            if (item->isEnabled() != enabled)
                return false;
        }
        // An empty menu fails both ways, so neither the enabled nor the disabled check can pass
        // for want of items.
        return !menu->actions().isEmpty();
    };

    // Below the last row: no menu.
    QVERIFY(!view->menuForPosition(
        QPoint(10, view->visualRect(f.pane->model()->index(3)).bottom() + 20)));
    QMenu *menu = view->menuForPosition(f.rowCentre(0));
    QVERIFY(menu && allEnabled(menu, false));
    menu = view->menuForPosition(f.rowCentre(2)); // the grant
    QVERIFY(menu && allEnabled(menu, false));

    // An unselected friend: selected (and so reported), menu enabled.
    f.chosen.clear();
    menu = view->menuForPosition(f.rowCentre(1));
    QVERIFY(menu && allEnabled(menu, true));
    QCOMPARE(f.chosen.size(), 1);
    QCOMPARE(f.chosen.constFirst()->iden, QStringLiteral("c1"));
    // The action works on the selected record, which the menu request has just made c1.
    f.pane->deleteAction()->trigger();
    QCOMPARE(deleting, QStringList{QStringLiteral("c1")});
    menu = view->menuForPosition(f.rowCentre(3));
    QVERIFY(menu && allEnabled(menu, true));

    // Without the delete sheet the item stays disabled; so do the add items without theirs.
    f.pane->setDeleteSheet({});
    menu = view->menuForPosition(f.rowCentre(1));
    QVERIFY(menu && allEnabled(menu, false));
    QVERIFY(!f.pane->addFriendAction()->isEnabled());
    QVERIFY(!f.pane->addSubscriptionAction()->isEnabled());
    int opened = 0;
    // The action is enabled as soon as a sheet is set, without a menu being asked for first.
    f.pane->setAddFriendSheet([&](QWidget *) { ++opened; });
    QVERIFY(f.pane->addFriendAction()->isEnabled());
    f.pane->addFriendAction()->trigger();
    QCOMPARE(opened, 1);
}

void TestRecordsList::reloadKeepsChosenRecord()
{
    RecordsFixture f;
    f.addRecord(R"({"iden": "c1", "active": true, "name": "Bob", "email": "b@example.com"})",
                RecordKindContact);
    auto *selection = f.pane->tableView()->selectionModel();
    selection->setCurrentIndex(f.pane->model()->index(1), QItemSelectionModel::ClearAndSelect);
    // Drops the report of the selection just made, so that the checks below see only what the
    // reloads cause.
    f.chosen.clear();
    // A record sorted above it moves it down; it stays chosen and nothing is reported.
    f.addRecord(R"({"iden": "c0", "active": true, "name": "Anna", "email": "a@example.com"})",
                RecordKindContact);
    QCOMPARE(selection->selectedRows().constFirst().row(), 2);
    QVERIFY(f.chosen.isEmpty());
    // The chosen record goes: back to everything.
    f.addRecord(R"({"iden": "c1", "active": false})", RecordKindContact);
    // Anna is still there in row 1, but the selection goes to row 0 and not to a neighbour, and
    // the change is reported once.
    QCOMPARE(selection->selectedRows().constFirst().row(), 0);
    QCOMPARE(f.chosen.size(), 1);
    QVERIFY(!f.chosen.constFirst().has_value());
}

QTEST_MAIN(TestRecordsList)
#include "tst_records_list.moc"
