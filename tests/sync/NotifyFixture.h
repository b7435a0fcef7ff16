#pragma once

#include "DownloadWindows.h"
#include "EventHub.h"
#include "FakeDesktopNotifications.h"
#include "LocalStore.h"
#include "NotifyParts.h"
#include "TestSandbox.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <memory>

class OrvendelAPI;
class Preferences;
class OrvendelSim;
struct SimHttpRequest;

// A local service, a store file and preferences in a temporary folder, an API client signed in
// to the service, a fake center and the application's parts. "thisDevice" and "userIden" are set,
// automatic download is off.
class NotifyFixture
{
public:
    NotifyFixture();
    ~NotifyFixture();
    bool start();
    // The preferences on the sandbox's file.
    Preferences &preferences() const;

    // Ephemerals this computer sent (source_device_iden is "thisDevice"), oldest first.
    QList<QJsonObject> sentEphemerals() const;
    // Stores a push as a listing would, with a fresh "modified" time; answers its iden.
    QString storePush(QJsonObject push);
    double lastStoredModified() const { return modified; }

    // Pushes dismissed through POST /v2/pushes/<iden>.
    QStringList dismissedPushes() const;

    QString thisDevice = QStringLiteral("thisdevice0001");
    QString userIden;
    std::unique_ptr<TestSandbox> dir;
    std::unique_ptr<OrvendelSim> sim;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> api;
    FakeDesktopNotifications center;
    NotifyParts host;
    std::unique_ptr<DownloadWindows> downloads;
    EventHub hub;
    std::unique_ptr<LocalStore> store;

private:
    double modified = 1000.0;
};
