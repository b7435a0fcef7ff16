#pragma once

#include "DesktopNotifications.h"
#include "StreamRunnerControl.h"

#include <memory>

class LumrikApplication;
class DownloadWindows;
class NotificationDuties;
class Clipboard;
class SyncCoordinator;
class PushRunner;

// The stream runner and the sync coordinator with its notification duties, joined as the
// application object drives them: the runner reports to the coordinator, which works with the
// application's session, store and hub; the connection state and the activations that ask
// for the main window go back to the application object by signal.
class EventStream : public StreamRunnerControl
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
    std::unique_ptr<DesktopNotifications> center;
    std::unique_ptr<SyncCoordinator> controller;
    std::unique_ptr<PushRunner> runner;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<DownloadWindows> downloads;
    std::unique_ptr<NotificationDuties> duties;
};
