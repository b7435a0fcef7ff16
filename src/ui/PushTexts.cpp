/*
 * Turns a push into the strings shown for it and keeps no state between calls. targetText runs
 * through a chain of tests whose order decides the wording, and looks names up in the given
 * DeviceIndex. The other functions pick a field by comparing the push's type, so a type they don't
 * know falls through to the plain title and body. Literals are marked for translation where they
 * stand and translated by pushWord, in the wording the caller asks for.
 */
#include "PushTexts.h"

#include "DeviceIndex.h"

#include <QJsonObject>

namespace PushTexts {

namespace {

using Translations::Wording;

// The context has to equal the one in the QT_TRANSLATE_NOOP marks, or the lookup would not find
// the extracted texts.
QString pushWord(Wording wording, const char *text)
{
    return Translations::text(wording, "PushTexts", text);
}

QString unknownDevice(Wording wording)
{
    return pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "To <Unknown device>"));
}

QString deviceRule(const PushModel &p, const DeviceIndex &records, Wording wording)
{
    const DeviceModel *device =
        records.findRecordByKey(DeviceIndex::Key::Iden, p.target_device_iden);
    return device ? pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "To %1")).arg(device->nickname)
                  : unknownDevice(wording);
}

// An email without a record is returned as it is, so the text still names someone.
QString nameByEmail(const DeviceIndex &records, const QString &email)
{
    const DeviceModel *record = records.findRecordByKey(DeviceIndex::Key::Email, email);
    return record ? record->name : email;
}

} // namespace

QString targetText(const PushModel &p, const DeviceIndex &records, const QString &userIden,
                   Wording wording)
{
    // The client is tested first: with a target_device_iden as well the text reads "To ...", with
    // client_iden alone "From ...". Presence means not null, so an empty but non-null string
    // counts as present.
    if (!p.client_iden.isNull()) {
        if (!p.target_device_iden.isNull())
            return deviceRule(p, records, wording);
        const DeviceModel *client =
            records.findRecordByKey(DeviceIndex::Key::ClientIden, p.client_iden);
        return client
                   ? pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "From %1")).arg(client->name)
                   : pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "From <Unknown sender>"));
    }
    if (!p.channel_iden.isNull()) {
        return p.sender_name.isNull()
                   ? pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "From <Unknown channel>"))
                   : pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "From %1"))
                         .arg(p.sender_name);
    }
    if (!p.target_device_iden.isNull())
        return deviceRule(p, records, wording);
    // Without the null test, an unset account would equal the null sender_iden of a push that has
    // none.
    if (!userIden.isNull() && p.sender_iden == userIden && p.receiver_iden == userIden)
        return pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "To me"));
    if (!userIden.isNull() && p.sender_iden == userIden)
        return pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "To %1"))
            .arg(nameByEmail(records, p.receiver_email));
    if (p.sender_email.isNull())
        return pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "To me"));
    return pushWord(wording, QT_TRANSLATE_NOOP("PushTexts", "From %1"))
        .arg(nameByEmail(records, p.sender_email));
}

QString title(const PushModel &p)
{
    if (p.type == QLatin1String("file"))
        return p.file_name;
    if (p.type == QLatin1String("address"))
        return p.name;
    return p.title;
}

QString body(const PushModel &p)
{
    if (p.type == QLatin1String("address"))
        return p.address;
    if (p.type == QLatin1String("list"))
        return listText(p.items);
    return p.body;
}

QString listText(const std::optional<QJsonArray> &items)
{
    if (!items || items->isEmpty())
        return QString();
    if (items->size() == 1)
        return items->at(0).toObject().value(QLatin1String("text")).toString();
    QString joined;
    bool first = true;
    for (const QJsonValue &item : *items) {
        // An entry that is not an object gives an undefined value here and is skipped like a
        // missing text.
        const QJsonValue text = item.toObject().value(QLatin1String("text"));
        if (text.isUndefined() || text.isNull())
            continue;
        // Both texts go into one arg call, so a "%1" inside an item is not taken for a
        // placeholder. Items "milk" and "eggs" give "milk \neggs".
        joined = first ? text.toString() : QStringLiteral("%1 \n%2").arg(joined, text.toString());
        // A flag rather than joined.isEmpty(), because a first item with an empty text still gets
        // its separator.
        first = false;
    }
    return joined;
}

bool hasExtraLine(const PushModel &p)
{
    return p.type == QLatin1String("link");
}

QString extraLine(const PushModel &p)
{
    return hasExtraLine(p) ? p.url : QString();
}

QString iconName(const QString &type)
{
    static const QLatin1String types[] = {QLatin1String("note"), QLatin1String("link"),
                                          QLatin1String("address"), QLatin1String("list"),
                                          QLatin1String("file")};
    for (const QLatin1String &t : types) {
        if (type == t)
            return type + QStringLiteral("-rect");
    }
    return QString();
}

} // namespace PushTexts
