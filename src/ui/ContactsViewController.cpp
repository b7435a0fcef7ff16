/*
 * Fills the list from the model, wires its gestures to handlers and keeps one record chosen across
 * reloads. An edited name reaches renameItemAtRow through the model's signal, goes to the service
 * client and is answered in callback or errback, with renames counting the requests still
 * unanswered. Store changes run reloadDevices, whose reloading flag keeps a restored selection
 * from being reported. The sheets are functions handed in later; until one is set, its action
 * stays disabled and its handler does nothing.
 */
#include "ContactsViewController.h"

#include "Alert.h"
#include "AlertPresenter.h"
#include "ContactsCellDelegate.h"
#include "ContactsListModel.h"
#include "ErrorText.h"
#include "EventHub.h"
#include "OrvendelAPI.h"
#include "RecordKind.h"
#include "RecordsListView.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

ContactsViewController::ContactsViewController(LocalStore &store, EventHub *hub,
                                               AlertPresenter *alertPresenter, ApiSource source,
                                               QWidget *parent)
    : QWidget(parent), alerts(alertPresenter), api(std::move(source)),
      records(new ContactsListModel(store, this)), cells(new ContactsCellDelegate(this)),
      table(new RecordsListView(this)), menu(new QMenu(this)), adds(new QMenu(this)),
      addTool(new QToolButton(this))
{
    table->setObjectName(QStringLiteral("recordsTable"));
    table->setAccessibleName(QStringLiteral("Devices, friends and subscriptions"));
    table->setModel(records);
    table->setItemDelegate(cells);
    table->setUniformItemSizes(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setRowMenu(menu);
    table->setMenuRule([this](int row) { return shouldDisableMenuForRow(row); });
    // Connected after setModel, since setModel gives the view a new selection model and an earlier
    // connection would stay on the old one.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ContactsViewController::tableViewSelectionDidChange);
    connect(records, &ContactsListModel::renameRequested, this,
            &ContactsViewController::renameItemAtRow);

    deleteItem =
        menu->addAction(QStringLiteral("Delete…"), this, &ContactsViewController::deleteDevice);
    // The rule reads deleteSheet when it is asked, so a sheet set after construction counts; items
    // other than Delete are not held back by it.
    table->setItemAvailability(
        [this](QAction *item) { return item != deleteItem || static_cast<bool>(deleteSheet); });
    addFriendItem =
        adds->addAction(QStringLiteral("Add friend…"), this, &ContactsViewController::addFriend);
    addSubscriptionItem = adds->addAction(QStringLiteral("Add subscription…"), this,
                                          &ContactsViewController::addSubscription);

    addTool->setObjectName(QStringLiteral("addButton"));
    addTool->setText(QStringLiteral("+"));
    addTool->setToolTip(QStringLiteral("Add a friend or a subscription"));
    addTool->setAccessibleName(QStringLiteral("Add"));
    addTool->setAutoRaise(true);
    connect(addTool, &QToolButton::clicked, this, &ContactsViewController::add);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(addTool);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table, 1);
    layout->addLayout(bar);

    if (hub)
        connect(hub, &EventHub::NotificationDevicesUpdated, this,
                &ContactsViewController::reloadDevices);
    // Rows must exist before row 0 can be chosen. The selection signal is already connected, so
    // that choice is reported here, before a caller can have connected to userSelectedDevice.
    loadDevices();
    // "Everything" is what the pushes list shows at first.
    table->selectionModel()->setCurrentIndex(records->index(0),
                                             QItemSelectionModel::ClearAndSelect);
    updateActions();
}

ContactsViewController::~ContactsViewController() = default;

void ContactsViewController::loadDevices()
{
    records->loadDevices();
}

// Finds the chosen record again by iden, since a reload can shift rows: a record chosen at row 3
// and now at row 5 gets row 5 selected, silently. Row 0 is matched by position instead; -1 means
// nothing was chosen, and then nothing is selected here.
void ContactsViewController::reloadDevices()
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.constFirst().row();
    // Read before loadDevices, because the index belongs to the rows as they were.
    const QString iden =
        row > 0 ? records->data(selected.constFirst(), ContactsListModel::IdenRole).toString()
                : QString();
    reloading = true;
    loadDevices();
    // The chosen record stays chosen wherever it moved; a reload is not the user's choice.
    const int now = row == 0 ? 0 : (row > 0 ? records->rowOfIden(iden) : -1);
    if (now >= 0)
        table->selectionModel()->setCurrentIndex(records->index(now),
                                                 QItemSelectionModel::ClearAndSelect);
    // Cleared before the fallback below, so that the move to row 0 is reported and listeners let
    // go of the lost record.
    reloading = false;
    // A chosen record that has gone leaves the pushes of everything shown.
    if (row > 0 && now < 0)
        table->selectionModel()->setCurrentIndex(records->index(0),
                                                 QItemSelectionModel::ClearAndSelect);
}

int ContactsViewController::getNumberOfItems() const
{
    return records->rowCount();
}

// Nothing is sent and the counter stays as it is when the row has no record, there is no client,
// the name is unchanged or the kind cannot be renamed. Devices are compared by nickname, contacts
// by name.
void ContactsViewController::renameItemAtRow(int row, const QString &name)
{
    const std::optional<DeviceModel> record = records->recordAt(row);
    OrvendelAPI *client = api ? api() : nullptr;
    if (!record || !client)
        return;
    const ResultCallback rc(
        this, [this](const QJsonValue &reply) { callback(reply); },
        [this](const ServiceError &error) { errback(error); });
    switch (record->lumrikDType.value_or(-1)) {
    case RecordKindDevice:
        if (name == record->nickname)
            return;
        client->setDeviceNick(record->iden, name, rc);
        break;
    case RecordKindContact:
        if (name == record->name)
            return;
        client->setContactName(record->iden, name, rc);
        break;
    default:
        return;
    }
    // Reached only after a request was handed over. Each answer takes one off again, so two
    // renames in flight read 2, then 1, then 0.
    setPendingRenames(renames + 1);
}

void ContactsViewController::callback(const QJsonValue &reply)
{
    setPendingRenames(renames - 1);
    // A refused name stays as typed; the list is not reloaded.
    if (Alert::isErrorEnvelope(reply) && alerts)
        alerts->showAlert(Alert::failure(reply), window());
}

void ContactsViewController::errback(const ServiceError &error)
{
    setPendingRenames(renames - 1);
    // Rereads the records, so the row shows the stored name instead of the typed one.
    reloadDevices();
    if (alerts)
        alerts->showAlert(ErrorText::alertFor(error), window());
}

void ContactsViewController::setPendingRenames(qint64 value)
{
    renames = value;
    emit pendingRenamesChanged(renames);
}

// One test covers -1 for no row and 0 for "Everything"; rows without a record come next. A false
// result therefore means recordAt has a value, which deleteDevice relies on.
bool ContactsViewController::shouldDisableMenuForRow(int row) const
{
    if (row <= 0)
        return true;
    const std::optional<DeviceModel> record = records->recordAt(row);
    return !record || record->lumrikDType.value_or(-1) == RecordKindGrant;
}

void ContactsViewController::add()
{
    adds->popup(addTool->mapToGlobal(QPoint(0, addTool->height())));
}

void ContactsViewController::addFriend()
{
    // Calling an empty std::function throws, hence the test even though the action is disabled
    // without a sheet.
    if (addFriendSheet)
        addFriendSheet(window());
}

void ContactsViewController::addSubscription()
{
    if (addSubscriptionSheet)
        addSubscriptionSheet(window());
}

// Works on the selected row. The dereference of recordAt is covered by the shouldDisableMenuForRow
// test before it.
void ContactsViewController::deleteDevice()
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty() || !deleteSheet || shouldDisableMenuForRow(selected.constFirst().row()))
        return;
    deleteSheet(window(), *records->recordAt(selected.constFirst().row()));
}

void ContactsViewController::setAddFriendSheet(Sheet sheet)
{
    addFriendSheet = std::move(sheet);
    updateActions();
}

void ContactsViewController::setAddSubscriptionSheet(Sheet sheet)
{
    addSubscriptionSheet = std::move(sheet);
    updateActions();
}

void ContactsViewController::setDeleteSheet(DeleteSheet sheet)
{
    deleteSheet = std::move(sheet);
    updateActions();
}

// Quiet during a reload and when the selection becomes empty, so listeners keep the last record
// they were told of.
void ContactsViewController::tableViewSelectionDidChange()
{
    if (reloading)
        return;
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    emit userSelectedDevice(records->recordAt(selected.constFirst().row()));
}

void ContactsViewController::updateActions()
{
    // Sheets that have not been built are offered disabled.
    addFriendItem->setEnabled(static_cast<bool>(addFriendSheet));
    addSubscriptionItem->setEnabled(static_cast<bool>(addSubscriptionSheet));
    deleteItem->setEnabled(static_cast<bool>(deleteSheet));
}
