/*
 * Shows the list of pushes with their count below it and reports the user's choice through
 * userSelectedPush. Reading is put off until the first show or the first accessor that needs rows;
 * before that, filters are only noted and hub signals are ignored. After that, each reload of the
 * list takes the same steps: note the selected row ids, reset the model, select those ids again
 * without reporting it, and update the count. Deleting hands the selected idens to the sheet given
 * by setDeleteSheet and removes nothing here.
 */
#include "PushesView.h"

#include "EventHub.h"
#include "LocalStore.h"
#include "PushesCellDelegate.h"
#include "PushesListModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

PushesView::PushesView(LocalStore &localStore, const Preferences &preferences, EventHub *hub,
                       QWidget *parent)
    : QWidget(parent), store(localStore),
      pushes(new PushesListModel(localStore, preferences, this)),
      cells(new PushesCellDelegate(this)), table(new QListView(this)), items(new QLabel(this)),
      deleteItem(new QAction(tr("Delete"), this))
{
    table->setObjectName(QStringLiteral("pushesTable"));
    table->setAccessibleName(tr("Pushes"));
    table->setModel(pushes);
    table->setItemDelegate(cells);
    // Every row has the same height, so the view lays out 100,000 rows without asking each.
    table->setUniformItemSizes(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // setModel gives the table its selection model, so this connection has to come after it.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PushesView::tableViewSelectionDidChange);

    deleteItem->setShortcut(QKeySequence::Delete);
    // The key works only while the table or a child of it has the focus, so Delete keeps its usual
    // meaning in text fields elsewhere in the window.
    deleteItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteItem, &QAction::triggered, this, &PushesView::deleteSelectedPushes);
    table->addAction(deleteItem);

    items->setObjectName(QStringLiteral("itemsLabel"));
    items->setAlignment(Qt::AlignCenter);
    items->setContentsMargins(0, 4, 0, 4);
    QPalette muted = items->palette();
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    items->setPalette(muted);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table, 1);
    layout->addWidget(items);

    if (hub) {
        connect(hub, &EventHub::NotificationPushesUpdated, this, &PushesView::reloadPushes);
        connect(hub, &EventHub::NotificationDevicesUpdated, this, &PushesView::loadDevices);
    }
    updateItemsLabel();
    updateActions();
}

PushesView::~PushesView() = default;

void PushesView::start()
{
    // Set first, because the two loads below return at once while it is false, and because a
    // listener that calls tableView() or model() during the signal must not start the view again.
    started = true;
    loadDevices();
    loadPushes();
    // The first push is reported without its row being selected; an empty list reports nothing.
    if (pushes->rowCount() > 0)
        emit userSelectedPush(pushes->pushAt(0));
}

void PushesView::startOnce()
{
    if (!started)
        start();
}

void PushesView::showEvent(QShowEvent *event)
{
    startOnce();
    QWidget::showEvent(event);
}

QListView *PushesView::tableView()
{
    startOnce();
    return table;
}

QLabel *PushesView::itemsLabel()
{
    startOnce();
    return items;
}

// Unlike tableView(), this does not start the view, so asking for the focus widget reads nothing
// from the store.
QWidget *PushesView::focusTarget() const
{
    return table;
}

PushesListModel *PushesView::model()
{
    startOnce();
    return pushes;
}

void PushesView::loadDevices()
{
    // An update that comes this early can be dropped, since start() reads the records anyway.
    if (!started)
        return;
    pushes->loadDevices();
    // The names of the rows on screen may have changed.
    table->viewport()->update();
}

void PushesView::loadPushes()
{
    if (!started)
        return;
    // Taken before the reset, which clears the selection. Row ids are noted and not row numbers,
    // because a new push at the top moves the others down.
    const QList<qint64> kept = selectedRowIds();
    pushes->loadPushes();
    restoreSelection(kept);
    updateItemsLabel();
}

void PushesView::reloadPushes()
{
    loadPushes();
}

void PushesView::setPushesFilter(const QString &text)
{
    if (!started) {
        // Noted for the first load, together with the record filter set so far.
        pushes->setFilters(text, pushes->deviceFilter());
        return;
    }
    const QList<qint64> kept = selectedRowIds();
    pushes->setPushesFilter(text);
    restoreSelection(kept);
    updateItemsLabel();
}

void PushesView::setDeviceFilter(const std::optional<DeviceModel> &record)
{
    if (!started) {
        pushes->setFilters(pushes->filter(), record);
        return;
    }
    const QList<qint64> kept = selectedRowIds();
    pushes->setDeviceFilter(record);
    restoreSelection(kept);
    updateItemsLabel();
}

void PushesView::setClock(AgeText::Clock clock)
{
    pushes->setClock(std::move(clock));
    // Ages are computed at each drawing, so a repaint is enough to show them by the new clock.
    table->viewport()->update();
}

int PushesView::getNumberOfItems()
{
    startOnce();
    return pushes->rowCount();
}

QString PushesView::itemsText(qsizetype count)
{
    return count >= 1 ? tr("%n items", nullptr, int(count)) : tr("No items");
}

QStringList PushesView::selectedIdens()
{
    startOnce();
    QModelIndexList rows = table->selectionModel()->selectedRows();
    // selectedRows() promises no order; sorting gives the idens from top to bottom.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList idens;
    for (const QModelIndex &row : rows)
        idens.append(pushes->pushAt(row.row()).iden);
    return idens;
}

bool PushesView::selectPush(const QString &iden)
{
    startOnce();
    // A push that the store doesn't know, or that the current filters hide, gives false and leaves
    // the selection as it was.
    const std::optional<qint64> rowId = store.rowIdOfPush(iden);
    const QList<int> rows = rowId ? pushes->rowsOf({*rowId}) : QList<int>();
    if (rows.isEmpty())
        return false;
    const QModelIndex index = pushes->index(rows.constFirst());
    // The change reaches tableViewSelectionDidChange as a click would, so the push is reported
    // too, unless it already was the only one selected.
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    table->scrollTo(index);
    return true;
}

void PushesView::deleteSelectedPushes()
{
    const QStringList idens = selectedIdens();
    if (idens.isEmpty() || !deleteSheet)
        return;
    deleteSheet(window(), idens);
}

void PushesView::setDeleteSheet(DeleteSheet sheet)
{
    deleteSheet = std::move(sheet);
    updateActions();
}

void PushesView::tableViewSelectionDidChange()
{
    // Comes before the test below, so the Delete action follows the selection during a restore as
    // well.
    updateActions();
    if (restoring)
        return;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // Clearing the selection reports nothing, so the push reported last stays in place; selecting
    // several rows does report none.
    if (rows.isEmpty())
        return;
    if (rows.size() == 1)
        emit userSelectedPush(pushes->pushAt(rows.constFirst().row()));
    else
        emit userSelectedPush(std::nullopt);
}

void PushesView::updateItemsLabel()
{
    items->setText(itemsText(pushes->rowCount()));
}

void PushesView::updateActions()
{
    // Both conditions can change on their own, so setDeleteSheet and the selection handler each
    // call this.
    deleteItem->setEnabled(deleteSheet && table->selectionModel()->hasSelection());
}

// Takes the ids straight from the list without building rows, so a large selection does not read
// its pushes.
QList<qint64> PushesView::selectedRowIds() const
{
    QList<qint64> ids;
    const QList<qint64> &listed = pushes->pushes().rowIds();
    for (const QModelIndex &row : table->selectionModel()->selectedRows()) {
        if (row.row() < listed.size())
            ids.append(listed.at(row.row()));
    }
    return ids;
}

void PushesView::restoreSelection(const QList<qint64> &rowIds)
{
    // The same pushes stay selected wherever the reload moved them; a reload is not a
    // selection by the user, so nothing is reported.
    restoring = true;
    // With rows 2 and 5 selected and one new push on top, rows 3 and 6 are selected afterwards. A
    // push that a filter hides drops out, and widening the filter later does not select it again.
    QItemSelection selection;
    for (int row : pushes->rowsOf(rowIds))
        selection.select(pushes->index(row), pushes->index(row));
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    restoring = false;
    // The model reset clears the selection without a signal, so if no push is selected again, the
    // Delete action would stay enabled without this call.
    updateActions();
}

#include "moc_PushesView.cpp"
