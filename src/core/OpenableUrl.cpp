#include "OpenableUrl.h"

#include <QStringList>

namespace {

// Reserved characters of an address, kept as they are (with '%' of escapes already made).
const QByteArray KeptCharacters = QByteArrayLiteral(":/?#[]@!$&'()*+,;=%");

// Mail clients take "attach" (and their own variants) from mailto: addresses and attach the
// named local file: only the fields of a plain message go through.
QUrl mailFieldsOnly(QUrl url)
{
    QStringList kept;
    for (const QString &field : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        const QString name = field.section(QLatin1Char('='), 0, 0).toLower();
        if (name == QLatin1String("subject") || name == QLatin1String("body") ||
            name == QLatin1String("cc"))
            kept.append(field);
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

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
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url;
    if (scheme == QLatin1String("mailto"))
        return mailFieldsOnly(url);
    return QUrl();
}
