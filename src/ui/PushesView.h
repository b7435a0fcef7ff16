#pragma once

#include "AgeText.h"
#include "DeviceModel.h"
#include "PushModel.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class EventHub;
class LocalStore;
class Preferences;
class PushesCellDelegate;
class PushesListModel;
class QAction;
class QLabel;
class QListView;

// The middle pane of the main window: the pushes of the store, narrowed by the chosen record
// and the search text, with a row count under the list. Reports the selected push, reloads
// when the store's pushes change (keeping the selected pushes selected) and redraws names
// when its records change. Reads nothing until it is first shown or asked for its rows: the
// main window is built hidden at launch, and most runs never open it.
class PushesView : public QWidget
{
    Q_OBJECT
public:
    // Opens the delete sheet for the given push identifiers on `window`.
    using DeleteSheet = std::function<void(QWidget *window, const QStringList &idens)>;

    // hub (not owned, may be null) announces store changes.
    PushesView(LocalStore &store, const Preferences &preferences, EventHub *hub,
               QWidget *parent = nullptr);
    ~PushesView() override;

    // Loads the records and the pushes, then announces the newest push (awakeFromNib).
    void start();
    bool isStarted() const { return started; }

    void loadDevices();
    void loadPushes();
    void reloadPushes();
    void setPushesFilter(const QString &text);
    void setDeviceFilter(const std::optional<DeviceModel> &record);
    void setClock(AgeText::Clock clock);

    int getNumberOfItems();
    // "%ld items" for one or more, "No items" for none.
    static QString itemsText(qsizetype count);

    // The identifiers of the selected pushes, in row order.
    QStringList selectedIdens();
    // Selects the row of that push, when it is listed; false otherwise.
    bool selectPush(const QString &iden);
    void deleteSelectedPushes();
    void setDeleteSheet(DeleteSheet sheet);

    // These start the pane first.
    QListView *tableView();
    // The list for placing it in a focus chain: unlike tableView(), reads nothing.
    QWidget *focusTarget() const;
    QLabel *itemsLabel();
    PushesListModel *model();
    QAction *deleteAction() const { return deleteItem; }

signals:
    // Exactly one selected push, or none for two or more.
    void userSelectedPush(const std::optional<PushModel> &push);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startOnce();
    void tableViewSelectionDidChange();
    void updateItemsLabel();
    void updateActions();
    QList<qint64> selectedRowIds() const;
    void restoreSelection(const QList<qint64> &rowIds);

    LocalStore &store;
    PushesListModel *pushes;
    PushesCellDelegate *cells;
    QListView *table;
    QLabel *items;
    QAction *deleteItem;
    DeleteSheet deleteSheet;
    bool restoring = false;
    bool started = false;
};
