/*
 * Answers the host's queries from public fields that a test sets beforehand, and logs requests to
 * open a URL, show an alert or view a push for the test to read afterwards. Nothing is opened or
 * displayed.
 */
#pragma once

#include "Alert.h"
#include "NotificationHost.h"

#include <QList>
#include <QUrl>

// Records what the notification duties ask of the application object.
class FakeNotificationHost : public NotificationHost
{
public:
    OrvendelAPI *pushAPI() const override { return api; }
    bool signedOut() const override { return isSignedOut; }
    LocalStore *store() const override { return localStore; }
    ServiceConfig serviceConfig() const override { return config; }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    void showAlert(const Alert &alert) override { alerts.append(alert); }
    void viewPush(const std::optional<PushModel> &push) override
    {
        // A call without a push adds a null string, so the list still counts it.
        viewed.append(push ? push->iden : QString());
    }
    void openMainWindow() override { ++mainWindowOpened; }
    QString downloadsFolder() override { return folder; }

    // Held as a plain pointer and not deleted here.
    OrvendelAPI *api = nullptr;
    LocalStore *localStore = nullptr;
    ServiceConfig config = ServiceConfig::defaults();
    bool isSignedOut = false;
    QString folder;
    QList<QUrl> opened;
    QList<Alert> alerts;
    QStringList viewed;
    int mainWindowOpened = 0;
};
