#include "SimDemoPushes.h"

#include "SimAccount.h"
#include "SimSampleFiles.h"
#include "SimStorage.h"

#include <QList>
#include <cmath>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonObject fromSelf(const QJsonObject &user, const QString &device)
{
    QJsonObject push{
        {s("direction"), s("self")},
        {s("sender_iden"), user.value(s("iden"))},
        {s("sender_email"), user.value(s("email"))},
        {s("sender_email_normalized"), user.value(s("email_normalized"))},
        {s("sender_name"), user.value(s("name"))},
        {s("receiver_iden"), user.value(s("iden"))},
        {s("receiver_email"), user.value(s("email"))},
        {s("receiver_email_normalized"), user.value(s("email_normalized"))},
    };
    if (!device.isEmpty())
        push.insert(s("source_device_iden"), device);
    return push;
}

QJsonObject fromFriend(const QJsonObject &user, const QJsonObject &contact)
{
    const QString email = contact.value(s("email_normalized")).toString();
    QJsonObject push{
        {s("direction"), s("incoming")},
        {s("sender_iden"), SimAccount::userIdenForEmail(email)},
        {s("sender_email"), contact.value(s("email"))},
        {s("sender_email_normalized"), email},
        {s("sender_name"), contact.value(s("name"))},
        {s("receiver_iden"), user.value(s("iden"))},
        {s("receiver_email"), user.value(s("email"))},
        {s("receiver_email_normalized"), user.value(s("email_normalized"))},
    };
    if (contact.contains(s("image_url")))
        push.insert(s("sender_image_url"), contact.value(s("image_url")));
    return push;
}

QJsonObject file(QJsonObject push, const char *name, SimSampleFiles::Kind kind, int variant)
{
    const QString path = SimStorage::filePath(SimSampleFiles::id(kind, variant), s(name));
    push.insert(s("type"), s("file"));
    push.insert(s("file_name"), s(name));
    push.insert(s("file_type"), SimSampleFiles::fileType(kind));
    push.insert(s("file_url"), path);
    const QSize size = SimSampleFiles::imageSize(kind);
    if (!size.isEmpty()) {
        push.insert(s("image_url"), path);
        push.insert(s("image_width"), size.width());
        push.insert(s("image_height"), size.height());
    }
    return push;
}

QJsonObject with(QJsonObject push, const QJsonObject &members)
{
    for (auto it = members.begin(); it != members.end(); ++it)
        push.insert(it.key(), it.value());
    return push;
}

QString firstPhone(const QJsonArray &devices)
{
    for (const QJsonValue &v : devices) {
        const QJsonObject device = v.toObject();
        if (device.value(s("kind")).toString() == QLatin1String("android") &&
            device.value(s("has_sms")).toBool())
            return device.value(s("iden")).toString();
    }
    return QString();
}

} // namespace

QJsonArray SimDemoPushes::make(const QJsonObject &account, double after, double before)
{
    const QJsonObject user = account.value(s("user")).toObject();
    const QJsonObject me = fromSelf(user, firstPhone(account.value(s("devices")).toArray()));
    const QJsonArray contacts = account.value(s("contacts")).toArray();
    const QJsonObject friendOrMe =
        contacts.isEmpty() ? me : fromFriend(user, contacts.at(0).toObject());

    const QList<QJsonObject> pushes{
        with(me, {{s("type"), s("note")},
                  {s("title"), s("Welcome to the demo")},
                  {s("body"), s("These pushes come from the local service: open them, "
                                "download their files, tick the list.")}}),
        with(me, {{s("type"), s("link")},
                  {s("title"), s("Horaires du musée")},
                  {s("url"), s("https://www.example.org/musee/horaires?lang=fr")},
                  {s("body"), s("Ouvert jusqu'à 21 h 45 le jeudi.")}}),
        with(me, {{s("type"), s("address")},
                  {s("name"), s("Musée d'Orsay")},
                  {s("address"), s("1 Rue de la Légion d'Honneur, 75007 Paris")}}),
        with(me, {{s("type"), s("list")},
                  {s("title"), s("Courses du week-end")},
                  {s("items"),
                   QJsonArray{
                       QJsonObject{{s("text"), s("pain de campagne")}, {s("checked"), true}},
                       QJsonObject{{s("text"), s("café")}, {s("checked"), true}},
                       QJsonObject{{s("text"), s("crème fraîche")}, {s("checked"), false}},
                       QJsonObject{{s("text"), s("œufs")}, {s("checked"), false}},
                       QJsonObject{{s("text"), s("Äpfel")}, {s("checked"), false}},
                   }}}),
        with(file(friendOrMe, "Marché du samedi.jpg", SimSampleFiles::Kind::Jpeg, 1),
             {{s("body"), s("Regarde les couleurs !")}}),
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
            with(pushes.at(i), {{s("iden"), QStringLiteral("ujpah72o0sjDemo%1").arg(i + 1)},
                                {s("owner_iden"), user.value(s("iden"))},
                                {s("active"), true},
                                {s("dismissed"), false},
                                {s("created"), time},
                                {s("modified"), time}}));
    }
    return result;
}
