#pragma once

#include "PushModel.h"
#include "ServiceConfig.h"

#include <QString>
#include <optional>

class LocalStore;
class OrvendelAPI;
class QUrl;
struct Alert;

// What the notification duties need of the application object.
class NotificationHost
{
public:
    virtual ~NotificationHost() = default;
    // The signed-in account's API client; null before the first sign-in.
    virtual OrvendelAPI *pushAPI() const = 0;
    virtual bool signedOut() const = 0;
    virtual LocalStore *store() const = 0;
    // The service's addresses (web site, map search) for the links of notifications.
    virtual ServiceConfig serviceConfig() const = 0;
    // Opens an address with the system's handler; false when it could not.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void showAlert(const Alert &alert) = 0;
    // Shows the push (or none) in the main window and opens that window.
    virtual void viewPush(const std::optional<PushModel> &push) = 0;
    virtual void openMainWindow() = 0;
    // The folder downloads are saved into, asked when a file is complete.
    virtual QString downloadsFolder() = 0;
};
