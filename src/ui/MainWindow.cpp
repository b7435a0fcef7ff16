/*
 * Builds the main window, three panes side by side in a splitter, and passes selections between
 * them. A record chosen in the first pane filters the pushes in the second, and a push chosen
 * there is shown in the third and remembered in detailsPush. Sending, sharing and preferences open
 * through functions handed in by setters; the toolbar actions for sending and preferences stay
 * disabled until theirs arrives. Refreshing is left to the chain, whose running state comes back
 * to the refresh button. Drags over the window are decided by the drop zone that lies under the
 * panes.
 */
#include "MainWindow.h"

#include "DetailsPane.h"

#include "AccountHeader.h"
#include "ContactsView.h"
#include "DragZoneView.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "PushTexts.h"
#include "PushesView.h"
#include "RefreshChain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon themeIcon(const QString &name, QStyle::StandardPixmap fallback)
{
    // The style's standard icon is used when the icon theme has none of that name.
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback));
}

// The tooltip of an action with a shortcut names the keys too.
void showShortcutInToolTip(QAction *action)
{
    // For example, Settings with Ctrl and comma becomes "Settings (Ctrl+,)", while an action
    // without keys shows its bare text. The ampersand that marks a mnemonic is removed from a
    // copy, so the action's own text keeps it.
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    action->setToolTip(keys.isEmpty() ? action->text().remove(QLatin1Char('&'))
                                      : QStringLiteral("%1 (%2)").arg(
                                            action->text().remove(QLatin1Char('&')), keys));
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is painted in the foreground colour, so this role makes it a soft line
    // instead of one as dark as the text.
    line->setForegroundRole(QPalette::Midlight);
    return line;
}

} // namespace

MainWindow::MainWindow(LocalStore &localStore, const Preferences &preferences, EventHub *hub,
                       AlertPresenter *alerts, ApiSource api, QWidget *parent)
    : QMainWindow(parent), store(localStore)
{
    setObjectName(QStringLiteral("signedWindow"));
    setWindowTitle(QStringLiteral("Lumrik"));
    // These come before the panes: the functions that make the panes place them in layouts, and
    // makePushesPane also reads the header's size hint.
    header = new AccountHeader(preferences, this);
    contacts = new ContactsView(localStore, hub, alerts, api, this);
    pushes = new PushesView(localStore, preferences, hub, this);
    chain = new RefreshChain(api, alerts, this, this);
    details = new DetailsPane(localStore, preferences, hub, alerts, api, this);

    auto *tools = addToolBar(tr("Main"));
    tools->setObjectName(QStringLiteral("mainToolbar"));
    tools->setMovable(false);
    // With the text beside the icon, a button can still be read when the theme lacks its icon.
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sendPushItem = tools->addAction(QIcon::fromTheme(QStringLiteral("document-send")),
                                    tr("Send push"), this, &MainWindow::sendPush);
    sendSmsItem = tools->addAction(QIcon::fromTheme(QStringLiteral("mail-message-new")),
                                   tr("Send SMS"), this, &MainWindow::sendSms);
    auto *spacer = new QWidget(tools);
    // The expanding spacer takes the free width and so pushes Settings and the menu to the far end
    // of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tools->addWidget(spacer);
    settingsItem = tools->addAction(QIcon::fromTheme(QStringLiteral("preferences-system")),
                                    tr("Settings"), this, &MainWindow::showPreferencesWindow);
    settingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Closing the window leaves Lumrik running; this quits it, also where no tray offers Quit.
    auto *menuButton = new QToolButton(tools);
    menuButton->setObjectName(QStringLiteral("mainMenuButton"));
    menuButton->setIcon(QIcon::fromTheme(QStringLiteral("open-menu"),
                                         QIcon::fromTheme(QStringLiteral("application-menu"))));
    menuButton->setText(tr("Menu"));
    menuButton->setAccessibleName(tr("Menu"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton);
    quitItem = menu->addAction(tr("Quit Lumrik"), this, &MainWindow::quitRequested);
    quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addAction(quitItem); // the shortcut works while the menu is closed
    menuButton->setMenu(menu);
    tools->addWidget(menuButton);
    // Set before the loop below, which copies each action's keys into its tooltip; a shortcut
    // given later would be missing there.
    sendPushItem->setShortcut(QKeySequence::New);
    for (QAction *item : {sendPushItem, sendSmsItem, settingsItem})
        showShortcutInToolTip(item);
    // Shown when the window is too narrow for every button.
    if (auto *more = tools->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More actions"));

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitView"));
    // Dragging a handle stops at a pane's minimum width (200, 280 and 240) instead of hiding the
    // pane.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(makeRecordsPane());
    // This call creates search and refreshTool, so the connections and the tab order below must
    // come after it.
    splitter->addWidget(makePushesPane());
    splitter->addWidget(makeDetailsPane());
    // Width gained by enlarging the window goes to the pushes and the details; the records pane,
    // with factor 0, keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    splitter->setSizes({250, 420, 380});
    // Whatever the panes do not take themselves lands on the zone under them.
    drops = new DragZoneView(this);
    drops->setObjectName(QStringLiteral("mainDropZone"));
    auto *dropLayout = new QVBoxLayout(drops);
    dropLayout->setContentsMargins(0, 0, 0, 0);
    dropLayout->addWidget(splitter);
    setCentralWidget(drops);
    resize(1080, 680);

    connect(contacts, &ContactsView::userSelectedDevice, this, &MainWindow::userSelectedDevice);
    connect(pushes, &PushesView::userSelectedPush, this, &MainWindow::userSelectedPush);
    connect(search, &QLineEdit::textChanged, this, &MainWindow::setFilter);
    // The search text loads in the background once the field takes the focus, so that the
    // first keystroke finds it in memory.
    focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == search)
            store.prepareSearch();
    });
    connect(refreshTool, &QToolButton::clicked, this, &MainWindow::refresh);
    findItem = new QAction(tr("Search"), this);
    findItem->setShortcut(QKeySequence::Find);
    connect(findItem, &QAction::triggered, this, [this] {
        search->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, typing starts a new search instead of adding to the last
        // one.
        search->selectAll();
    });
    refreshItem = new QAction(tr("Refresh"), this);
    refreshItem->setShortcut(QKeySequence::Refresh);
    connect(refreshItem, &QAction::triggered, this, &MainWindow::refresh);
    // Neither action sits in a menu or toolbar; belonging to the window is what makes their
    // shortcuts work.
    addActions({findItem, refreshItem});
    search->setToolTip(
        tr("Search pushes (%1)").arg(findItem->shortcut().toString(QKeySequence::NativeText)));
    connect(chain, &RefreshChain::runningChanged, this, &MainWindow::showRefreshState);
    // The synchronisation stores the account's details with the records it lists.
    if (hub)
        connect(hub, &EventHub::NotificationDevicesUpdated, header, &AccountHeader::reload);
    // Tab reads the window left to right: records, search and refresh, pushes, then details.
    if (auto *add = contacts->findChild<QToolButton *>(QStringLiteral("addButton")))
        setTabOrder(add, search);
    // Each call puts its second widget right after its first, so the pairs must be linked in
    // reading order.
    setTabOrder(search, refreshTool);
    setTabOrder(refreshTool, pushes->focusTarget());
    // Gives the button its first icon, tooltip and names. It reads the keys from refreshItem,
    // which must exist by now.
    showRefreshState(false);
    // No opener can be set yet, so the two send actions and Settings start disabled.
    updateActions();
}

MainWindow::~MainWindow()
{
    // Hiding the window while QWidget's destructor runs moves the focus; by then this object
    // is no longer a MainWindow.
    disconnect(focusWatch);
}

QWidget *MainWindow::makeRecordsPane()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("contactsView"));
    pane->setMinimumWidth(200);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header->setFixedHeight(header->sizeHint().height());
    layout->addWidget(header);
    layout->addWidget(separator(pane));
    layout->addWidget(contacts, 1);
    return pane;
}

QWidget *MainWindow::makePushesPane()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("pushesView"));
    pane->setMinimumWidth(280);
    search = new QLineEdit(pane);
    search->setObjectName(QStringLiteral("searchField"));
    search->setPlaceholderText(tr("Search"));
    search->setAccessibleName(tr("Search pushes"));
    search->setClearButtonEnabled(true);
    // The clear button belongs to QLineEdit and is looked up as its child, hence the null check.
    if (auto *clear = search->findChild<QToolButton *>())
        clear->setAccessibleName(tr("Clear search"));
    refreshTool = new QToolButton(pane);
    refreshTool->setObjectName(QStringLiteral("refreshButton"));
    refreshTool->setAutoRaise(true);

    // As high as the account header beside it, so that the lines under both meet.
    auto *top = new QWidget(pane);
    top->setFixedHeight(header->sizeHint().height());
    auto *bar = new QHBoxLayout(top);
    bar->setContentsMargins(8, 0, 6, 0);
    bar->setSpacing(6);
    bar->addWidget(search, 1);
    bar->addWidget(refreshTool);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(separator(pane));
    layout->addWidget(pushes, 1);
    return pane;
}

QWidget *MainWindow::makeDetailsPane()
{
    details->setMinimumWidth(240);
    return details;
}

void MainWindow::userSelectedPush(const std::optional<PushModel> &push)
{
    // Remembers what the details pane was last given, for viewPush to compare; no value means that
    // no push is selected.
    detailsPush = push;
    details->setPush(push);
}

void MainWindow::userSelectedDevice(const std::optional<DeviceModel> &record)
{
    pushes->setDeviceFilter(record);
}

void MainWindow::viewPush(const PushModel &push)
{
    // Selecting a listed row shows it already; showing it again would load its picture twice.
    const bool selected = pushes->selectPush(push.iden);
    // Read after selectPush on purpose, since the selection may have changed detailsPush through
    // userSelectedPush. If it now holds this iden, nothing is left to do; a failed selection, an
    // empty detailsPush or another iden means the push is handed over directly.
    if (!selected || !detailsPush || detailsPush->iden != push.iden)
        userSelectedPush(push);
}

// Takes the text from the field itself, so the argument of textChanged is not needed.
void MainWindow::setFilter()
{
    pushes->setPushesFilter(search->text());
}

void MainWindow::refresh()
{
    // The button and the shortcut both end here, whether or not a refresh is running; the window
    // passes the request on without checking.
    chain->refresh();
}

void MainWindow::showRefreshState(bool running)
{
    const QString keys = refreshItem->shortcut().toString(QKeySequence::NativeText);
    if (running) {
        refreshTool->setIcon(themeIcon(QStringLiteral("process-stop"), QStyle::SP_BrowserStop));
        refreshTool->setToolTip(tr("Stop refreshing (%1)").arg(keys));
        refreshTool->setAccessibleName(tr("Stop refreshing"));
        refreshTool->setAccessibleDescription(tr("Refreshing"));
    } else {
        refreshTool->setIcon(themeIcon(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload));
        refreshTool->setToolTip(tr("Refresh (%1)").arg(keys));
        refreshTool->setAccessibleName(tr("Refresh"));
        refreshTool->setAccessibleDescription(QString());
    }
    // Records the theme name asked for, which cannot be read back from the icon when the style's
    // fallback was used.
    refreshTool->setProperty("iconName", running ? QStringLiteral("process-stop")
                                                 : QStringLiteral("view-refresh"));
    // Screen readers hear that the lists are being fetched again, and when that ends.
    QAccessible::State busy;
    // The state in this event names the flags that changed, not their new values, so busy is set
    // both when refreshing starts and when it ends.
    busy.busy = true;
    QAccessibleStateChangeEvent event(refreshTool, busy);
    QAccessible::updateAccessibility(&event);
}

void MainWindow::showPreferencesWindow()
{
    // The action is disabled without an opener, but the slot can also be called directly, and
    // calling an empty std::function would throw. The two send slots below check for the same
    // reason.
    if (preferencesOpener)
        preferencesOpener(this);
}

void MainWindow::sendPush()
{
    if (sendPushOpener)
        sendPushOpener(this);
}

void MainWindow::sendSms()
{
    if (sendSmsOpener)
        sendSmsOpener(this);
}

// Like shareLink and shareText, fills just the fields that belong to its page and leaves the rest
// of the request at its defaults. Without a share opener the call does nothing.
void MainWindow::shareFile(const QUrl &file)
{
    if (!shareOpener)
        return;
    ShareRequest request;
    request.page = ShareRequest::Page::File;
    request.file = file;
    shareOpener(this, request);
}

void MainWindow::shareLink(const QString &url, const QString &title)
{
    if (!shareOpener)
        return;
    ShareRequest request;
    request.page = ShareRequest::Page::Link;
    request.url = url;
    request.title = title;
    shareOpener(this, request);
}

void MainWindow::shareText(const QString &text)
{
    if (!shareOpener)
        return;
    ShareRequest request;
    // Plain text goes to the Note page.
    request.page = ShareRequest::Page::Note;
    request.text = text;
    shareOpener(this, request);
}

void MainWindow::setPreferencesOpener(WindowOpener opener)
{
    preferencesOpener = std::move(opener);
    // Each opener tied to an action refreshes the enabled states here; passing an empty function
    // disables the action again.
    updateActions();
}

void MainWindow::setSendPushOpener(WindowOpener opener)
{
    sendPushOpener = std::move(opener);
    updateActions();
}

void MainWindow::setSendSmsOpener(WindowOpener opener)
{
    sendSmsOpener = std::move(opener);
    updateActions();
}

void MainWindow::setShareOpener(ShareOpener opener)
{
    // No toolbar action depends on this opener, so there is no state to update.
    shareOpener = std::move(opener);
}

void MainWindow::setDropHandlers(QObject *context, DragZoneView::Handlers handlers)
{
    drops->setHandlers(context, std::move(handlers));
    // Read once the handlers are in place. Qt delivers drag events to a widget that accepts drops,
    // so the handlers further down depend on this; a later change on the zone alone would not
    // reach the window.
    setAcceptDrops(drops->acceptDrops());
}

void MainWindow::setConnected(bool connected)
{
    // The state is set first, so that the reload already runs with it.
    header->setConnected(connected);
    header->reload();
}

void MainWindow::updateActions()
{
    // Windows not built yet are offered disabled.
    sendPushItem->setEnabled(static_cast<bool>(sendPushOpener));
    sendSmsItem->setEnabled(static_cast<bool>(sendSmsOpener));
    settingsItem->setEnabled(static_cast<bool>(preferencesOpener));
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Brings the header up to date each time the window is shown, before the base class handles
    // the event.
    header->reload();
    QMainWindow::showEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // QDragEnterEvent derives from QDragMoveEvent, so one test serves both. An enter event that is
    // not accepted would keep the later move and drop events away.
    dragMoveEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    // The source must allow copying and the zone must want the data. If a source allows copy and
    // move but proposes move, copy is set explicitly, so that it is not told to remove its
    // original.
    if ((event->possibleActions() & Qt::CopyAction) && drops->offersCopy(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // The drop is carried out first and its result decides the answer, so the source hears of a
    // copy just when the zone took the data.
    if (drops->performDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

#include "moc_MainWindow.cpp"
