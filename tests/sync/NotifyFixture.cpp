/*
 * Builds a test environment around a simulated service. start() creates the sandbox, store,
 * simulator, API client and download windows in dependency order, and the destructor takes them
 * down in reverse. Tests then put pushes into the store and read back the requests and ephemerals
 * the simulator holds. start() must have returned true before the other methods are called, since
 * they dereference what it creates.
 */
#include "NotifyFixture.h"

#include "FileTransferController.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "ServiceConfig.h"
#include "StoreListingSink.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

NotifyFixture::NotifyFixture() = default;

Preferences &NotifyFixture::preferences() const
{
    return dir->preferences();
}

bool NotifyFixture::start()
{
    qRegisterMetaType<FileTransferController *>();
    dir = std::make_unique<TestSandbox>();
    if (!dir->isValid())
        return false;
    store = std::make_unique<LocalStore>(dir->storeFolder(), &hub);

    sim = std::make_unique<OrvendelSim>();
    if (!sim->start())
        return false;
    host.config.apiUrl = sim->apiUrl();
    host.config.webUrl = sim->webUrl();
    host.config.mapSearchUrl = sim->mapSearchUrl();
    host.config.streamUrl = sim->streamUrl();
    host.localStore = store.get();
    api = std::make_unique<OrvendelAPI>(&network, sim->accessToken(), sim->apiUrl());
    api->setListingSink(std::make_shared<StoreListingSink>(*store));
    userIden = sim->account()->userIden();

    Preferences prefs;
    prefs.setValue(Preferences::ThisDevice, thisDevice);
    prefs.setValue(Preferences::UserIden, userIden);
    prefs.setValue(Preferences::AutoDownload, false);
    prefs.sync();

    host.session.setApi(api.get());
    host.folder = dir->filePath(u"downloads"_s);
    QDir().mkpath(host.folder);
    // services() copies the addresses and the store pointer, so both must be set on the host
    // before this call.
    downloads = std::make_unique<DownloadWindows>(host.services());
    return true;
}

NotifyFixture::~NotifyFixture()
{
    // The download windows go before the API client their session was given, and the store before
    // the sandbox that holds its folder.
    downloads.reset();
    api.reset();
    sim.reset();
    // The store is null when start() stopped at an invalid sandbox.
    if (store)
        store->clearStores();
    store.reset();
    dir.reset();
}

QList<QJsonObject> NotifyFixture::sentEphemerals() const
{
    QList<QJsonObject> sent;
    for (const QJsonValue &value : sim->account()->ephemerals()) {
        const QJsonObject push = value.toObject().value(u"push"_s).toObject();
        if (push.value(u"source_device_iden"_s).toString() == thisDevice)
            sent.append(push);
    }
    return sent;
}

QStringList NotifyFixture::dismissedPushes() const
{
    QStringList idens;
    for (const SimHttpRequest &request : sim->requests()) {
        const QStringList segments = request.segments();
        // A path such as v2/pushes/abc splits into three segments, and the last is the iden.
        if (request.method == "POST" && segments.size() == 3 && segments.at(1) == u"pushes"_s &&
            QJsonDocument::fromJson(request.body).object().value(u"dismissed"_s).toBool())
            idens.append(segments.at(2));
    }
    return idens;
}

QString NotifyFixture::storePush(QJsonObject push)
{
    // Counts up from 1000, so the first push is stored with modified 1001 and, lacking an iden,
    // becomes "push1001".
    modified += 1.0;
    if (!push.contains(u"iden"_s))
        push.insert(u"iden"_s, u"push"_s + QString::number(int(modified)));
    push.insert(u"active"_s, true);
    push.insert(u"modified"_s, modified);
    push.insert(u"created"_s, modified);
    store->updateInsertOrDeletePush(push);
    store->savePushes();
    return push.value(u"iden"_s).toString();
}
