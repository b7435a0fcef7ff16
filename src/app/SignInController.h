#pragma once

#include <QObject>
#include <QUrl>

class UrlOpener;
struct ServiceConfig;

// The authorization page, shown in the user's browser: the service redirects back to
// lumrik://oauth, which reaches the running application through the URL scheme handler.
// Each sign-in sends a random "state" of its own: a redirect that does not echo it was not
// started here (any web page can open lumrik:// addresses). A sign-in left waiting expires, so
// that the window for a forged redirect closes too.
class SignInController : public QObject
{
    Q_OBJECT
public:
    SignInController(UrlOpener *opener, const ServiceConfig &config, QObject *parent = nullptr);

    static constexpr int LifetimeMs = 10 * 60 * 1000;

    static QUrl authorizationUrl(const ServiceConfig &config, const QString &state);
    static QString newState();

    // Opens the authorization page (again); false when no browser could be started.
    bool setup();
    QUrl pageUrl() const;
    const QString &state() const { return sentState; }

signals:
    // The sign-in waited LifetimeMs for its redirect.
    void expired();

private:
    UrlOpener *opener;
    const QString sentState;
    const QUrl page;
};
