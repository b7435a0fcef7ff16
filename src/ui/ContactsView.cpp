/*
 * Combines the records list, its row menu and the add button, and reports the user's choice of
 * record. The sheets for adding and deleting are functions handed in later; until one is set, its
 * action stays disabled. An edited name travels from the model's signal to a service request, and
 * the number of requests still open is published. Reloads go through a routine that restores the
 * selection by identifier, because rows can move.
 */
#include "ContactsView.h"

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

ContactsView::ContactsView(LocalStore &store, EventHub *hub, AlertPresenter *alertPresenter,
                           ApiSource source, QWidget *parent)
    : QWidget(parent), alerts(alertPresenter), api(std::move(source)),
      records(new ContactsListModel(store, this)), cells(new ContactsCellDelegate(this)),
      table(new RecordsListView(this)), menu(new QMenu(this)), adds(new QMenu(this)),
      addTool(new QToolButton(this))
{
    table->setObjectName(QStringLiteral("recordsTable"));
    table->setAccessibleName(tr("Devices, friends and subscriptions"));
    table->setModel(records);
    table->setItemDelegate(cells);
    table->setUniformItemSizes(true);
    // With single selection, the first selected row is the whole selection; the handlers below
    // rely on that.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setRowMenu(menu);
    table->setMenuRule([this](int row) { return shouldDisableMenuForRow(row); });
    // setModel() gives the table a new selection model, so this connection must be made after it.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ContactsView::tableViewSelectionDidChange);
    connect(records, &ContactsListModel::renameRequested, this, &ContactsView::renameItemAtRow);

    deleteItem = menu->addAction(tr("Delete…"), this, &ContactsView::deleteDevice);
    // The table asks again through this rule, so deletion needs a sheet there too; other items are
    // left available.
    table->setItemAvailability(
        [this](QAction *item) { return item != deleteItem || static_cast<bool>(deleteSheet); });
    addFriendItem = adds->addAction(tr("Add friend…"), this, &ContactsView::addFriend);
    addSubscriptionItem =
        adds->addAction(tr("Add subscription…"), this, &ContactsView::addSubscription);

    addTool->setObjectName(QStringLiteral("addButton"));
    addTool->setText(QStringLiteral("+"));
    addTool->setToolTip(tr("Add a friend or a subscription"));
    addTool->setAccessibleName(tr("Add"));
    addTool->setAutoRaise(true);
    connect(addTool, &QToolButton::clicked, this, &ContactsView::add);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(addTool);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table, 1);
    layout->addLayout(bar);

    // The hub is optional; without it, the list reloads here only after a failed rename or when
    // called from outside.
    if (hub)
        connect(hub, &EventHub::NotificationDevicesUpdated, this, &ContactsView::reloadDevices);
    loadDevices();
    // "Everything" is what the pushes list shows at first.
    table->selectionModel()->setCurrentIndex(records->index(0),
                                             QItemSelectionModel::ClearAndSelect);
    updateActions();
}

ContactsView::~ContactsView() = default;

// The model reset clears the selection. Use reloadDevices() once the user may have chosen
// something.
void ContactsView::loadDevices()
{
    records->loadDevices();
}

void ContactsView::reloadDevices()
{
    // Row and identifier are read first, because the reset invalidates these indexes. Row -1
    // stands for no selection, and 0 for "Everything", which has no identifier.
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.constFirst().row();
    const QString iden =
        row > 0 ? records->data(selected.constFirst(), ContactsListModel::IdenRole).toString()
                : QString();
    // While this is set, selection changes are not reported. If a record moves from row 3 to row
    // 5, it is selected again without listeners hearing of it.
    reloading = true;
    loadDevices();
    // The chosen record stays chosen wherever it moved; a reload is not the user's choice.
    const int now = row == 0 ? 0 : (row > 0 ? records->rowOfIden(iden) : -1);
    if (now >= 0)
        table->selectionModel()->setCurrentIndex(records->index(now),
                                                 QItemSelectionModel::ClearAndSelect);
    // The flag is lifted before the fallback below, so listeners do learn that the choice is now
    // "Everything".
    reloading = false;
    // A chosen record that has gone leaves the pushes of everything shown.
    if (row > 0 && now < 0)
        table->selectionModel()->setCurrentIndex(records->index(0),
                                                 QItemSelectionModel::ClearAndSelect);
}

int ContactsView::getNumberOfItems() const
{
    return records->rowCount();
}

void ContactsView::renameItemAtRow(int row, const QString &name)
{
    const std::optional<DeviceModel> record = records->recordAt(row);
    // The client is fetched anew for each rename, and both the source and its result may be empty.
    OrvendelAPI *client = api ? api() : nullptr;
    if (!record || !client)
        return;
    const ResultCallback rc(
        this, [this](const QJsonValue &reply) { renamed(reply); },
        [this](const ServiceError &error) { renameFailed(error); });
    // Only devices and contacts are renamed, each compared with its own field. An unchanged name
    // or another kind returns early, so the count below rises only for a request that was made.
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
    setPendingRenames(renames + 1);
}

void ContactsView::renamed(const QJsonValue &reply)
{
    // Each of the two outcomes lowers the count once: two renames in flight give 2, then 1, then
    // 0.
    setPendingRenames(renames - 1);
    // A refused name stays as typed; the list is not reloaded.
    if (Alert::isErrorEnvelope(reply) && alerts)
        alerts->showAlert(Alert::failure(reply), window());
}

void ContactsView::renameFailed(const ServiceError &error)
{
    setPendingRenames(renames - 1);
    // Reloading drops the typed name, so the row shows the stored one again, unlike a refusal
    // carried in a reply.
    reloadDevices();
    if (alerts)
        alerts->showAlert(ErrorText::alertFor(error), window());
}

void ContactsView::setPendingRenames(qint64 value)
{
    renames = value;
    emit pendingRenamesChanged(renames);
}

// Also decides whether deleteDevice() may act, so changing this rule changes what can be deleted.
bool ContactsView::shouldDisableMenuForRow(int row) const
{
    if (row <= 0)
        return true;
    const std::optional<DeviceModel> record = records->recordAt(row);
    return !record || record->lumrikDType.value_or(-1) == RecordKindGrant;
}

void ContactsView::add()
{
    // popup() returns at once; the chosen action arrives later through its own slot. The point is
    // the button's lower left corner in screen coordinates.
    adds->popup(addTool->mapToGlobal(QPoint(0, addTool->height())));
}

void ContactsView::addFriend()
{
    if (addFriendSheet)
        addFriendSheet(window());
}

void ContactsView::addSubscription()
{
    if (addSubscriptionSheet)
        addSubscriptionSheet(window());
}

void ContactsView::deleteDevice()
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    // The rule also guarantees that a record exists, which makes the dereference below valid.
    if (selected.isEmpty() || !deleteSheet || shouldDisableMenuForRow(selected.constFirst().row()))
        return;
    deleteSheet(window(), *records->recordAt(selected.constFirst().row()));
}

// An empty function is accepted and disables the action again; the same goes for the other two
// setters.
void ContactsView::setAddFriendSheet(Sheet sheet)
{
    addFriendSheet = std::move(sheet);
    updateActions();
}

void ContactsView::setAddSubscriptionSheet(Sheet sheet)
{
    addSubscriptionSheet = std::move(sheet);
    updateActions();
}

void ContactsView::setDeleteSheet(DeleteSheet sheet)
{
    deleteSheet = std::move(sheet);
    updateActions();
}

void ContactsView::tableViewSelectionDidChange()
{
    if (reloading)
        return;
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    // An empty selection is not reported, so listeners keep the last choice.
    if (selected.isEmpty())
        return;
    // "Everything" is sent as an empty optional, since row 0 has no record.
    emit userSelectedDevice(records->recordAt(selected.constFirst().row()));
}

void ContactsView::updateActions()
{
    // Sheets that have not been built are offered disabled.
    addFriendItem->setEnabled(static_cast<bool>(addFriendSheet));
    addSubscriptionItem->setEnabled(static_cast<bool>(addSubscriptionSheet));
    deleteItem->setEnabled(static_cast<bool>(deleteSheet));
}

#include "moc_ContactsView.cpp"
