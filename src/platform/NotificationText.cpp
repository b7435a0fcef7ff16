#include "NotificationText.h"

namespace NotificationText {

QString escapeMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QString composeBody(const QString &subtitle, const QString &body, bool bodyMarkup)
{
    QString text;
    if (!subtitle.isEmpty() && !body.isEmpty())
        text = subtitle + u'\n' + body;
    else
        text = subtitle.isEmpty() ? body : subtitle;
    return bodyMarkup ? escapeMarkup(text) : text;
}

} // namespace NotificationText
