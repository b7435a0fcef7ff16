#include "OpenableUrl.h"

namespace {

// Reserved characters of an address, kept as they are (with '%' of escapes already made).
const QByteArray KeptCharacters = QByteArrayLiteral(":/?#[]@!$&'()*+,;=%");

} // namespace

QUrl OpenableUrl::escaped(const QString &value)
{
    const QByteArray bytes = QUrl::toPercentEncoding(value, KeptCharacters);
    const QUrl url = QUrl::fromEncoded(bytes, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return QUrl();
    return url;
}

QUrl OpenableUrl::forClick(const QString &value)
{
    const QUrl url = escaped(value);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        return url;
    return QUrl();
}
