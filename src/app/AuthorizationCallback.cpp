#include "AuthorizationCallback.h"

#include <QRegularExpression>
#include <QUrl>

bool AuthorizationCallback::isWellFormedToken(const QString &token)
{
    // RFC 6750 b64token.
    static const QRegularExpression b64token(QStringLiteral("^[A-Za-z0-9\\-._~+/]+=*$"));
    return b64token.match(token).hasMatch();
}

void AuthorizationCallback::takeState(const QStringList &piece)
{
    if (piece.size() < 2 || piece.at(0) != QLatin1String("state"))
        return;
    state = piece.at(1);
    hasState = true;
}

AuthorizationCallback AuthorizationCallback::parse(const QString &text)
{
    AuthorizationCallback result;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("lumrik") ||
        url.host(QUrl::FullyEncoded) != QLatin1String("oauth"))
        return result;

    const QStringList fragment = url.fragment(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &piece : fragment) {
        const QStringList parts = piece.split(QLatin1Char('='));
        result.takeState(parts);
        if (parts.size() < 2 || parts.at(0) != QLatin1String("access_token"))
            continue;
        if (isWellFormedToken(parts.at(1)))
            result.tokens.append(parts.at(1));
    }
    const QStringList query = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &piece : query) {
        // An "error" piece is a denial whatever its value, also when it has none.
        result.takeState(piece.split(QLatin1Char('=')));
        if (piece.section(QLatin1Char('='), 0, 0) == QLatin1String("error"))
            ++result.denials;
    }
    return result;
}
