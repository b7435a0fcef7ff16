#pragma once

#include "AlertPresenter.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "RecordKind.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

// An alert as shown, with the window it was shown over.
struct ShownAlert {
    Alert alert;
    QPointer<QWidget> parent;
};

class SheetAlerts : public AlertPresenter
{
public:
    void showAlert(const Alert &alert, QWidget *parent) override { shown.append({alert, parent}); }
    QList<ShownAlert> shown;
};

// What the sheets' tests share: the local service with the demo account, a store in a
// temporary folder holding the account's devices, friends, grants, subscriptions and
// channels, an API client, and a shown window for the sheets to open on.
class SheetFixture
{
public:
    // Call from the test's init(); QVERIFY failures return from it.
    void setUp()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        Preferences::setDefaultFilePath(dir->filePath(QStringLiteral("lumrik.ini")));
        prefs = std::make_unique<Preferences>(dir->filePath(QStringLiteral("lumrik.ini")));
        Preferences::clearRegisteredDefaults();
        Preferences::registerDefaults(Preferences::launchDefaults());
        sim = std::make_unique<OrvendelSim>();
        QVERIFY(sim->start());
        store = std::make_unique<LocalStore>(dir->filePath(QStringLiteral("data")), &hub);
        api = std::make_unique<OrvendelAPI>(&network, sim->accessToken(), sim->apiUrl());
        alerts.shown.clear();
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        storeRecordsOfAccount();
    }

    void tearDown()
    {
        window.reset();
        api.reset();
        store.reset();
        sim.reset();
        prefs.reset();
        dir.reset();
    }

    // The account's records as a full listing would store them.
    void storeRecordsOfAccount()
    {
        for (int kind = RecordKindDevice; kind <= RecordKindChannel; ++kind) {
            const SimAccount::Kind collection = SimAccount::Kind(kind);
            for (const QJsonValue &v : sim->account()->collection(collection).allActive())
                store->updateInsertOrDeleteDevice(sim->serviceUrls().resolve(v.toObject()), kind);
        }
        store->saveDevices();
    }

    // Adds a record to the service and the store.
    QJsonObject addRecord(int kind, const QJsonObject &object)
    {
        const QJsonObject added = sim->account()->add(SimAccount::Kind(kind), object);
        store->updateInsertOrDeleteDevice(added, kind);
        store->saveDevices();
        return added;
    }

    QJsonObject addPush(const QJsonObject &object)
    {
        const QJsonObject added =
            sim->serviceUrls().resolve(sim->account()->add(SimAccount::Pushes, object));
        store->updateInsertOrDeletePush(added);
        store->savePushes();
        return added;
    }

    QList<SimHttpRequest> requests(const QByteArray &method, const QString &pathContains) const
    {
        return sim->requestLog().matching(method, pathContains);
    }

    QByteArrayList targets(const QByteArray &method, const QString &pathContains) const
    {
        QByteArrayList list;
        for (const SimHttpRequest &request : requests(method, pathContains))
            list.append(request.target);
        return list;
    }

    // The first stored record of a kind.
    DeviceModel firstOfKind(int kind) const
    {
        for (const DeviceModel &record : store->allDeviceRecords()) {
            if (record.lumrikDType == kind)
                return record;
        }
        return DeviceModel();
    }

    // Waits for the reply of a request sent now through the client: what was sent before it
    // has been answered. A fence may share a delay injected for the request under test.
    using FenceRequest = std::function<void(OrvendelAPI &, ResultCallback)>;
    void fence(const FenceRequest &send = [](OrvendelAPI &a, ResultCallback rc) {
        a.getUserInfo(rc);
    })
    {
        bool answered = false;
        QObject context;
        send(*api, ResultCallback(
                       &context, [&answered](const QJsonValue &) { answered = true; },
                       [&answered](const ServiceError &) { answered = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    }

    static QJsonObject jsonBody(const SimHttpRequest &request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<OrvendelSim> sim;
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> api;
    SheetAlerts alerts;
    std::unique_ptr<QWidget> window;
};
