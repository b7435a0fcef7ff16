#pragma once

#include "NotificationHost.h"

class LumrikApplication;

// The notification duties' view of the application object.
class AppNotificationHost : public NotificationHost
{
public:
    explicit AppNotificationHost(LumrikApplication &app) : app(app) {}

    OrvendelAPI *pushAPI() const override;
    bool signedOut() const override;
    LocalStore *store() const override;
    ServiceConfig serviceConfig() const override;
    bool openUrl(const QUrl &url) override;
    void showAlert(const Alert &alert) override;
    void viewPush(const std::optional<PushModel> &push) override;
    void openMainWindow() override;
    QString downloadsFolder() override;

private:
    LumrikApplication &app;
};
