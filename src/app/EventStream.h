#pragma once

#include "DesktopNotifications.h"
#include "EventHandlerHost.h"
#include "StreamRunnerControl.h"

#include <memory>

class LumrikApplication;
class AppNotificationHost;
class DownloadWindows;
class NotificationDuties;
class Clipboard;
class SyncCoordinator;
class PushRunner;

// The stream runner and the event handler, joined as the application object drives them:
// the runner reports to the handler, and the handler reaches the account and the connection
// state through the delegate.
class EventStream : public StreamRunnerControl, private EventHandlerHost
{
public:
    // The center may be null (no desktop notifications).
    EventStream(LumrikApplication &app, int watchdogMs,
                std::unique_ptr<DesktopNotifications> center);
    ~EventStream() override;

    void start() override;
    void setAPIKey(const QString &key) override;

    PushRunner *pushRunner() const { return runner.get(); }
    SyncCoordinator *syncCoordinator() const { return controller.get(); }
    NotificationDuties *notificationDuties() const { return duties.get(); }

    // The most the stream's reconnection waits on top of the watchdog period.
    static constexpr int ReconnectJitterMs = 5000;

    // The watchdog period: LUMRIK_STREAM_WATCHDOG_MS when set to a positive number, else 35 s.
    static int watchdogFromEnvironment();
    // Creates the desktop notification center and both parts, for LumrikApplication::Parts.
    static std::unique_ptr<StreamRunnerControl> create(LumrikApplication &app);

private:
    OrvendelAPI *pushAPI() const override;
    bool signedOut() const override;
    LocalStore *store() const override;
    EventHub *hub() const override;
    void setConnected(bool connected) override;

    LumrikApplication &app;
    std::unique_ptr<DesktopNotifications> center;
    std::unique_ptr<SyncCoordinator> controller;
    std::unique_ptr<PushRunner> runner;
    std::unique_ptr<AppNotificationHost> notificationHost;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<DownloadWindows> downloads;
    std::unique_ptr<NotificationDuties> duties;
};
