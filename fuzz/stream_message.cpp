// Text messages of the event stream, one per line, dispatched to the event handler as the
// stream runner does: tickles (no API client, so nothing is fetched) and ephemerals (mirrored
// notifications, dismissals, clips) against an in-memory notification center and clipboard, with
// a store in a temporary folder that stays empty (nothing is fetched). Every notification still
// shown is then activated in each way.

#include "Alert.h"
#include "Clipboard.h"
#include "DesktopNotifications.h"
#include "DownloadStarter.h"
#include "EventHub.h"
#include "FuzzSupport.h"
#include "LocalStore.h"
#include "NotificationDuties.h"
#include "NotificationServices.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "StreamMessage.h"
#include "SyncCoordinator.h"

#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace {

class MemoryNotifications : public DesktopNotifications
{
public:
    bool deliverNotification(const DesktopNotification &notification) override
    {
        DesktopNotification n = notification;
        if (n.identifier.isEmpty())
            n.identifier = QString::number(++lastId);
        removeDeliveredNotification(n.identifier);
        shown.append(n);
        return true;
    }
    QList<DesktopNotification> deliveredNotifications() const override { return shown; }
    void removeDeliveredNotification(const QString &identifier) override
    {
        shown.removeIf(
            [&identifier](const DesktopNotification &n) { return n.identifier == identifier; });
    }
    bool supportsRichNotifications() const override { return true; }

    QList<DesktopNotification> shown;
    int lastId = 0;
};

class MemoryClipboard : public Clipboard
{
public:
    qint64 changeCount() const override { return count; }
    QString plainText() const override { return text; }
    qint64 writePlainText(const QString &t) override
    {
        text = t;
        return ++count;
    }
    void watchChanges(QObject *, std::function<void()>) override {}

    QString text;
    qint64 count = 0;
};

// The application's part: a store and a hub, signed in without an account to reach the
// service with.
class Host : public DownloadStarter
{
public:
    explicit Host(const QString &folder) : localStore(folder, &eventHub)
    {
        session.setSignedOut(false);
        services.session = &session;
        services.store = &localStore;
    }
    void startDownload(const QString &, const QString &, bool) override {}

    EventHub eventHub;
    LocalStore localStore;
    SessionState session;
    NotificationServices services;
};

std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<Host> host;
std::unique_ptr<Preferences> prefs;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    folder = FuzzSupport::scratchFolder();
    host = std::make_unique<Host>(folder->filePath(QStringLiteral("store")));
    Preferences::setDefaultFilePath(folder->filePath(QStringLiteral("lumrik.ini")));
    Preferences::registerDefaults(Preferences::launchDefaults());
    prefs = std::make_unique<Preferences>(folder->filePath(QStringLiteral("lumrik.ini")));
    prefs->setValue(Preferences::ShowMirrored, true);
    prefs->setValue(Preferences::UniversalCopyPaste, true);
    prefs->setValue(Preferences::ThisDevice, QStringLiteral("ujpah72o0sjAoRtnM0jc"));
    prefs->setValue(Preferences::UserIden, QStringLiteral("ujpah72o0"));
    prefs->sync();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryNotifications center;
    MemoryClipboard clipboard;
    SyncCoordinator controller(*prefs, &host->session, &host->localStore, &host->eventHub, &center);
    NotificationDuties duties(*prefs, host->services, &center, &clipboard, host.get());
    controller.setNotificationDuties(&duties);
    // Never started: it only announces the lines handed to it.
    PushRunner runner{QString()};
    controller.listenTo(runner);

    for (const QByteArray &line : FuzzSupport::bytes(data, size).split('\n'))
        StreamMessage::dispatch(line, runner);

    for (const DesktopNotification &shown : center.deliveredNotifications()) {
        for (const auto type :
             {DesktopNotification::ContentsClicked, DesktopNotification::ActionButtonClicked,
              DesktopNotification::Replied}) {
            for (const int alternate : {-1, 0, 1, 2}) {
                DesktopNotification activated = shown;
                activated.activationType = type;
                activated.alternateActionIndex = alternate;
                activated.response = QStringLiteral("ok");
                controller.didActivateNotification(activated);
            }
        }
    }
    return 0;
}
