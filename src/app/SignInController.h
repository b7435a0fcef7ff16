#pragma once

#include <QObject>
#include <QUrl>

class UrlOpener;
struct ServiceConfig;

// The authorization page, shown in the user's browser: the service redirects back to
// lumrik://oauth, which reaches the running application through the URL scheme handler.
class SignInController : public QObject
{
    Q_OBJECT
public:
    SignInController(UrlOpener *opener, const QUrl &page, QObject *parent = nullptr);

    static QUrl authorizationUrl(const ServiceConfig &config);

    // Opens the authorization page (again); false when no browser could be started.
    bool setup();
    QUrl pageUrl() const;

private:
    UrlOpener *opener;
    const QUrl page;
};
