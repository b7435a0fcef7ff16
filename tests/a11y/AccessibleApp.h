#pragma once

#include "AppFixture.h"
#include "EventHub.h"
#include "OrvendelSim.h"
#include "QuickSendPanel.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

// The application over the local service with the demo account, signed in, its store holding
// the account's records and pushes: every window opens as the application opens it.
class AccessibleApp
{
public:
    // Call from the test's init(); QVERIFY failures return from it.
    void start()
    {
        QVERIFY(sim.start());
        f.config = ServiceConfig::defaults();
        f.config.apiUrl = sim.apiUrl();
        f.config.webUrl = sim.webUrl();
        f.config.streamUrl = sim.streamUrl();
        f.config.clientId = sim.clientId();
        LumrikApplication &d = f.make();
        QSignalSpy finished(&d, &LumrikApplication::launchFinished);
        d.start();
        QTRY_COMPARE(finished.size(), 1);
    }

    LumrikApplication &app() { return *f.delegate; }

    void signIn()
    {
        LumrikApplication &d = app();
        d.setPushAPI(d.newPushAPI(sim.accessToken()));
        emit d.eventHub()->NotificationUserSignin();
        d.quickSendPanel()->setSigned(true);
        LocalStore &store = *d.localStore();
        for (int kind = 0; kind <= 4; ++kind) {
            for (const QJsonValue &v :
                 sim.account()->collection(SimAccount::Kind(kind)).allActive())
                store.updateInsertOrDeleteDevice(sim.serviceUrls().resolve(v.toObject()), kind);
        }
        store.saveDevices();
        for (const QJsonValue &v : sim.account()->collection(SimAccount::Pushes).allActive())
            store.updateInsertOrDeletePush(sim.serviceUrls().resolve(v.toObject()));
        store.savePushes();
    }

    // The dialog the main window opened last, once it is on screen.
    static QDialog *openedSheet(QWidget *window)
    {
        QDialog *shown = nullptr;
        for (QDialog *dialog : window->findChildren<QDialog *>())
            if (dialog->isVisible())
                shown = dialog;
        return shown;
    }

    // Windows a test made itself; closed before the application goes.
    QWidget *own(QWidget *window)
    {
        owned.emplace_back(window);
        return window;
    }

    OrvendelSim sim;
    AppFixture f;
    std::vector<std::unique_ptr<QWidget>> owned;
};
