/*
 * Assembles a LumrikApplication from test doubles and keeps plain pointers to them, so that a test
 * can look inside what the application owns. Set config before make(), which copies it; identity
 * is read again at each request. The pointers are null until make() has run, and runner stays null
 * until the application calls its factory.
 */
#pragma once

#include "ComputerIdentity.h"
#include "FakeCredentialStore.h"
#include "IdleStreamRunner.h"
#include "LocalStore.h"
#include "LumrikApplication.h"
#include "Preferences.h"
#include "RecordingAlertPresenter.h"
#include "RecordingUrlOpener.h"
#include "TestSandbox.h"

#include <memory>

// The application object over fakes, with preferences and the local store in a fresh
// temporary folder.
struct AppFixture {
    TestSandbox dir{TestSandbox::NoDefaults, QStringLiteral("config/lumrik/lumrik.ini")};
    FakeCredentialStore *credentials = nullptr;
    RecordingAlertPresenter *alerts = nullptr;
    RecordingUrlOpener *opener = nullptr;
    IdleStreamRunner *runner = nullptr;
    ComputerIdentity identity{QStringLiteral("Workbench"), QStringLiteral("02:fc:00:00:00:01"),
                              QStringLiteral("QEMU"), QStringLiteral("Standard PC")};
    ServiceConfig config = ServiceConfig::defaults();
    std::unique_ptr<LumrikApplication> delegate;

    QString storeFolder() const { return dir.storeFolder(); }

    // Destroys the application while the folder and the members its callbacks reach through this
    // are still alive.
    ~AppFixture() { delegate.reset(); }

    LumrikApplication &make()
    {
        LumrikApplication::Parts parts;
        auto store = std::make_unique<FakeCredentialStore>();
        credentials = store.get();
        parts.credentials = std::move(store);
        auto presenter = std::make_unique<RecordingAlertPresenter>();
        alerts = presenter.get();
        parts.alerts = std::move(presenter);
        auto urls = std::make_unique<RecordingUrlOpener>();
        opener = urls.get();
        parts.opener = std::move(urls);
        // Captures this, so the fixture must stay where it is after make(); each call replaces the
        // pointer to the previous runner.
        parts.runnerFactory = [this](LumrikApplication &) {
            auto r = std::make_unique<IdleStreamRunner>();
            runner = r.get();
            return r;
        };
        parts.identity = [this] {
            return identity;
        };
        parts.config = config;
        parts.storeFolder = storeFolder();
        // A second make() replaces the first application, which makes references to it invalid.
        delegate = std::make_unique<LumrikApplication>(std::move(parts));
        return *delegate;
    }
};
