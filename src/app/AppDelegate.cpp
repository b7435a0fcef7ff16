#include "AppDelegate.h"

#include "AboutWindow.h"
#include "Alert.h"
#include "AlertPresenter.h"
#include "AlertStoreErrorPresenter.h"
#include "AppLog.h"
#include "AuthorizationCallback.h"
#include "CredentialStore.h"
#include "DetailsViewController.h"
#include "DownloadQueue.h"
#include "EventHub.h"
#include "IdleStreamRunner.h"
#include "LocalStore.h"
#include "MainViewController.h"
#include "MainWindowSheets.h"
#include "MenubarController.h"
#include "PanelController.h"
#include "Preferences.h"
#include "SettingsWindowController.h"
#include "ShareRouter.h"
#include "SignedWindowController.h"
#include "StatusIcon.h"
#include "StatusItemView.h"
#include "StoreListingSink.h"
#include "TaskbarPresence.h"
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

AppDelegate::AppDelegate(Parts p, QObject *parent)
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
        parts.runnerFactory = [](AppDelegate &) {
            return std::make_unique<IdleStreamRunner>();
        };
    if (!parts.identity)
        parts.identity = [] {
            return ComputerIdentity::current(
                Preferences().string(Preferences::FingerprintInterface));
        };
    if (parts.credentials)
        connect(parts.credentials.get(), &CredentialStore::persistenceUnavailable, this,
                &AppDelegate::tellTokenIsNotKept);
}

AppDelegate::~AppDelegate()
{
    // Windows and the runner may still reach the store while they go.
    runner.reset();
    panel.reset();
    delete settings.data();
    mainWindowController.reset();
    signInWindow.reset();
}

ComputerIdentity AppDelegate::computerIdentity() const
{
    return parts.identity();
}

MainViewController *AppDelegate::mainViewController() const
{
    return signInView;
}

QWidget *AppDelegate::mainWindow() const
{
    return signInWindow.get();
}

QWidget *AppDelegate::signedWindow() const
{
    return mainWindowController.get();
}

SettingsWindowController *AppDelegate::preferencesController() const
{
    return settings;
}

QWidget *AppDelegate::aboutWindow() const
{
    return about.get();
}

void AppDelegate::applicationDidFinishLaunching()
{
    // 1. The main window, hidden, kept for the whole run.
    mainWindowController = std::make_unique<SignedWindowController>(
        *store, hub.get(), parts.alerts.get(), [this] { return api.data(); });
    mainWindowController->setPreferencesOpener([this](QWidget *) { showPreferencesWindow(); });
    new MainWindowSheets(*this, *mainWindowController);
    DetailsViewController *details = mainWindowController->detailsController();
    details->setUrlOpener(urlOpener());
    details->setServiceConfig(serviceConfig());
    details->setDownloadsFolder([this] { return getDownloadsFolder().toLocalFile(); });
    details->setDownloadQueue(downloads.get());
    // 2. The sign-in view in the sign-in window.
    signInWindow = std::make_unique<QWidget>();
    signInWindow->setWindowTitle(QStringLiteral("Lumrik"));
    signInWindow->resize(420, 320);
    signInView = new MainViewController(*this, signInWindow.get());
    auto *layout = new QVBoxLayout(signInWindow.get());
    layout->addWidget(signInView);
    signInWindow->installEventFilter(this);
    mainWindowController->installEventFilter(this);
    isSignedOut = true;
    // 3. Shared content arrives through the single-instance channel (main.cpp).
    // 4. Sign-in and sign-out announcements.
    EventHub *center = hub.get();
    connect(center, &EventHub::NotificationUserSignin, this, &AppDelegate::userSignin);
    connect(center, &EventHub::NotificationUserSignout, this, &AppDelegate::userSignout);

    // 5. The stored build decides whether the stored token is read at all.
    Preferences prefs;
    const int storedBuild =
        prefs.contains(Preferences::CurrentBuild) ? prefs.integer(Preferences::CurrentBuild) : 0;
    if (storedBuild < 11) {
        // 6. Upgrade reset (also the first launch).
        upgradeReset();
        continueLaunch(QString());
        return;
    }
    const QPointer<AppDelegate> self(this);
    parts.credentials->readToken([self](const QString &stored) {
        if (!self)
            return;
        QString token = stored;
        if (token.isEmpty()) {
            const QString legacy = Preferences().string(Preferences::ApiKey);
            if (!legacy.isEmpty()) {
                token = legacy;
                self->migrateApiKey(legacy);
            }
        }
        self->continueLaunch(token);
    });
}

void AppDelegate::upgradeReset()
{
    qCInfo(lcApp) << "stored build below 11: forgetting the stored sign-in";
    parts.credentials->deleteToken();
    Preferences prefs;
    for (const QString &key : accountKeys())
        prefs.remove(key);
    prefs.sync();
    store->clearStores();
}

void AppDelegate::migrateApiKey(const QString &token)
{
    // "api_key" goes only once the token is safely in the credential store.
    parts.credentials->writeToken(token, [](bool persisted) {
        if (!persisted)
            return;
        Preferences prefs;
        prefs.remove(Preferences::ApiKey);
        prefs.sync();
        qCInfo(lcApp) << "moved the stored token into the credential store";
    });
}

void AppDelegate::continueLaunch(const QString &storedToken)
{
    Preferences prefs;
    // 7. Registered defaults.
    Preferences::registerDefaults(Preferences::launchDefaults(QGuiApplication::platformName()));
    prefs.sync();
    // 8. This build.
    prefs.setValue(Preferences::CurrentBuild, Preferences::buildNumber());
    prefs.sync();
    // 9. "showInDock" false: the windows leave the taskbar and the app lives in the tray.
    TaskbarPresence::apply(prefs.boolValue(Preferences::ShowInDock));
    // 10. The tray icon, not connected; a click toggles the panel, drops reach the router.
    menubar = std::make_unique<MenubarController>();
    setConnected(false);
    menubar->statusItemView()->setAction([this] {
        // The click that took the focus from the open panel has closed it already.
        if (panel && panel->justResignedKey())
            return;
        togglePanel();
    });
    router = std::make_unique<ShareRouter>(*this);
    mainWindowController->setDropDelegate(router.get());
    buildTrayMenu();
    // 11, 12. Event handler and stream runner.
    runner = parts.runnerFactory(*this);
    if (runner)
        runner->start();
    // 13.
    if (!storedToken.isEmpty()) {
        setPushAPI(newPushAPI(storedToken));
        isSignedOut = false;
        connectRunner();
        // Without a tray nothing else would give the user a way in.
        if (!StatusIcon::isTrayAvailable())
            openMainWindow();
    } else {
        openMainWindow();
    }
    qCInfo(lcApp) << "launched," << (isSignedOut ? "signed out" : "signed in");
    emit launchFinished();
}

void AppDelegate::applicationShouldHandleReopen()
{
    openMainWindow();
}

void AppDelegate::handleURLEvent(const QString &url)
{
    if (!isSignedOut || !signInView)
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

void AppDelegate::setPushAPI(OrvendelAPI *client)
{
    if (api && api != client)
        api->deleteLater();
    api = client;
    if (client)
        client->setParent(this);
    if (panel)
        panel->setPushAPI(client);
}

OrvendelAPI *AppDelegate::newPushAPI(const QString &token)
{
    auto *client = new OrvendelAPI(token, parts.config.apiUrl, this);
    client->setListingSink(listingSink);
    return client;
}

void AppDelegate::connectRunner()
{
    if (runner && api)
        runner->setAPIKey(api->apiKey());
}

void AppDelegate::disconnectRunner()
{
    if (runner)
        runner->setAPIKey(QString());
}

void AppDelegate::setConnected(bool value)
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

QUrl AppDelegate::getDownloadsFolder()
{
    const QUrl downloads =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    Preferences prefs;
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

void AppDelegate::buildTrayMenu()
{
    trayMenu = std::make_unique<QMenu>();
    trayMenu->addAction(QStringLiteral("Open Lumrik"), this, &AppDelegate::openMainWindow);
    trayMenu->addAction(QStringLiteral("About Lumrik"), this, &AppDelegate::openAboutWindow);
    trayMenu->addAction(QStringLiteral("Settings"), this, &AppDelegate::showPreferencesWindow);
    trayMenu->addSeparator();
    trayMenu->addAction(QStringLiteral("Quit"), this, &AppDelegate::quitApp);
    menubar->setContextMenu(trayMenu.get());
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The user closing our last window while no tray icon is shown would leave Lumrik running
    // out of reach, so that ends the program. Closes made by the program itself do not.
    if (event->type() == QEvent::Close && event->spontaneous())
        QTimer::singleShot(0, this, &AppDelegate::quitIfUnreachable);
    return QObject::eventFilter(watched, event);
}

void AppDelegate::quitIfUnreachable()
{
    if (statusIcon() && statusIcon()->isShown())
        return;
    for (const QWidget *w :
         {signInWindow.get(), static_cast<QWidget *>(mainWindowController.get()),
          static_cast<QWidget *>(settings.data()), static_cast<QWidget *>(about.get())}) {
        if (w && w->isVisible())
            return;
    }
    qCInfo(lcApp) << "last window closed without a tray icon: quitting";
    QCoreApplication::quit();
}

void AppDelegate::showWindow(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void AppDelegate::openMainWindow()
{
    showWindow(isSignedOut ? signInWindow.get()
                           : static_cast<QWidget *>(mainWindowController.get()));
}

void AppDelegate::viewPush(const std::optional<PushModel> &push)
{
    if (push && mainWindowController && !isSignedOut)
        mainWindowController->viewPush(*push);
    openMainWindow();
}

StatusIcon *AppDelegate::statusIcon() const
{
    return menubar ? menubar->statusItem() : nullptr;
}

void AppDelegate::togglePanel()
{
    if (!menubar)
        return;
    menubar->setHasActiveIcon(!menubar->hasActiveIcon());
    panelController()->setHasActivePanel(menubar->hasActiveIcon());
}

PanelController *AppDelegate::panelController()
{
    if (!panel) {
        PushComposer::Services services;
        services.api = api;
        services.store = store.get();
        services.hub = hub.get();
        services.alerts = parts.alerts.get();
        if (!uploads)
            uploads = std::make_unique<UploadWindows>();
        services.uploads = uploads.get();
        panel = std::make_unique<PanelController>(this, services);
        panel->setDropDelegate(router.get());
        // The icon follows the panel however it opens or closes.
        connect(panel.get(), &PanelController::hasActivePanelChanged, this, [this](bool open) {
            if (menubar)
                menubar->setHasActiveIcon(open);
        });
    }
    return panel.get();
}

StatusItemView *AppDelegate::statusItemViewForPanelController(PanelController *)
{
    return menubar ? menubar->statusItemView() : nullptr;
}

void AppDelegate::quitApp()
{
    QCoreApplication::quit();
}

void AppDelegate::showPreferencesWindow()
{
    if (!settings) {
        settings =
            new SettingsWindowController([this] { return getDownloadsFolder(); },
                                         parts.alerts.get(), hub.get(), mainWindowController.get());
        settings->installEventFilter(this);
    }
    settings->showWindow();
}

void AppDelegate::openAboutWindow()
{
    if (!about) {
        about = std::make_unique<AboutWindow>();
        about->installEventFilter(this);
        TaskbarPresence::follow(about.get());
    }
    showWindow(about.get());
}

void AppDelegate::userSignin()
{
    isSignedOut = false;
    if (signInWindow)
        signInWindow->close();
    store->clearStores();
    Preferences prefs;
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

void AppDelegate::userSignout()
{
    isSignedOut = true;
    if (mainWindowController)
        mainWindowController->close();
    parts.credentials->deleteToken();
    Preferences prefs;
    for (const QString &key : accountKeys())
        prefs.remove(key);
    prefs.remove(Preferences::LastModifiedChannels);
    prefs.sync();
    store->clearStores();
    disconnectRunner();
    showWindow(signInWindow.get());
    qCInfo(lcApp) << "signed out";
}

void AppDelegate::tellTokenIsNotKept()
{
    if (!parts.alerts)
        return;
    parts.alerts->showAlert(
        Alert::make(Alert::Style::Warning, QStringLiteral("Your sign-in cannot be saved"),
                    QStringLiteral("No keyring (secret service) is available, so Lumrik keeps "
                                   "your sign-in only until it quits. The next launch will ask "
                                   "you to sign in again.")),
        nullptr);
}
