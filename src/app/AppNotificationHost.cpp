#include "AppNotificationHost.h"

#include "AlertPresenter.h"
#include "LumrikApplication.h"
#include "UrlOpener.h"

OrvendelAPI *AppNotificationHost::pushAPI() const
{
    return app.pushAPI();
}

bool AppNotificationHost::signedOut() const
{
    return app.signedOut();
}

LocalStore *AppNotificationHost::store() const
{
    return app.localStore();
}

ServiceConfig AppNotificationHost::serviceConfig() const
{
    return app.serviceConfig();
}

bool AppNotificationHost::openUrl(const QUrl &url)
{
    UrlOpener *opener = app.urlOpener();
    return opener && opener->openUrl(url);
}

void AppNotificationHost::showAlert(const Alert &alert)
{
    if (AlertPresenter *alerts = app.alertPresenter())
        alerts->showAlert(alert, nullptr);
}

void AppNotificationHost::viewPush(const std::optional<PushModel> &push)
{
    app.viewPush(push);
}

void AppNotificationHost::openMainWindow()
{
    app.openMainWindow();
}

QString AppNotificationHost::downloadsFolder()
{
    return app.getDownloadsFolder().toLocalFile();
}
