#pragma once

#include "DeviceModel.h"
#include "DragZoneView.h"
#include "PushModel.h"
#include "ShareRequest.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class AccountHeader;
class AlertPresenter;
class ContactsView;
class DetailsPane;
class EventHub;
class LocalStore;
class Preferences;
class OrvendelAPI;
class PushesView;
class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class RefreshChain;

// The main window of a signed-in user: the records list, the pushes list with its search
// field and refresh button, and the details of one push, side by side. Choosing a record
// narrows the pushes, choosing a push shows it; the toolbar opens the send and SMS windows
// and the settings window. Windows that are not built yet are offered as disabled actions.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    using ApiSource = std::function<OrvendelAPI *()>;
    // Opens a window (a sheet on `window`, or an ordinary window for the settings).
    using WindowOpener = std::function<void(QWidget *window)>;
    using ShareOpener = std::function<void(QWidget *window, const ShareRequest &request)>;

    // The store and hub outlive the window; alerts (not owned, may be null) shows failures;
    // `api` gives the signed-in account's client, null while signed out.
    MainWindow(LocalStore &store, const Preferences &preferences, EventHub *hub,
               AlertPresenter *alerts, ApiSource api, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows that push in the details pane (none empties it).
    void userSelectedPush(const std::optional<PushModel> &push);
    // Narrows the pushes list to that record (none: every push).
    void userSelectedDevice(const std::optional<DeviceModel> &record);
    // Selects the push in the pushes list when it is listed, and shows it.
    void viewPush(const PushModel &push);
    // The search field's text becomes the pushes list's search.
    void setFilter();
    void refresh();

    void showPreferencesWindow();
    void sendPush();
    void sendSms();
    void shareFile(const QUrl &file);
    void shareLink(const QString &url, const QString &title);
    void shareText(const QString &text);

    void setPreferencesOpener(WindowOpener opener);
    void setSendPushOpener(WindowOpener opener);
    void setSendSmsOpener(WindowOpener opener);
    void setShareOpener(ShareOpener opener);
    // Files, links, text and images dropped on the window go to these handlers, as drops on
    // the tray panel do.
    void setDropHandlers(QObject *context, DragZoneView::Handlers handlers);

    void setConnected(bool connected);

    // What the details pane shows now.
    const std::optional<PushModel> &shownPush() const { return detailsPush; }
    PushesView *pushesView() const { return pushes; }
    // The details pane; the application sets its URL opener, addresses, downloads folder and
    // the openers of the delete and share sheets.
    DetailsPane *detailsPane() const { return details; }
    ContactsView *contactsView() const { return contacts; }
    AccountHeader *accountHeader() const { return header; }
    RefreshChain *refreshChain() const { return chain; }
    QLineEdit *searchField() const { return search; }
    QToolButton *refreshButton() const { return refreshTool; }
    QAction *quitAction() const { return quitItem; }
    QSplitter *splitView() const { return splitter; }
    DragZoneView *dropZone() const { return drops; }
    QAction *sendPushAction() const { return sendPushItem; }
    QAction *sendSmsAction() const { return sendSmsItem; }
    QAction *settingsAction() const { return settingsItem; }
    QAction *findAction() const { return findItem; }
    QAction *refreshAction() const { return refreshItem; }

signals:
    // "Quit Lumrik" in the window's menu, or Ctrl+Q.
    void quitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    // Drops outside the panes (on the toolbar) are taken as the zone under the panes takes them.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *makeRecordsPane();
    QWidget *makePushesPane();
    QWidget *makeDetailsPane();
    void showRefreshState(bool running);
    void updateActions();

    LocalStore &store;
    AccountHeader *header = nullptr;
    ContactsView *contacts = nullptr;
    PushesView *pushes = nullptr;
    RefreshChain *chain = nullptr;
    QSplitter *splitter = nullptr;
    DragZoneView *drops = nullptr;
    QLineEdit *search = nullptr;
    QMetaObject::Connection focusWatch;
    QToolButton *refreshTool = nullptr;
    QAction *quitItem = nullptr;
    DetailsPane *details = nullptr;
    QAction *sendPushItem = nullptr;
    QAction *sendSmsItem = nullptr;
    QAction *settingsItem = nullptr;
    QAction *findItem = nullptr;
    QAction *refreshItem = nullptr;
    WindowOpener preferencesOpener;
    WindowOpener sendPushOpener;
    WindowOpener sendSmsOpener;
    ShareOpener shareOpener;
    std::optional<PushModel> detailsPush;
};
