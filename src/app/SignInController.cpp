#include "SignInController.h"

#include "AppLog.h"
#include "ServiceConfig.h"
#include "UrlOpener.h"

SignInController::SignInController(UrlOpener *opener, const QUrl &pageUrl, QObject *parent)
    : QObject(parent), opener(opener), page(pageUrl)
{}

QUrl SignInController::authorizationUrl(const ServiceConfig &config)
{
    QString web = config.webUrl;
    while (web.endsWith(QLatin1Char('/')))
        web.chop(1);
    // Every value is percent-encoded, the redirect address included.
    const auto enc = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    const QString query = QStringLiteral("client_id=") + enc(config.clientId) +
                          QStringLiteral("&redirect_uri=") + enc(QStringLiteral("lumrik://oauth")) +
                          QStringLiteral("&response_type=token&scope=everything");
    QUrl url(web + QStringLiteral("/authorize"));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QUrl SignInController::pageUrl() const
{
    return page;
}

bool SignInController::setup()
{
    const QUrl url = pageUrl();
    qCInfo(lcApp) << "opening the authorization page" << url.toDisplayString();
    const bool opened = opener && opener->openUrl(url);
    if (!opened)
        qCWarning(lcApp) << "no browser could open the authorization page";
    return opened;
}
