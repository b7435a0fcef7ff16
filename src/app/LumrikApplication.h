#pragma once

#include "ComputerIdentity.h"
#include "EventHub.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "PushModel.h"
#include "ServiceConfig.h"
#include "SessionState.h"
#include "TaskbarPresence.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AboutWindow;
class AlertPresenter;
class CredentialStore;
class DownloadQueue;
class LocalStore;
class StoreListingSink;
class StoreErrorPresenter;
class SignInWindow;
class TrayIcon;
class QuickSendPanel;
class SettingsWindow;
class ShareRouter;
class MainWindow;
class StatusIcon;
class UploadWindows;
class StreamRunnerControl;
class UrlOpener;
class QMenu;
class QWidget;

// The application's delegate: runs the launch, owns the sign-in state and the long-lived
// objects, reacts to sign-in and sign-out, and receives the authorization callback.
class BackgroundLife;
class FreedesktopNotifications;
class LumrikApplication : public QObject
{
    Q_OBJECT
public:
    using RunnerFactory = std::function<std::unique_ptr<StreamRunnerControl>(LumrikApplication &)>;
    using IdentityProvider = std::function<ComputerIdentity()>;

    // The platform pieces the delegate works through; tests pass fakes.
    struct Parts {
        std::unique_ptr<CredentialStore> credentials;
        std::unique_ptr<AlertPresenter> alerts;
        std::unique_ptr<UrlOpener> opener;
        RunnerFactory runnerFactory; // creates the event handler and stream runner
        IdentityProvider identity;   // this computer's name and hardware address
        ServiceConfig config;        // the service's addresses
        QString storeFolder;         // where the local store lives; empty: the per-user folder
    };

    explicit LumrikApplication(Parts parts, QObject *parent = nullptr);
    ~LumrikApplication() override;

    // The launch sequence. The stored token is read asynchronously; launchFinished() follows.
    void start();
    // A dock/taskbar reopen or a second start without arguments.
    void reopen();

    // The authorization callback (lumrik://oauth...).
    void handleURLEvent(const QString &url);

    OrvendelAPI *pushAPI() const { return session.api(); }
    void setPushAPI(OrvendelAPI *client); // takes ownership; the previous one is dropped
    // A client for the account of `token` whose listings keep what they fetch in the store.
    OrvendelAPI *newPushAPI(const QString &token);
    bool signedOut() const { return session.signedOut(); }
    void setSignedOut(bool value) { session.setSignedOut(value); }
    // The account's API client and sign-in state, for the objects that follow them.
    const SessionState &sessionState() const { return session; }

    void connectRunner();
    void disconnectRunner();
    void setConnected(bool connected);
    bool isConnected() const { return connected; }
    QUrl getDownloadsFolder();

    void openMainWindow();
    // Selects and shows the push (when there is one) in the main window and opens it.
    void viewPush(const std::optional<PushModel> &push);
    // The settings window, created on first use and kept.
    void showPreferencesWindow();
    void openAboutWindow();

    // The tray panel: the icon's click, created on first use.
    void togglePanel();
    QuickSendPanel *quickSendPanel();
    void quitApp();
    // Shared content (drops, `lumrik send`) on its way into the panel.
    ShareRouter *shareRouter() const { return router.get(); }
    TrayIcon *trayIcon() const { return menubar.get(); }

    void userSignin();
    void userSignout();

    CredentialStore *credentialStore() const { return parts.credentials.get(); }
    AlertPresenter *alertPresenter() const { return parts.alerts.get(); }
    UrlOpener *urlOpener() const { return parts.opener.get(); }
    ComputerIdentity computerIdentity() const;
    EventHub *eventHub() const { return hub.get(); }
    // The preferences of the run, on the file Preferences::defaultFilePath() named at start.
    Preferences &preferences() { return prefs; }
    TaskbarPresence &taskbarPresence() { return taskbar; }
    LocalStore *localStore() const { return store.get(); }
    const ServiceConfig &serviceConfig() const { return parts.config; }
    // Every download of the application waits here for its turn.
    DownloadQueue *downloadQueue() const { return downloads.get(); }

    SignInWindow *signInWindow() const;
    QWidget *signInFrame() const;
    QWidget *signedWindow() const;
    MainWindow *mainWindow() const { return mainWindowController.get(); }
    SettingsWindow *settingsWindow() const;
    QWidget *aboutWindow() const;
    StatusIcon *statusIcon() const;
    StreamRunnerControl *pushRunner() const { return runner.get(); }

signals:
    void launchFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stayIfUnreachable();
    void buildTrayMenu();
    void continueLaunch(const QString &storedToken);
    void upgradeReset();
    void migrateApiKey(const QString &token);
    void tellTokenIsNotKept();
    static void showWindow(QWidget *window);

    Parts parts;
    Preferences prefs;
    // Every transfer of the run; it outlives the API clients (see the destructor).
    QNetworkAccessManager network;
    TaskbarPresence taskbar;
    std::unique_ptr<EventHub> hub;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<StoreErrorPresenter> storeErrors;
    std::shared_ptr<StoreListingSink> listingSink;
    SessionState session;
    bool connected = false;
    std::unique_ptr<DownloadQueue> downloads;
    std::unique_ptr<StreamRunnerControl> runner;
    std::unique_ptr<TrayIcon> menubar;
    std::unique_ptr<UploadWindows> uploads;
    std::unique_ptr<QuickSendPanel> panel;
    std::unique_ptr<ShareRouter> router;
    std::unique_ptr<QWidget> signInFrameWidget;
    QPointer<SignInWindow> signInView;
    std::unique_ptr<MainWindow> mainWindowController;
    QPointer<SettingsWindow> settings;
    std::unique_ptr<AboutWindow> about;
    std::unique_ptr<QMenu> trayMenu;
    // Life without a tray, from the first time the last window closes.
    std::unique_ptr<FreedesktopNotifications> notices;
    std::unique_ptr<BackgroundLife> background;
};
