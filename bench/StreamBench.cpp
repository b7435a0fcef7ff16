// The road of one push: a friend's push created in the local service (in process, on
// loopback) until the client's store has saved it and posted NotificationPushesUpdated.

#include "BenchRegistry.h"
#include "BenchTimer.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "SessionState.h"
#include "StoreListingSink.h"
#include "SyncCoordinator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kStreamPushes = 100;

// Runs the event loop until the next push save, or gives up after `timeoutMs`.
bool waitForPushesSaved(EventHub &hub, int timeoutMs)
{
    QEventLoop loop;
    bool saved = false;
    const QMetaObject::Connection c =
        QObject::connect(&hub, &EventHub::NotificationPushesUpdated, &loop, [&] {
            saved = true;
            loop.quit();
        });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return saved;
}

// Stands in for the push notifier, which moves the push cursor past what it has seen.
void advancePushCursor(LocalStore &store)
{
    double newest = 0;
    for (const PushModel &push : store.pushesModifiedAfter(0))
        newest = qMax(newest, push.modified.value_or(0.0));
    Preferences prefs;
    prefs.setValue(Preferences::LastModified, newest);
    prefs.sync();
}

void runTickleToStore()
{
    QTemporaryDir dir;
    Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
    Preferences prefs(dir.filePath(QStringLiteral("lumrik.ini")));
    EventHub hub;
    LocalStore store(dir.filePath(QStringLiteral("data")), &hub);

    OrvendelSim sim;
    if (!sim.start()) {
        std::fprintf(stderr, "tickle_to_store_ms: the local service did not start\n");
        return;
    }
    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    api.setListingSink(std::make_shared<StoreListingSink>(store));
    SessionState session;
    session.setApi(&api);
    session.setSignedOut(false);
    SyncCoordinator controller(prefs, &session, &store, &hub, nullptr);
    PushRunner runner(sim.streamUrl());
    controller.listenTo(runner);
    runner.start();
    runner.setAPIKey(sim.accessToken());

    // The full refresh after connecting fills the store first.
    if (!waitForPushesSaved(hub, 30000)) {
        std::fprintf(stderr, "tickle_to_store_ms: the first synchronisation did not finish\n");
    } else {
        QList<double> times;
        for (int i = 0; i < kStreamPushes; ++i) {
            advancePushCursor(store);
            QElapsedTimer clock;
            clock.start();
            sim.createPushAs(
                QStringLiteral("amelie.laurent@example.org"),
                QJsonObject{{QStringLiteral("type"), QStringLiteral("note")},
                            {QStringLiteral("title"), QStringLiteral("Bench %1").arg(i)},
                            {QStringLiteral("body"), QStringLiteral("From a friend")}});
            if (!waitForPushesSaved(hub, 5000))
                break;
            times.append(clock.nsecsElapsed() / 1e6);
        }
        if (times.size() == kStreamPushes)
            BenchRegistry::report(QStringLiteral("tickle_to_store_ms"), BenchTimer::median(times),
                                  QStringLiteral("ms"));
        else
            std::fprintf(stderr, "tickle_to_store_ms: push %d did not reach the store\n",
                         int(times.size()));
    }

    runner.setAPIKey(QString());
    store.clearStores();
    Preferences::setDefaultFilePath(QString());
}

const BenchRegistry::Registration streamFigures({QStringLiteral("tickle_to_store_ms")},
                                                &runTickleToStore);

} // namespace
