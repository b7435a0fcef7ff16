#pragma once

#include "ServiceConfig.h"
#include "SessionState.h"

#include <QString>
#include <functional>

class AlertPresenter;
class LocalStore;
class UrlOpener;

// What the notifiers, the activation and the clipboard sync work with; the application hands
// one to each at construction. Any member may be unset; without a session nothing is sent.
struct NotificationServices {
    const SessionState *session = nullptr;
    LocalStore *store = nullptr;
    // The service's addresses (web site, map search) for the links of notifications.
    ServiceConfig config = ServiceConfig::defaults();
    UrlOpener *opener = nullptr;
    AlertPresenter *alerts = nullptr;
    // The folder downloads are saved into, asked when a file is complete.
    std::function<QString()> downloadsFolder;

    // The signed-in account's API client; null before the first sign-in.
    OrvendelAPI *api() const { return session ? session->api() : nullptr; }
    bool signedOut() const { return !session || session->signedOut(); }
    QString folder() const { return downloadsFolder ? downloadsFolder() : QString(); }
};
