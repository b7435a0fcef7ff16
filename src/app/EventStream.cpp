#include "EventStream.h"

#include "Clipboard.h"
#include "DesktopClipboard.h"
#include "DownloadWindows.h"
#include "FreedesktopNotifications.h"
#include "LumrikApplication.h"
#include "NotificationActivation.h"
#include "NotificationDuties.h"
#include "PushRunner.h"
#include "SyncCoordinator.h"

#include <QGuiApplication>

EventStream::EventStream(LumrikApplication &app, int watchdogMs,
                         std::unique_ptr<DesktopNotifications> c)
    : center(std::move(c)),
      controller(std::make_unique<SyncCoordinator>(app.preferences(), &app.sessionState(),
                                                   app.localStore(), app.eventHub(), center.get())),
      runner(std::make_unique<PushRunner>(app.serviceConfig().streamUrl, watchdogMs))
{
    controller->listenTo(*runner);
    connect(controller.get(), &SyncCoordinator::connectedChanged, &app,
            &LumrikApplication::setConnected);
    // Never more than the period itself, so that the short periods of tests stay short.
    runner->setReconnectJitter(qMin(ReconnectJitterMs, watchdogMs));
    // A failed sync listing is tried again at least once per watchdog period.
    controller->setListingRetryDelays(qMin(2000, watchdogMs), qMin(30000, watchdogMs));
    // The clipboard needs a GUI application; without one there is nothing to sync.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        clipboard = DesktopClipboard::create();
    NotificationServices services;
    services.session = &app.sessionState();
    services.store = app.localStore();
    services.config = app.serviceConfig();
    services.opener = app.urlOpener();
    services.alerts = app.alertPresenter();
    services.downloadsFolder = [&app] {
        return app.getDownloadsFolder().toLocalFile();
    };
    downloads =
        std::make_unique<DownloadWindows>(services, app.downloadQueue(), &app.taskbarPresence());
    duties = std::make_unique<NotificationDuties>(app.preferences(), services, center.get(),
                                                  clipboard.get(), downloads.get());
    controller->setNotificationDuties(duties.get());
    connect(duties->notificationActivation(), &NotificationActivation::viewPushRequested, &app,
            &LumrikApplication::viewPush);
    connect(duties.get(), &NotificationDuties::mirrorReceived, this,
            &StreamRunnerControl::mirrorReceived);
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
