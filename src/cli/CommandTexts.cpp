/*
 * Turns pushes, mirrored notifications and alerts into the lines that scripts and terminals read.
 * A push is first reduced to a PushRow with rowOf(), and then pushLine() or pushJson() formats
 * that row together with the push. Plain lines pass through flat() and visible(), which keep one
 * record on one line and neutralize control characters; JSON lines leave that to JSON's own
 * escaping. The functions keep no state between calls.
 */
#include "CommandTexts.h"

#include "AgeText.h"
#include "Alert.h"
#include "PushModel.h"
#include "PushTexts.h"
#include "RecordKind.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace CommandTexts {

namespace {

// Breaks are replaced before visible() runs, which would otherwise turn each into U+FFFD. A run
// becomes a single space, so "a\r\n\tb" gives "a b", and spaces at the ends are trimmed.
QString flat(QString text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    return visible(text.replace(breaks, QStringLiteral(" ")).trimmed());
}

void insertText(QJsonObject &object, const char *key, const QString &value)
{
    // Null means the push has no such field and the key is left out; an empty but non-null text is
    // kept as "".
    if (!value.isNull())
        object.insert(QLatin1String(key), value);
}

} // namespace

QString visible(QString text)
{
    for (QChar &c : text) {
        // This category also covers tab and line breaks, so a caller that wants those as spaces
        // must replace them first.
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString kindName(int kind)
{
    switch (kind) {
    case RecordKindDevice:
        return QStringLiteral("device");
    case RecordKindContact:
        return QStringLiteral("contact");
    case RecordKindGrant:
        return QStringLiteral("grant");
    case RecordKindSubscription:
        return QStringLiteral("subscription");
    case RecordKindChannel:
        return QStringLiteral("channel");
    default:
        return QStringLiteral("unknown");
    }
}

// An empty field still gets its tab, so a column keeps its position whatever the others hold.
QString line(const QStringList &fields)
{
    QStringList out;
    for (const QString &field : fields)
        out.append(flat(field));
    return out.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString jsonLine(const QJsonObject &object)
{
    // Compact form adds no line breaks, and those inside strings are escaped as \n, so one object
    // is exactly one line.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
           QLatin1Char('\n');
}

PushRow rowOf(const PushModel &push, const DeviceIndex &records, const QString &userIden,
              double now)
{
    PushRow row;
    // Scripts read these: English and C formats whatever the locale.
    row.target = PushTexts::targetText(push, records, userIden, Translations::Wording::Source);
    // A push without a creation time gets an empty age, which keeps the column in pushLine().
    row.age = push.created
                  ? AgeText::text(*push.created, now, QLocale::c(), Translations::Wording::Source)
                  : QString();
    row.title = PushTexts::title(push);
    row.body = PushTexts::body(push);
    // The extra line only stands in for an empty body; a push with both shows just the body here.
    if (row.body.isEmpty() && PushTexts::hasExtraLine(push))
        row.body = PushTexts::extraLine(push);
    return row;
}

QString pushLine(const PushModel &push, const PushRow &row)
{
    return line({push.iden, push.type, row.age, row.target, row.title, row.body});
}

QJsonObject pushJson(const PushModel &push, const PushRow &row)
{
    // These four keys are present for every push. The ones below appear only when the push has the
    // value, so a reader must allow for their absence.
    QJsonObject o{{QStringLiteral("iden"), push.iden},
                  {QStringLiteral("type"), push.type},
                  {QStringLiteral("target"), row.target},
                  {QStringLiteral("age"), row.age}};
    if (push.created)
        o.insert(QStringLiteral("created"), *push.created);
    if (push.modified)
        o.insert(QStringLiteral("modified"), *push.modified);
    if (push.dismissed)
        o.insert(QStringLiteral("dismissed"), *push.dismissed);
    insertText(o, "title", push.title);
    insertText(o, "body", push.body);
    insertText(o, "url", push.url);
    insertText(o, "name", push.name);
    insertText(o, "address", push.address);
    if (push.items)
        o.insert(QStringLiteral("items"), *push.items);
    insertText(o, "file_name", push.file_name);
    insertText(o, "file_type", push.file_type);
    insertText(o, "file_url", push.file_url);
    insertText(o, "sender_email", push.sender_email);
    insertText(o, "sender_name", push.sender_name);
    insertText(o, "receiver_email", push.receiver_email);
    insertText(o, "target_device_iden", push.target_device_iden);
    insertText(o, "device_iden", push.device_iden);
    insertText(o, "channel_iden", push.channel_iden);
    return o;
}

QString mirrorLine(const QJsonObject &mirror)
{
    return line({QStringLiteral("mirror"),
                 mirror.value(QLatin1String("application_name")).toString(),
                 mirror.value(QLatin1String("title")).toString(),
                 mirror.value(QLatin1String("body")).toString()});
}

QJsonObject mirrorJson(const QJsonObject &mirror)
{
    // Everything but the picture, which is large and of no use in a terminal.
    QJsonObject o = mirror;
    o.remove(QLatin1String("icon"));
    // Inserted after the copy, so it replaces an "event" the notification may already carry and
    // readers can rely on the value.
    o.insert(QStringLiteral("event"), QStringLiteral("mirror"));
    return o;
}

QString alertLine(const Alert &alert)
{
    QString text = QStringLiteral("lumrik: ") + alert.messageText;
    if (alert.hasInformativeText && !alert.informativeText.isEmpty())
        text += QStringLiteral(": ") + alert.informativeText;
    // Flattening the joined text keeps an alert with several paragraphs on one line.
    return flat(text) + QLatin1Char('\n');
}

} // namespace CommandTexts
