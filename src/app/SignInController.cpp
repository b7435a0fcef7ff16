#include "SignInController.h"

#include "AppLog.h"
#include "ServiceConfig.h"
#include "UrlOpener.h"

#include <QRandomGenerator>
#include <QTimer>

SignInController::SignInController(UrlOpener *opener, const ServiceConfig &config, QObject *parent)
    : QObject(parent), opener(opener), sentState(newState()),
      page(authorizationUrl(config, sentState))
{
    auto *lifetime = new QTimer(this);
    lifetime->setSingleShot(true);
    connect(lifetime, &QTimer::timeout, this, &SignInController::expired);
    lifetime->start(LifetimeMs);
}

QString SignInController::newState()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof(words))
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl SignInController::authorizationUrl(const ServiceConfig &config, const QString &state)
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
                          QStringLiteral("&response_type=token&scope=everything&state=") +
                          enc(state);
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

#include "moc_SignInController.cpp"
