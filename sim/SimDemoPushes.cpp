#include "SimDemoPushes.h"

#include "SimAccount.h"
#include "SimSampleFiles.h"
#include "SimStorage.h"

#include <QList>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QJsonObject fromSelf(const QJsonObject &user, const QString &device)
{
    QJsonObject push{
        {u"direction"_s, u"self"_s},
        {u"sender_iden"_s, user.value(u"iden"_s)},
        {u"sender_email"_s, user.value(u"email"_s)},
        {u"sender_email_normalized"_s, user.value(u"email_normalized"_s)},
        {u"sender_name"_s, user.value(u"name"_s)},
        {u"receiver_iden"_s, user.value(u"iden"_s)},
        {u"receiver_email"_s, user.value(u"email"_s)},
        {u"receiver_email_normalized"_s, user.value(u"email_normalized"_s)},
    };
    if (!device.isEmpty())
        push.insert(u"source_device_iden"_s, device);
    return push;
}

QJsonObject fromFriend(const QJsonObject &user, const QJsonObject &contact)
{
    const QString email = contact.value(u"email_normalized"_s).toString();
    QJsonObject push{
        {u"direction"_s, u"incoming"_s},
        {u"sender_iden"_s, SimAccount::userIdenForEmail(email)},
        {u"sender_email"_s, contact.value(u"email"_s)},
        {u"sender_email_normalized"_s, email},
        {u"sender_name"_s, contact.value(u"name"_s)},
        {u"receiver_iden"_s, user.value(u"iden"_s)},
        {u"receiver_email"_s, user.value(u"email"_s)},
        {u"receiver_email_normalized"_s, user.value(u"email_normalized"_s)},
    };
    if (contact.contains(u"image_url"_s))
        push.insert(u"sender_image_url"_s, contact.value(u"image_url"_s));
    return push;
}

QJsonObject file(QJsonObject push, const char *name, SimSampleFiles::Kind kind, int variant)
{
    const QString path =
        SimStorage::filePath(SimSampleFiles::id(kind, variant), QString::fromUtf8(name));
    push.insert(u"type"_s, u"file"_s);
    push.insert(u"file_name"_s, QString::fromUtf8(name));
    push.insert(u"file_type"_s, SimSampleFiles::fileType(kind));
    push.insert(u"file_url"_s, path);
    const QSize size = SimSampleFiles::imageSize(kind);
    if (!size.isEmpty()) {
        push.insert(u"image_url"_s, path);
        push.insert(u"image_width"_s, size.width());
        push.insert(u"image_height"_s, size.height());
    }
    return push;
}

QJsonObject with(QJsonObject push, const QJsonObject &members)
{
    for (auto it = members.begin(); it != members.end(); ++it)
        push.insert(it.key(), it.value());
    return push;
}

QString firstSmsPhone(const QJsonArray &devices)
{
    for (const QJsonValue &v : devices) {
        const QJsonObject device = v.toObject();
        if (device.value(u"kind"_s).toString() == QLatin1String("android") &&
            device.value(u"has_sms"_s).toBool())
            return device.value(u"iden"_s).toString();
    }
    return QString();
}

} // namespace

QJsonArray SimDemoPushes::make(const QJsonObject &account, double after, double before)
{
    const QJsonObject user = account.value(u"user"_s).toObject();
    const QJsonObject me = fromSelf(user, firstSmsPhone(account.value(u"devices"_s).toArray()));
    const QJsonArray contacts = account.value(u"contacts"_s).toArray();
    const QJsonObject friendOrMe =
        contacts.isEmpty() ? me : fromFriend(user, contacts.at(0).toObject());

    const QList<QJsonObject> pushes{
        with(me, {{u"type"_s, u"note"_s},
                  {u"title"_s, u"Welcome to the demo"_s},
                  {u"body"_s, u"These pushes come from the local service: open them, "
                              "download their files, tick the list."_s}}),
        with(me, {{u"type"_s, u"link"_s},
                  {u"title"_s, u"Horaires du musée"_s},
                  {u"url"_s, u"https://www.example.org/musee/horaires?lang=fr"_s},
                  {u"body"_s, u"Ouvert jusqu'à 21 h 45 le jeudi."_s}}),
        with(me, {{u"type"_s, u"address"_s},
                  {u"name"_s, u"Musée d'Orsay"_s},
                  {u"address"_s, u"1 Rue de la Légion d'Honneur, 75007 Paris"_s}}),
        with(me, {{u"type"_s, u"list"_s},
                  {u"title"_s, u"Courses du week-end"_s},
                  {u"items"_s,
                   QJsonArray{
                       QJsonObject{{u"text"_s, u"pain de campagne"_s}, {u"checked"_s, true}},
                       QJsonObject{{u"text"_s, u"café"_s}, {u"checked"_s, true}},
                       QJsonObject{{u"text"_s, u"crème fraîche"_s}, {u"checked"_s, false}},
                       QJsonObject{{u"text"_s, u"œufs"_s}, {u"checked"_s, false}},
                       QJsonObject{{u"text"_s, u"Äpfel"_s}, {u"checked"_s, false}},
                   }}}),
        with(file(friendOrMe, "Marché du samedi.jpg", SimSampleFiles::Kind::Jpeg, 1),
             {{u"body"_s, u"Regarde les couleurs !"_s}}),
        file(me, "Capture d'écran 2024-05-17.png", SimSampleFiles::Kind::Png, 0),
        file(me, "Billet de train.pdf", SimSampleFiles::Kind::Pdf, 1),
        file(me, "Liste d'invités.txt", SimSampleFiles::Kind::Text, 0),
        file(me, "Mémo vocal.wav", SimSampleFiles::Kind::Wav, 0),
    };

    QJsonArray result;
    const double step = (before - after) / double(pushes.size() + 1);
    for (int i = 0; i < pushes.size(); ++i) {
        // Whole microseconds, as the service hands out times.
        const double time = std::floor((after + step * (i + 1)) * 1e6) / 1e6;
        result.append(
            with(pushes.at(i), {{u"iden"_s, QStringLiteral("ujpah72o0sjDemo%1").arg(i + 1)},
                                {u"owner_iden"_s, user.value(u"iden"_s)},
                                {u"active"_s, true},
                                {u"dismissed"_s, false},
                                {u"created"_s, time},
                                {u"modified"_s, time}}));
    }
    return result;
}
