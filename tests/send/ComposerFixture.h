/*
 * Sets up the surroundings the composer tests share and builds either front end on top of them.
 * Call start once, then reset before the other methods, because reset creates the store, API
 * client and upload windows that services hands out. The composer gets plain pointers to these, so
 * a Front must be gone before the next reset and before the fixture itself.
 */
#pragma once

#include "ComposerPages.h"
#include "EventHub.h"
#include "FakePanel.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "PushComposer.h"
#include "QuickSendForm.h"
#include "RecordingAlertPresenter.h"
#include "SendPushDialog.h"
#include "UploadWindows.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <memory>

// One front end of the composer under test: the panel's form or the send window.
struct Front {
    // Owns the whole front end; the pointers below refer into it and die with it. Just one of form
    // and window is set.
    std::unique_ptr<QWidget> widget;
    PushComposer *composer = nullptr;
    ComposerPages *pages = nullptr;
    QuickSendForm *form = nullptr;
    SendPushDialog *window = nullptr;
};

// The local service, a real store filled with the service's own devices, contacts and
// channels, and an API client for them.
class ComposerFixture
{
public:
    bool start()
    {
        if (!sim.start(0))
            return false;
        return dir.isValid();
    }

    void reset()
    {
        sim.reset();
        alerts.alerts.clear();
        panel = FakePanel();
        // The counter never goes back, so each reset opens a new path (/s1, then /s2) and no data
        // carries over. The new store is built before the old one is destroyed, which separate
        // paths also keep apart.
        store =
            std::make_unique<LocalStore>(dir.path() + QStringLiteral("/s%1").arg(++stores), &hub);
        // Token and address are read after sim.reset(), so the client matches the service's
        // current state.
        api = std::make_unique<OrvendelAPI>(&network, sim.accessToken(), sim.apiUrl());
        uploads = std::make_unique<UploadWindows>();
        captureState = std::make_shared<ScreenCaptureState>();
        chosenFiles.clear();
    }

    void fillStore()
    {
        // Pairs each collection with the record kind passed to the store; the numbers are not
        // consecutive, channels being 4.
        const std::pair<SimAccount::Kind, int> kinds[] = {
            {SimAccount::Devices, 0}, {SimAccount::Contacts, 1}, {SimAccount::Channels, 4}};
        for (const auto &[kind, recordKind] : kinds)
            for (const QJsonValue &v : sim.account()->collection(kind).allActive())
                store->updateInsertOrDeleteDevice(v.toObject(), recordKind);
        store->saveDevices();
    }

    PushComposer::Services services()
    {
        PushComposer::Services s;
        s.api = api.get();
        s.store = store.get();
        s.hub = &hub;
        s.alerts = &alerts;
        s.uploads = uploads.get();
        s.captureState = captureState;
        // Answers at once instead of opening a dialog. The list is read when called, so a test can
        // set chosenFiles after creating the front.
        s.chooseFile = [this](QWidget *, std::function<void(const QStringList &)> chosen) {
            chosen(chosenFiles);
        };
        return s;
    }

    Front makeFront(bool panelForm)
    {
        Front f;
        if (panelForm) {
            auto *form = new QuickSendForm(services());
            panel.follow(form);
            f.widget.reset(form);
            f.form = form;
            f.composer = form->composer();
            f.pages = form->pages();
        } else {
            auto *window = new SendPushDialog(services());
            window->show();
            f.widget.reset(window);
            f.window = window;
            f.composer = window->composer();
            f.pages = window->pages();
        }
        return f;
    }

    // The position of the first target of a kind.
    static int firstOfKind(const PushComposer &composer, int kind)
    {
        // The result indexes allDevices(), and -1 means no target has that kind.
        const QList<PushTarget> &targets = composer.allDevices();
        for (int i = 0; i < targets.size(); ++i)
            if (targets.at(i).type == kind)
                return i;
        return -1;
    }

    // Members are destroyed in reverse order, so api goes before network, and store before hub and
    // the directory holding its files.
    OrvendelSim sim;
    QTemporaryDir dir;
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> api;
    std::unique_ptr<UploadWindows> uploads;
    std::shared_ptr<ScreenCaptureState> captureState;
    RecordingAlertPresenter alerts;
    FakePanel panel;
    QStringList chosenFiles;
    int stores = 0;
};
