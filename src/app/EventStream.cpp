#include "EventStream.h"

#include "AppNotificationHost.h"
#include "Clipboard.h"
#include "DesktopClipboard.h"
#include "DownloadWindows.h"
#include "FreedesktopNotifications.h"
#include "LumrikApplication.h"
#include "NotificationDuties.h"
#include "PushRunner.h"
#include "SyncCoordinator.h"

#include <QGuiApplication>

EventStream::EventStream(LumrikApplication &a, int watchdogMs,
                         std::unique_ptr<DesktopNotifications> c)
    : app(a), center(std::move(c)),
      controller(std::make_unique<SyncCoordinator>(
          a.preferences(), static_cast<EventHandlerHost *>(this), center.get())),
      runner(std::make_unique<PushRunner>(a.serviceConfig().streamUrl, watchdogMs))
{
    controller->listenTo(*runner);
    // Never more than the period itself, so that the short periods of tests stay short.
    runner->setReconnectJitter(qMin(ReconnectJitterMs, watchdogMs));
    // A failed sync listing is tried again at least once per watchdog period.
    controller->setListingRetryDelays(qMin(2000, watchdogMs), qMin(30000, watchdogMs));
    notificationHost = std::make_unique<AppNotificationHost>(app);
    // The clipboard needs a GUI application; without one there is nothing to sync.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        clipboard = DesktopClipboard::create();
    downloads = std::make_unique<DownloadWindows>(notificationHost.get(), app.downloadQueue(),
                                                  &app.taskbarPresence());
    duties = std::make_unique<NotificationDuties>(app.preferences(), notificationHost.get(),
                                                  center.get(), clipboard.get(), downloads.get());
    controller->setNotificationDuties(duties.get());
}

EventStream::~EventStream()
{
    // The runner goes first, so that no stream callback reaches a half-destroyed handler.
    runner.reset();
    controller.reset();
}

void EventStream::start()
{
    runner->start();
}

void EventStream::setAPIKey(const QString &key)
{
    runner->setAPIKey(key);
}

OrvendelAPI *EventStream::pushAPI() const
{
    return app.pushAPI();
}

bool EventStream::signedOut() const
{
    return app.signedOut();
}

LocalStore *EventStream::store() const
{
    return app.localStore();
}

EventHub *EventStream::hub() const
{
    return app.eventHub();
}

void EventStream::setConnected(bool connected)
{
    app.setConnected(connected);
}

int EventStream::watchdogFromEnvironment()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LUMRIK_STREAM_WATCHDOG_MS", &ok);
    return ok && ms > 0 ? ms : PushRunner::DefaultWatchdogMs;
}

std::unique_ptr<StreamRunnerControl> EventStream::create(LumrikApplication &app)
{
    auto center = std::make_unique<FreedesktopNotifications>();
    center->setTaskbarPresence(&app.taskbarPresence());
    return std::make_unique<EventStream>(app, watchdogFromEnvironment(), std::move(center));
}
