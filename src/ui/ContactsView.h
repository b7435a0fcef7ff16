#pragma once

#include "DeviceModel.h"
#include "ServiceError.h"

#include <QJsonValue>
#include <QWidget>
#include <functional>
#include <optional>

class AlertPresenter;
class ContactsCellDelegate;
class ContactsListModel;
class EventHub;
class LocalStore;
class OrvendelAPI;
class QAction;
class QMenu;
class QToolButton;
class RecordsListView;

// The left pane of the main window: "Everything" and the account's devices, friends, grants
// and subscriptions. Reports the chosen record, renames devices and friends in place on the
// service, and offers a row menu and an add menu whose items open the management sheets.
class ContactsView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint64 pendingRenames READ pendingRenames NOTIFY pendingRenamesChanged)
public:
    using ApiSource = std::function<OrvendelAPI *()>;
    // Opens a sheet on `window`.
    using Sheet = std::function<void(QWidget *window)>;
    // Opens the delete sheet for the record on `window`.
    using DeleteSheet = std::function<void(QWidget *window, const DeviceModel &record)>;

    // hub (not owned, may be null) announces store changes; alerts (not owned) shows failures.
    ContactsView(LocalStore &store, EventHub *hub, AlertPresenter *alerts, ApiSource api,
                 QWidget *parent = nullptr);
    ~ContactsView() override;

    void loadDevices();
    // loadDevices, keeping the chosen record chosen.
    void reloadDevices();
    int getNumberOfItems() const;

    void renameItemAtRow(int row, const QString &name);
    qint64 pendingRenames() const { return renames; }
    // Everything and grants have nothing the row menu could do.
    bool shouldDisableMenuForRow(int row) const;

    void add();
    void addFriend();
    void addSubscription();
    void deleteDevice();
    void setAddFriendSheet(Sheet sheet);
    void setAddSubscriptionSheet(Sheet sheet);
    void setDeleteSheet(DeleteSheet sheet);

    RecordsListView *tableView() const { return table; }
    ContactsListModel *model() const { return records; }
    QMenu *rowMenu() const { return menu; }
    QMenu *addMenu() const { return adds; }
    QToolButton *addButton() const { return addTool; }
    QAction *deleteAction() const { return deleteItem; }
    QAction *addFriendAction() const { return addFriendItem; }
    QAction *addSubscriptionAction() const { return addSubscriptionItem; }

signals:
    // The chosen record, or none for "Everything".
    void userSelectedDevice(const std::optional<DeviceModel> &record);
    void pendingRenamesChanged(qint64 pending);

private:
    void tableViewSelectionDidChange();
    void renamed(const QJsonValue &reply);
    void renameFailed(const ServiceError &error);
    void setPendingRenames(qint64 value);
    void updateActions();

    AlertPresenter *alerts;
    ApiSource api;
    ContactsListModel *records;
    ContactsCellDelegate *cells;
    RecordsListView *table;
    QMenu *menu;
    QMenu *adds;
    QToolButton *addTool;
    QAction *deleteItem;
    QAction *addFriendItem;
    QAction *addSubscriptionItem;
    Sheet addFriendSheet;
    Sheet addSubscriptionSheet;
    DeleteSheet deleteSheet;
    qint64 renames = 0;
    bool reloading = false;
};
