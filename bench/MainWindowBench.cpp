// Figures of the main window over 100,000 pushes and 250 records, offscreen: opening it,
// one search keystroke, scrolling one page, and one new push arriving.

#include "BenchRegistry.h"
#include "BenchTimer.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "PushFixture.h"
#include "PushesView.h"
#include "RecordKind.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

constexpr int PushCount = 100000;
constexpr int Runs = 15;

// 100 devices, the 50 friends the pushes come from, 50 grants and 50 subscriptions.
void addRecords(LocalStore &store)
{
    const char *kinds[] = {"android", "ios", "windows", "chrome", "stream"};
    for (int i = 0; i < 100; ++i)
        store.updateInsertOrDeleteDevice(
            {{QStringLiteral("iden"), QStringLiteral("ujdevice%1").arg(i)},
             {QStringLiteral("active"), true},
             {QStringLiteral("nickname"), QStringLiteral("Device %1").arg(i)},
             {QStringLiteral("kind"), QString::fromLatin1(kinds[i % 5])},
             {QStringLiteral("manufacturer"), QStringLiteral("Maker")},
             {QStringLiteral("model"), QStringLiteral("Model %1").arg(i)}},
            RecordKindDevice);
    for (int i = 0; i < PushFixture::ContactCount; ++i)
        store.updateInsertOrDeleteDevice(
            {{QStringLiteral("iden"), QStringLiteral("ujcontact%1").arg(i)},
             {QStringLiteral("active"), true},
             {QStringLiteral("name"), QStringLiteral("Friend %1").arg(i)},
             {QStringLiteral("email"), PushFixture::contactEmail(i)}},
            RecordKindContact);
    for (int i = 0; i < 50; ++i) {
        store.updateInsertOrDeleteDevice(
            {{QStringLiteral("iden"), QStringLiteral("ujgrant%1").arg(i)},
             {QStringLiteral("active"), true},
             {QStringLiteral("client"),
              QJsonObject{{QStringLiteral("iden"), QStringLiteral("ujclient%1").arg(i)},
                          {QStringLiteral("name"), QStringLiteral("App %1").arg(i)}}}},
            RecordKindGrant);
        store.updateInsertOrDeleteDevice(
            {{QStringLiteral("iden"), QStringLiteral("ujsub%1").arg(i)},
             {QStringLiteral("active"), true},
             {QStringLiteral("channel"),
              QJsonObject{{QStringLiteral("iden"), QStringLiteral("ujchannel%1").arg(i)},
                          {QStringLiteral("name"), QStringLiteral("Channel %1").arg(i)},
                          {QStringLiteral("tag"), QStringLiteral("channel%1").arg(i)}}}},
            RecordKindSubscription);
    }
    store.saveDevices();
}

// Runs what the event loop would before the next frame (delayed layouts), then paints.
void settle(QWidget *widget)
{
    QCoreApplication::processEvents();
    widget->repaint();
}

std::unique_ptr<MainWindow> openWindow(LocalStore &store, const Preferences &prefs, EventHub &hub)
{
    auto window = std::make_unique<MainWindow>(store, prefs, &hub, nullptr, [] { return nullptr; });
    window->resize(1080, 680);
    window->show();
    // Painting waits for the window system to expose the window; then the layout of the
    // lists and the first paint of the visible rows.
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    settle(window.get());
    return window;
}

void mainWindow100k()
{
    QTemporaryDir dir;
    Preferences::setDefaultFilePath(dir.filePath(QStringLiteral("lumrik.ini")));
    const Preferences prefs(dir.filePath(QStringLiteral("lumrik.ini")));
    {
        Preferences prefs;
        prefs.setValue(Preferences::UserIden, QStringLiteral("ujpah"));
        prefs.sync();
    }
    EventHub hub;
    // The store announces nothing by itself here, so that a figure times only what follows
    // the announcement it names.
    LocalStore store(dir.filePath(QStringLiteral("store")), nullptr);
    for (const QJsonObject &push : PushFixture::pushes(PushCount))
        store.updateInsertOrDeletePush(push);
    store.savePushes();
    addRecords(store);

    const double openMs =
        BenchTimer::medianMilliseconds(Runs, [&] { openWindow(store, prefs, hub); });
    BenchRegistry::report(QStringLiteral("main_window_open_100k_ms"), openMs, QStringLiteral("ms"));

    auto window = openWindow(store, prefs, hub);
    QListView *list = window->pushesView()->tableView();
    const QStringList typed = {
        QStringLiteral("c"),   QStringLiteral("ca"), QStringLiteral("caf"), QStringLiteral("cafe"),
        QStringLiteral("caf"), QStringLiteral("ca"), QStringLiteral("c"),   QString()};
    int keystroke = 0;
    const double searchMs = BenchTimer::medianMilliseconds(Runs, [&] {
        window->searchField()->setText(typed.at(keystroke++ % typed.size()));
        settle(list->viewport());
    });
    BenchRegistry::report(QStringLiteral("search_keystroke_100k_ms"), searchMs,
                          QStringLiteral("ms"));
    window->searchField()->clear();

    QScrollBar *bar = list->verticalScrollBar();
    const double scrollMs = BenchTimer::medianMilliseconds(Runs * 2, [&] {
        bar->setValue(bar->value() + bar->pageStep());
        settle(list->viewport());
    });
    BenchRegistry::report(QStringLiteral("scroll_page_100k_ms"), scrollMs, QStringLiteral("ms"));
    const int scrolled = bar->value();
    bar->setValue(0);

    int next = 0;
    QList<double> updated;
    for (int run = 0; run < Runs; ++run) {
        store.updateInsertOrDeletePush(
            {{QStringLiteral("iden"), QStringLiteral("ujnew%1").arg(next++)},
             {QStringLiteral("active"), true},
             {QStringLiteral("type"), QStringLiteral("note")},
             {QStringLiteral("title"), QStringLiteral("Arrived")},
             {QStringLiteral("created"), PushFixture::FirstCreated + 1e7 + next},
             {QStringLiteral("modified"), PushFixture::FirstCreated + 1e7 + next}});
        store.savePushes();
        updated.append(BenchTimer::milliseconds([&] {
            emit hub.NotificationPushesUpdated();
            settle(list->viewport());
        }));
    }
    std::fprintf(stderr, "main window: %d pushes listed, scrolled to %d of %d\n",
                 window->pushesView()->getNumberOfItems(), scrolled, bar->maximum());
    BenchRegistry::report(QStringLiteral("pushes_updated_100k_ms"), BenchTimer::median(updated),
                          QStringLiteral("ms"));
    window.reset();
    store.clearStores();
    Preferences::setDefaultFilePath(QString());
}

const BenchRegistry::Registration mainWindowFigures({QStringLiteral("main_window_open_100k_ms"),
                                                     QStringLiteral("search_keystroke_100k_ms"),
                                                     QStringLiteral("scroll_page_100k_ms"),
                                                     QStringLiteral("pushes_updated_100k_ms")},
                                                    &mainWindow100k);

} // namespace
