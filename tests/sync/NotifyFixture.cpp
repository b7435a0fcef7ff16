#include "NotifyFixture.h"

#include "FileTransferController.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "ServiceConfig.h"
#include "StoreListingSink.h"

#include <QJsonDocument>

NotifyFixture::NotifyFixture() = default;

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
    api = std::make_unique<OrvendelAPI>(sim->accessToken(), sim->apiUrl());
    api->setListingSink(std::make_shared<StoreListingSink>(*store));
    userIden = sim->account()->userIden();

    Preferences prefs;
    prefs.setValue(Preferences::ThisDevice, thisDevice);
    prefs.setValue(Preferences::UserIden, userIden);
    prefs.setValue(Preferences::AutoDownload, false);
    prefs.sync();

    host.session.setApi(api.get());
    host.folder = dir->filePath(s("downloads"));
    QDir().mkpath(host.folder);
    downloads = std::make_unique<DownloadWindows>(host.services());
    return true;
}

NotifyFixture::~NotifyFixture()
{
    downloads.reset();
    api.reset();
    sim.reset();
    if (store)
        store->clearStores();
    store.reset();
    dir.reset();
}

QList<QJsonObject> NotifyFixture::sentEphemerals() const
{
    QList<QJsonObject> sent;
    for (const QJsonValue &value : sim->account()->ephemerals()) {
        const QJsonObject push = value.toObject().value(s("push")).toObject();
        if (push.value(s("source_device_iden")).toString() == thisDevice)
            sent.append(push);
    }
    return sent;
}

QStringList NotifyFixture::dismissedPushes() const
{
    QStringList idens;
    for (const SimHttpRequest &request : sim->requests()) {
        const QStringList segments = request.segments();
        if (request.method == "POST" && segments.size() == 3 && segments.at(1) == s("pushes") &&
            QJsonDocument::fromJson(request.body).object().value(s("dismissed")).toBool())
            idens.append(segments.at(2));
    }
    return idens;
}

QString NotifyFixture::storePush(QJsonObject push)
{
    modified += 1.0;
    if (!push.contains(s("iden")))
        push.insert(s("iden"), s("push") + QString::number(int(modified)));
    push.insert(s("active"), true);
    push.insert(s("modified"), modified);
    push.insert(s("created"), modified);
    store->updateInsertOrDeletePush(push);
    store->savePushes();
    return push.value(s("iden")).toString();
}
