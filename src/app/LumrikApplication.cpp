#include "LumrikApplication.h"

#include "AboutWindow.h"
#include "Alert.h"
#include "AlertPresenter.h"
#include "AlertStoreErrorPresenter.h"
#include "AppLog.h"
#include "AuthorizationCallback.h"
#include "BackgroundLife.h"
#include "CredentialStore.h"
#include "DesktopClipboard.h"
#include "DetailsPane.h"
#include "DownloadQueue.h"
#include "EventHub.h"
#include "FreedesktopNotifications.h"
#include "IdleStreamRunner.h"
#include "LocalStore.h"
#include "MainWindow.h"
#include "MainWindowSheets.h"
#include "Preferences.h"
#include "QuickSendPanel.h"
#include "SettingsWindow.h"
#include "ShareRouter.h"
#include "SignInWindow.h"
#include "StatusIcon.h"
#include "StoreListingSink.h"
#include "TaskbarPresence.h"
#include "TrayIcon.h"
#include "TrayIconView.h"
#include "UploadWindows.h"
#include "UrlOpener.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keys that belong to the signed-in account; the upgrade reset keeps "lastModifiedChannels".
const QStringList &accountKeys()
{
    static const QStringList keys = {
        Preferences::ApiKey,
        Preferences::ThisDevice,
        Preferences::LastModified,
        Preferences::PushesListedTo,
        Preferences::LastModifiedDevices,
        Preferences::LastModifiedContacts,
        Preferences::LastModifiedGrants,
        Preferences::LastModifiedSubscriptions,
        Preferences::SignInTime,
        Preferences::UserName,
        Preferences::UserIden,
        Preferences::UserPicture,
        Preferences::UserEmail,
        Preferences::UserEmailNormalized,
    };
    return keys;
}

} // namespace

LumrikApplication::LumrikApplication(Parts p, QObject *parent)
    : QObject(parent), parts(std::move(p)), hub(std::make_unique<EventHub>())
{
    store = std::make_unique<LocalStore>(parts.storeFolder.isEmpty()
                                             ? LocalStore::defaultApplicationFilesDirectory()
                                             : parts.storeFolder,
                                         hub.get());
    // Store errors reach the user as alerts that do not block: a nested event loop inside a
    // save would let the next page of a listing arrive in the middle of it.
    storeErrors = std::make_unique<AlertStoreErrorPresenter>(parts.alerts.get());
    store->setErrorPresenter(storeErrors.get());
    listingSink = std::make_shared<StoreListingSink>(*store);
    downloads = std::make_unique<DownloadQueue>();
    if (!parts.runnerFactory)
        parts.runnerFactory = [](LumrikApplication &) {
            return std::make_unique<IdleStreamRunner>();
        };
    if (!parts.identity)
        parts.identity = [this] {
            return ComputerIdentity::current(prefs.fingerprintInterface());
        };
    if (parts.credentials)
        connect(parts.credentials.get(), &CredentialStore::persistenceUnavailable, this,
                &LumrikApplication::tellTokenIsNotKept);
}

LumrikApplication::~LumrikApplication()
{
    // Windows and the runner may still reach the store while they go.
    runner.reset();
    panel.reset();
    delete settings.data();
    mainWindowController.reset();
    signInFrameWidget.reset();
    // The API clients and their transfers go before the network access manager they use.
    qDeleteAll(findChildren<OrvendelAPI *>(QString(), Qt::FindDirectChildrenOnly));
}

ComputerIdentity LumrikApplication::computerIdentity() const
{
    return parts.identity();
}

SignInWindow *LumrikApplication::signInWindow() const
{
    return signInView;
}

QWidget *LumrikApplication::signInFrame() const
{
    return signInFrameWidget.get();
}

QWidget *LumrikApplication::signedWindow() const
{
    return mainWindowController.get();
}

SettingsWindow *LumrikApplication::settingsWindow() const
{
    return settings;
}

QWidget *LumrikApplication::aboutWindow() const
{
    return about.get();
}

void LumrikApplication::start()
{
    // 1. The main window, hidden, kept for the whole run.
    mainWindowController = std::make_unique<MainWindow>(
        *store, prefs, hub.get(), parts.alerts.get(), [this] { return session.api(); });
    mainWindowController->setPreferencesOpener([this](QWidget *) { showPreferencesWindow(); });
    new MainWindowSheets(*this, *mainWindowController);
    DetailsPane *details = mainWindowController->detailsPane();
    details->setUrlOpener(urlOpener());
    details->setServiceConfig(serviceConfig());
    details->setDownloadsFolder([this] { return getDownloadsFolder().toLocalFile(); });
    details->setDownloadQueue(downloads.get());
    details->setNetworkAccess(&network);
    details->setTaskbarPresence(&taskbar);
    // 2. The sign-in view in the sign-in window.
    signInFrameWidget = std::make_unique<QWidget>();
    signInFrameWidget->setWindowTitle(QStringLiteral("Lumrik"));
    signInFrameWidget->resize(420, 320);
    signInView = new SignInWindow(*this, signInFrameWidget.get());
    auto *layout = new QVBoxLayout(signInFrameWidget.get());
    layout->addWidget(signInView);
    signInFrameWidget->installEventFilter(this);
    mainWindowController->installEventFilter(this);
    connect(mainWindowController.get(), &MainWindow::quitRequested, this,
            &LumrikApplication::quitApp);
    session.setSignedOut(true);
    // 3. Shared content arrives through the single-instance channel (main.cpp).
    // 4. Sign-in and sign-out announcements.
    EventHub *center = hub.get();
    connect(center, &EventHub::NotificationUserSignin, this, &LumrikApplication::userSignin);
    connect(center, &EventHub::NotificationUserSignout, this, &LumrikApplication::userSignout);

    // 5. The stored build decides whether the stored token is read at all.
    const int storedBuild =
        prefs.contains(Preferences::CurrentBuild) ? prefs.integer(Preferences::CurrentBuild) : 0;
    if (storedBuild < 11) {
        // 6. Upgrade reset (also the first launch).
        upgradeReset();
        continueLaunch(QString());
        return;
    }
    const QPointer<LumrikApplication> self(this);
    parts.credentials->readToken([self](const QString &stored) {
        if (!self)
            return;
        QString token = stored;
        if (token.isEmpty()) {
            const QString legacy = self->prefs.apiKey();
            if (!legacy.isEmpty()) {
                token = legacy;
                self->migrateApiKey(legacy);
            }
        }
        self->continueLaunch(token);
    });
}

void LumrikApplication::upgradeReset()
{
    qCInfo(lcApp) << "stored build below 11: forgetting the stored sign-in";
    parts.credentials->deleteToken();
    for (const QString &key : accountKeys())
        prefs.remove(key);
    prefs.sync();
    store->clearStores();
}

void LumrikApplication::migrateApiKey(const QString &token)
{
    // "api_key" goes only once the token is safely in the credential store.
    parts.credentials->writeToken(
        token, [self = QPointer<LumrikApplication>(this)](bool persisted) {
            if (!persisted || !self)
                return;
            Preferences &prefs = self->prefs;
            prefs.remove(Preferences::ApiKey);
            prefs.sync();
            qCInfo(lcApp) << "moved the stored token into the credential store";
        });
}

void LumrikApplication::continueLaunch(const QString &storedToken)
{
    // 7. Registered defaults.
    Preferences::registerDefaults(Preferences::launchDefaults(QGuiApplication::platformName()));
    prefs.sync();
    // 8. This build.
    prefs.setValue(Preferences::CurrentBuild, Preferences::buildNumber());
    prefs.sync();
    // 9. "showInDock" false: the windows leave the taskbar and the app lives in the tray.
    taskbar.apply(prefs.showInDock());
    // 10. The tray icon, not connected; a click toggles the panel, drops reach the router.
    menubar = std::make_unique<TrayIcon>();
    setConnected(false);
    menubar->iconView()->setAction([this] {
        // The click that took the focus from the open panel has closed it already.
        if (panel && panel->justLostFocus())
            return;
        togglePanel();
    });
    router = std::make_unique<ShareRouter>(session, [this] { return quickSendPanel(); });
    mainWindowController->setDropHandlers(router.get(), router->dropHandlers());
    buildTrayMenu();
    // 11, 12. Event handler and stream runner.
    runner = parts.runnerFactory(*this);
    if (runner)
        runner->start();
    // 13.
    if (!storedToken.isEmpty()) {
        setPushAPI(newPushAPI(storedToken));
        session.setSignedOut(false);
        connectRunner();
        // Without a tray nothing else would give the user a way in.
        if (!StatusIcon::isTrayAvailable())
            openMainWindow();
    } else {
        openMainWindow();
    }
    qCInfo(lcApp) << "launched," << (session.signedOut() ? "signed out" : "signed in");
    emit launchFinished();
}

void LumrikApplication::reopen()
{
    openMainWindow();
}

void LumrikApplication::handleURLEvent(const QString &url)
{
    if (!session.signedOut() || !signInView)
        return;
    const AuthorizationCallback callback = AuthorizationCallback::parse(url);
    if (callback.isEmpty()) {
        qCInfo(lcApp) << "ignored a callback address that is not an authorization result";
        return;
    }
    // Any web page can open lumrik:// addresses: only the answer to a sign-in started here counts.
    if (!signInView->awaitsCallback(callback.hasState, callback.state)) {
        qCWarning(lcApp) << "ignored an authorization callback that no sign-in here asked for";
        return;
    }
    for (const QString &token : callback.tokens)
        signInView->signWithKey(token);
    for (int i = 0; i < callback.denials; ++i)
        signInView->signDenied();
}

void LumrikApplication::setPushAPI(OrvendelAPI *client)
{
    OrvendelAPI *previous = session.api();
    if (previous && previous != client)
        previous->deleteLater();
    session.setApi(client);
    if (client)
        client->setParent(this);
    if (panel)
        panel->setPushAPI(client);
}

OrvendelAPI *LumrikApplication::newPushAPI(const QString &token)
{
    auto *client = new OrvendelAPI(&network, token, parts.config.apiUrl, this);
    client->setListingSink(listingSink);
    return client;
}

void LumrikApplication::connectRunner()
{
    if (runner && session.api())
        runner->setAPIKey(session.api()->apiKey());
}

void LumrikApplication::disconnectRunner()
{
    if (runner)
        runner->setAPIKey(QString());
}

void LumrikApplication::setConnected(bool value)
{
    connected = value;
    if (menubar) {
        menubar->setImage(value ? QStringLiteral("mb_on") : QStringLiteral("mb_off"));
        menubar->setAlternateImage(value ? QStringLiteral("mb_on_white")
                                         : QStringLiteral("mb_off_white"));
    }
    if (mainWindowController)
        mainWindowController->setConnected(value);
}

QUrl LumrikApplication::getDownloadsFolder()
{
    const QUrl downloads =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    if (prefs.boolValue(Preferences::UseDownloadsFolder))
        return downloads;
    const QString path = prefs.string(Preferences::BookmarkData);
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isAbsolute() || !folder.isDir() || !folder.isWritable()) {
        // Missing or stale: the standard folder again; the stored path stays as it is.
        prefs.setValue(Preferences::UseDownloadsFolder, true);
        prefs.sync();
        return downloads;
    }
    return QUrl::fromLocalFile(folder.absoluteFilePath());
}

void LumrikApplication::buildTrayMenu()
{
    trayMenu = std::make_unique<QMenu>();
    trayMenu->addAction(tr("Open Lumrik"), this, &LumrikApplication::openMainWindow);
    trayMenu->addAction(tr("About Lumrik"), this, &LumrikApplication::openAboutWindow);
    trayMenu->addAction(tr("Settings"), this, &LumrikApplication::showPreferencesWindow);
    trayMenu->addSeparator();
    trayMenu->addAction(tr("Quit"), this, &LumrikApplication::quitApp);
    menubar->setContextMenu(trayMenu.get());
}

bool LumrikApplication::eventFilter(QObject *watched, QEvent *event)
{
    // Our last window closing while no tray icon is shown leaves Lumrik running in the
    // background. Checked once the close is over: the program's own closes (sign-in, sign-out)
    // open the next window in the same turn.
    if (event->type() == QEvent::Close)
        QTimer::singleShot(0, this, &LumrikApplication::stayIfUnreachable);
    return QObject::eventFilter(watched, event);
}

void LumrikApplication::stayIfUnreachable()
{
    if (statusIcon() && statusIcon()->isShown())
        return;
    for (const QWidget *w :
         {signInFrameWidget.get(), static_cast<QWidget *>(mainWindowController.get()),
          static_cast<QWidget *>(settings.data()), static_cast<QWidget *>(about.get())}) {
        if (w && w->isVisible())
            return;
    }
    if (!background) {
        notices = std::make_unique<FreedesktopNotifications>();
        notices->setTaskbarPresence(&taskbar);
        background =
            std::make_unique<BackgroundLife>(prefs, QDBusConnection::sessionBus(), notices.get());
    }
    background->lastWindowClosed();
}

void LumrikApplication::showWindow(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void LumrikApplication::openMainWindow()
{
    showWindow(session.signedOut() ? signInFrameWidget.get()
                                   : static_cast<QWidget *>(mainWindowController.get()));
}

void LumrikApplication::viewPush(const std::optional<PushModel> &push)
{
    if (push && mainWindowController && !session.signedOut())
        mainWindowController->viewPush(*push);
    openMainWindow();
}

StatusIcon *LumrikApplication::statusIcon() const
{
    return menubar ? menubar->statusItem() : nullptr;
}

void LumrikApplication::togglePanel()
{
    if (!menubar)
        return;
    menubar->setHasActiveIcon(!menubar->hasActiveIcon());
    quickSendPanel()->setHasActivePanel(menubar->hasActiveIcon());
}

QuickSendPanel *LumrikApplication::quickSendPanel()
{
    if (!panel) {
        PushComposer::Services services;
        services.api = session.api();
        services.store = store.get();
        services.hub = hub.get();
        services.alerts = parts.alerts.get();
        services.preferences = &prefs;
        if (!uploads)
            uploads = std::make_unique<UploadWindows>(&taskbar);
        services.uploads = uploads.get();
        panel = std::make_unique<QuickSendPanel>(services, menubar ? menubar->iconView() : nullptr);
        panel->setSigned(!session.signedOut());
        if (router)
            panel->setDropHandlers(router.get(), router->dropHandlers());
        connect(panel.get(), &QuickSendPanel::mainWindowRequested, this,
                &LumrikApplication::openMainWindow);
        connect(panel.get(), &QuickSendPanel::aboutWindowRequested, this,
                &LumrikApplication::openAboutWindow);
        connect(panel.get(), &QuickSendPanel::settingsWindowRequested, this,
                &LumrikApplication::showPreferencesWindow);
        connect(panel.get(), &QuickSendPanel::quitRequested, this, &LumrikApplication::quitApp);
        // The icon follows the panel however it opens or closes.
        connect(panel.get(), &QuickSendPanel::hasActivePanelChanged, this, [this](bool open) {
            if (menubar)
                menubar->setHasActiveIcon(open);
        });
    }
    return panel.get();
}

void LumrikApplication::quitApp()
{
    QCoreApplication::quit();
}

void LumrikApplication::showPreferencesWindow()
{
    if (!settings) {
        settings = new SettingsWindow(
            prefs, taskbar, [this] { return getDownloadsFolder(); }, parts.alerts.get(), hub.get(),
            mainWindowController.get());
        settings->installEventFilter(this);
        settings->setClipboardNote(DesktopClipboard::limitationNote());
    }
    settings->showWindow();
}

void LumrikApplication::openAboutWindow()
{
    if (!about) {
        about = std::make_unique<AboutWindow>();
        about->installEventFilter(this);
        taskbar.follow(about.get());
    }
    showWindow(about.get());
}

void LumrikApplication::userSignin()
{
    session.setSignedOut(false);
    if (signInFrameWidget)
        signInFrameWidget->close();
    store->clearStores();
    for (const QString &key :
         {Preferences::LastModified, Preferences::LastModifiedContacts,
          Preferences::LastModifiedDevices, Preferences::LastModifiedGrants,
          Preferences::LastModifiedSubscriptions, Preferences::LastModifiedChannels})
        prefs.setValue(key, 0.0);
    prefs.sync();
    connectRunner();
    showWindow(mainWindowController.get());
    mainWindowController->userSelectedPush(std::nullopt);
}

void LumrikApplication::userSignout()
{
    session.setSignedOut(true);
    if (mainWindowController)
        mainWindowController->close();
    parts.credentials->deleteToken();
    for (const QString &key : accountKeys())
        prefs.remove(key);
    prefs.remove(Preferences::LastModifiedChannels);
    prefs.sync();
    store->clearStores();
    disconnectRunner();
    showWindow(signInFrameWidget.get());
    qCInfo(lcApp) << "signed out";
}

void LumrikApplication::tellTokenIsNotKept()
{
    if (!parts.alerts)
        return;
    parts.alerts->showAlert(
        Alert::make(Alert::Style::Warning, tr("Your sign-in cannot be saved"),
                    tr("No keyring (secret service) is available, so Lumrik keeps "
                       "your sign-in only until it quits. The next launch will ask "
                       "you to sign in again.")),
        nullptr);
}

#include "moc_LumrikApplication.cpp"
