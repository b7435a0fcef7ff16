#include "SimAccountGenerator.h"

#include "SimAccount.h"
#include "SimDemoPushes.h"
#include "SimPictures.h"
#include "SimSampleFiles.h"
#include "SimStorage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

QString alnum(QRandomGenerator &random, int length)
{
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(kAlphabet[random.bounded(62)]);
    return text;
}

template <typename T, size_t N> const T &pick(QRandomGenerator &random, const T (&list)[N])
{
    return list[random.bounded(int(N))];
}

struct DeviceTemplate {
    const char *nickname, *manufacturer, *model, *type, *kind;
    bool hasSms;
};

const DeviceTemplate kDevices[] = {
    {"Pixel 7", "Google", "Pixel 7", "android", "android", true},
    {"Work laptop", "Lenovo", "ThinkPad T14", "stream", "stream", false},
    {"Galaxy Tab S8", "samsung", "SM-X700", "android", "android", false},
    {"Firefox", "Mozilla", "Firefox", "firefox", "firefox", false},
    {"iPhone de Camille", "Apple", "iPhone14,5", "ios", "ios", false},
    {"Chrome", "Google", "Chrome", "chrome", "chrome", false},
    {"Home desktop", "Dell", "OptiPlex 7090", "windows", "windows", false},
    {"Moto g", "motorola", "moto g(60)", "android", "android", true},
};

const char *const kFriends[][2] = {
    {"Amélie Laurent", "amelie.laurent@example.org"}, {"Jörg Bauer", "joerg.bauer@example.de"},
    {"Inès Moreau", "ines.moreau@example.fr"},        {"Łukasz Nowak", "lukasz.nowak@example.pl"},
    {"Zoë Martín", "zoe.martin@example.es"},          {"Kenji Sato", "kenji.sato@example.jp"},
    {"Søren Holm", "soren.holm@example.dk"},          {"Ana Luísa Costa", "ana.costa@example.pt"},
};

const char *const kGrants[][2] = {
    {"Fernwood Automations", "fernwood"},
    {"Mailbridge", "mailbridge"},
    {"Tasker Cloud", "taskercloud"},
    {"Orvendel for Chrome", "orvendel-chrome"},
};

const char *const kPublicChannels[][4] = {
    {"ujxPklLhvyKsjAvkMyTVh6", "orvendel-news", "Orvendel News", "What is new on Orvendel."},
    {"ujxPklLhvyKsjzWuVWbfGq", "weather-bulletin", "Weather bulletin",
     "Storm warnings and the daily forecast."},
    {"ujxPklLhvyKsjz3ZPGY2bm", "rail-status", "Rail status",
     "Delays and cancellations on the regional lines."},
    {"ujxPklLhvyKsjxFjC3Cymc", "cafe-creme", "Café crème",
     "Recettes, brûlerie et pâtisserie du jour."},
};

const char *const kWords[] = {
    "café",         "naïve",    "résumé",    "Straße",  "déjà vu",    "piñata",  "smørrebrød",
    "crème brûlée", "jalapeño", "Ærø",       "Zürich",  "São Paulo",  "Kraków",  "façade",
    "meeting",      "tomorrow", "groceries", "train",   "tickets",    "photos",  "invoice",
    "dinner",       "birthday", "keys",      "parking", "Übermorgen", "El Niño", "fiancée",
    "coöperation",  "garçon",   "weekend",   "report",  "flight",     "hotel",   "recipe",
    "concert",      "doctor",   "library",
};

const char *const kTitles[] = {
    "Shopping",         "Reminder",
    "Note to self",     "Read later",
    "Adresse du dîner", "Rendez-vous chez le médecin",
    "Wi-Fi password",   "Zugverbindung",
    "Idées cadeaux",    "Packliste für Ærø",
    "Vacation plans",   "Código de la puerta",
    "Mañana",           "Book club",
};

const char *const kPlaces[][2] = {
    {"Musée d'Orsay", "1 Rue de la Légion d'Honneur, 75007 Paris"},
    {"Café de Flore", "172 Boulevard Saint-Germain, 75006 Paris"},
    {"Brandenburger Tor", "Pariser Platz, 10117 Berlin"},
    {"Mercado de San Miguel", "Plaza de San Miguel, 28005 Madrid"},
    {"", "Nyhavn 17, 1051 København"},
    {"Kraków Główny", "Pawia 5a, 31-154 Kraków"},
    {"", "Praça do Comércio, 1100-148 Lisboa"},
};

struct FileTemplate {
    const char *name; // "%1": the push's number
    SimSampleFiles::Kind kind;
};

// Every kind is served by the service itself (SimSampleFiles).
const FileTemplate kFiles[] = {
    {"photo-%1.jpg", SimSampleFiles::Kind::Jpeg},
    {"Rapport trimestriel %1.pdf", SimSampleFiles::Kind::Pdf},
    {"notes-%1.txt", SimSampleFiles::Kind::Text},
    {"screenshot %1.png", SimSampleFiles::Kind::Png},
    {"Präsentation_%1.pdf", SimSampleFiles::Kind::Pdf},
    {"voice memo %1.wav", SimSampleFiles::Kind::Wav},
};

QString sentence(QRandomGenerator &random, int minWords, int maxWords)
{
    const int n = random.bounded(minWords, maxWords + 1);
    QStringList words;
    for (int i = 0; i < n; ++i)
        words << QString::fromUtf8(pick(random, kWords));
    QString text = words.join(QLatin1Char(' '));
    text[0] = text[0].toUpper();
    return text + QLatin1Char(random.bounded(4) == 0 ? '!' : '.');
}

// Hands out distinct times in whole microseconds, in increasing order, ending before `end`.
class Clock
{
public:
    Clock(QRandomGenerator &random, double end, int count)
        : m_random(random),
          m_next(qint64(std::floor(end)) * 1000000 - qint64(count + 10) * 3600000000LL / 4)
    {}
    double next()
    {
        m_next += 1 + m_random.bounded(900000000); // up to 15 minutes apart
        return double(m_next) / 1e6;
    }
    double at() const { return double(m_next) / 1e6; }

private:
    QRandomGenerator &m_random;
    qint64 m_next;
};

} // namespace

QJsonObject SimAccountGenerator::minimalAccount()
{
    return QJsonObject{
        {u"access_token"_s, u"o.LocalSimAccessToken0000000000000001"_s},
        {u"user"_s,
         QJsonObject{
             {u"iden"_s, u"ujpah72o0sjAoRtnM0jc"_s},
             {u"name"_s, u"Camille Durand"_s},
             {u"email"_s, u"camille.durand@example.com"_s},
             {u"email_normalized"_s, u"camille.durand@example.com"_s},
             {u"image_url"_s, u"https://static.orvendel.example/avatars/camille.png"_s},
             {u"created"_s, 1388534400.0},
             {u"modified"_s, 1388534400.0},
         }},
        {u"devices"_s, QJsonArray()},
        {u"contacts"_s, QJsonArray()},
        {u"grants"_s, QJsonArray()},
        {u"subscriptions"_s, QJsonArray()},
        {u"channels"_s, QJsonArray()},
        {u"pushes"_s, QJsonArray()},
    };
}

QJsonObject SimAccountGenerator::demoAccount()
{
    Options options;
    options.randomState = 7;
    options.pushes = 300;
    options.devices = 4;
    options.friends = 3;
    options.grants = 1;
    options.subscriptions = 1;
    options.channels = 1;
    options.now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    QJsonObject account = generate(options);
    QJsonArray pushes = account.value(u"pushes"_s).toArray();
    double newest = 0;
    for (const QJsonValue &v : std::as_const(pushes))
        newest = qMax(newest, v.toObject().value(u"modified"_s).toDouble());
    for (const QJsonValue &v : SimDemoPushes::make(account, newest, options.now - 60))
        pushes.append(v);
    account.insert(u"pushes"_s, pushes);
    return account;
}

bool SimAccountGenerator::parseProfile(const QString &profile, Options *options)
{
    const QStringList parts = profile.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 6)
        return false;
    int *const fields[] = {&options->pushes, &options->devices,       &options->friends,
                           &options->grants, &options->subscriptions, &options->channels};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 value = parts.at(i).toLongLong(&ok);
        if (!ok || value < 0 || value > 10000000)
            return false;
        *fields[i] = int(value);
    }
    return true;
}

QJsonObject SimAccountGenerator::generate(const Options &options)
{
    QRandomGenerator random(options.randomState);
    const double now =
        options.now > 0 ? options.now : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const int total = options.pushes + options.devices + options.friends + options.grants +
                      options.subscriptions + options.channels;
    Clock clock(random, now - 60, total);
    const auto stamp = [&clock](QJsonObject object) {
        const double t = clock.next();
        object.insert(u"active"_s, true);
        object.insert(u"created"_s, t);
        object.insert(u"modified"_s, t);
        return object;
    };

    QJsonObject account = minimalAccount();
    account.insert(u"access_token"_s, u"o."_s + alnum(random, 32));
    const QJsonObject user = account.value(u"user"_s).toObject();
    const QString userIden = user.value(u"iden"_s).toString();

    QJsonArray devices;
    for (int i = 0; i < options.devices; ++i) {
        const DeviceTemplate &t = kDevices[i % int(std::size(kDevices))];
        QString nickname = QString::fromUtf8(t.nickname);
        if (i >= int(std::size(kDevices)))
            nickname += QStringLiteral(" %1").arg(i / int(std::size(kDevices)) + 1);
        devices.append(stamp(QJsonObject{
            {u"iden"_s, u"ujpah72o0sjAoRtnM0jc"_s + alnum(random, 2) + QString::number(i)},
            {u"nickname"_s, nickname},
            {u"manufacturer"_s, QString::fromUtf8(t.manufacturer)},
            {u"model"_s, QString::fromUtf8(t.model)},
            {u"type"_s, QString::fromUtf8(t.type)},
            {u"kind"_s, QString::fromUtf8(t.kind)},
            {u"app_version"_s, 300 + random.bounded(60)},
            {u"fingerprint"_s,
             QStringLiteral("{\"android_id\":\"%1\"}").arg(alnum(random, 16).toLower())},
            {u"pushable"_s, true},
            {u"has_sms"_s, t.hasSms},
            {u"icon"_s,
             QString::fromUtf8(std::strcmp(t.kind, "android") == 0 ? "phone" : "desktop")},
        }));
    }

    QJsonArray contacts;
    for (int i = 0; i < options.friends; ++i) {
        const bool listed = i < int(std::size(kFriends));
        const QString name =
            listed ? QString::fromUtf8(kFriends[i][0]) : QStringLiteral("Friend %1").arg(i + 1);
        const QString email = listed ? QString::fromUtf8(kFriends[i][1])
                                     : QStringLiteral("friend%1@example.net").arg(i + 1);
        contacts.append(stamp(QJsonObject{
            {u"iden"_s, u"ujxCHwc6fiS"_s + alnum(random, 9) + QString::number(i)},
            {u"name"_s, name},
            {u"email"_s, email},
            {u"email_normalized"_s, email.toLower()},
            {u"status"_s, u"user"_s},
            {u"image_url"_s, SimPictures::path(u"avatars"_s, QString::number(i + 1))},
        }));
    }

    QJsonArray grants;
    for (int i = 0; i < options.grants; ++i) {
        const auto &g = kGrants[i % int(std::size(kGrants))];
        const QString suffix = i < int(std::size(kGrants)) ? QString() : QString::number(i);
        grants.append(stamp(QJsonObject{
            {u"iden"_s, u"ujEJ8HYq5ty"_s + alnum(random, 9) + QString::number(i)},
            {u"client"_s,
             QJsonObject{
                 {u"iden"_s, u"ujC7wZ"_s + alnum(random, 14)},
                 {u"name"_s, QString::fromUtf8(g[0]) +
                                 (suffix.isEmpty() ? QString() : QLatin1Char(' ') + suffix)},
                 {u"image_url"_s, SimPictures::path(u"clients"_s, QString::fromUtf8(g[1]))},
                 {u"website_url"_s,
                  QStringLiteral("https://%1.example.com").arg(QString::fromUtf8(g[1]))},
             }},
        }));
    }

    QJsonArray channels;
    for (int i = 0; i < options.channels; ++i) {
        const QString tag = i == 0 ? u"durand-family"_s : QStringLiteral("build-bot-%1").arg(i);
        channels.append(stamp(QJsonObject{
            {u"iden"_s, u"ujwqUHbRcEC"_s + alnum(random, 9) + QString::number(i)},
            {u"tag"_s, tag},
            {u"name"_s, i == 0 ? u"Famille Durand"_s : QStringLiteral("Build bot %1").arg(i)},
            {u"description"_s,
             i == 0 ? u"Nouvelles de la famille, photos et rendez-vous."_s : u"Build results."_s},
            {u"image_url"_s, SimPictures::path(u"channels"_s, tag)},
            {u"website_url"_s, QStringLiteral("https://www.orvendel.example/channel/%1").arg(tag)},
        }));
    }

    QJsonArray subscriptions;
    for (int i = 0; i < options.subscriptions; ++i) {
        QJsonObject channel;
        if (i < int(std::size(kPublicChannels))) {
            const auto &c = kPublicChannels[i];
            channel = QJsonObject{{u"iden"_s, QString::fromUtf8(c[0])},
                                  {u"tag"_s, QString::fromUtf8(c[1])},
                                  {u"name"_s, QString::fromUtf8(c[2])},
                                  {u"description"_s, QString::fromUtf8(c[3])}};
        } else {
            channel = QJsonObject{{u"iden"_s, u"ujxPklLhvyK"_s + alnum(random, 11)},
                                  {u"tag"_s, QStringLiteral("public-channel-%1").arg(i)},
                                  {u"name"_s, QStringLiteral("Public channel %1").arg(i)},
                                  {u"description"_s, u"A channel somebody else runs."_s}};
        }
        channel.insert(u"image_url"_s,
                       SimPictures::path(u"channels"_s, channel.value(u"tag"_s).toString()));
        subscriptions.append(stamp(QJsonObject{
            {u"iden"_s, u"ujB1s2t3u4v"_s + alnum(random, 9) + QString::number(i)},
            {u"channel"_s, channel},
            {u"muted"_s, false},
        }));
    }

    QJsonArray pushes;
    const char *const types[] = {"note", "note", "note", "link", "link", "address", "list", "file"};
    for (int i = 0; i < options.pushes; ++i) {
        QJsonObject push{
            {u"iden"_s, u"ujpah72o0sj"_s + alnum(random, 4) + QString::number(i, 36)},
            {u"owner_iden"_s, userIden},
            {u"dismissed"_s, false},
        };
        const int from = random.bounded(10);
        if (from < 5 || (options.friends == 0 && options.subscriptions == 0)) {
            push.insert(u"direction"_s, u"self"_s);
            push.insert(u"sender_iden"_s, userIden);
            push.insert(u"sender_email"_s, user.value(u"email"_s));
            push.insert(u"sender_email_normalized"_s, user.value(u"email_normalized"_s));
            push.insert(u"sender_name"_s, user.value(u"name"_s));
            push.insert(u"receiver_iden"_s, userIden);
            push.insert(u"receiver_email"_s, user.value(u"email"_s));
            push.insert(u"receiver_email_normalized"_s, user.value(u"email_normalized"_s));
            if (!devices.isEmpty()) {
                push.insert(
                    u"source_device_iden"_s,
                    devices.at(random.bounded(int(devices.size()))).toObject().value(u"iden"_s));
                if (random.bounded(3) == 0)
                    push.insert(u"target_device_iden"_s,
                                devices.at(random.bounded(int(devices.size())))
                                    .toObject()
                                    .value(u"iden"_s));
            }
        } else if ((from < 9 && options.friends > 0) || options.subscriptions == 0) {
            const QJsonObject contact =
                contacts.at(random.bounded(int(contacts.size()))).toObject();
            const QString email = contact.value(u"email_normalized"_s).toString();
            const bool incoming = random.bounded(3) != 0;
            const QJsonObject me{{u"iden"_s, userIden},
                                 {u"email"_s, user.value(u"email"_s)},
                                 {u"name"_s, user.value(u"name"_s)}};
            const QJsonObject them{{u"iden"_s, SimAccount::userIdenForEmail(email)},
                                   {u"email"_s, email},
                                   {u"name"_s, contact.value(u"name"_s)}};
            const QJsonObject &sender = incoming ? them : me;
            const QJsonObject &receiver = incoming ? me : them;
            push.insert(u"direction"_s, QString::fromUtf8(incoming ? "incoming" : "outgoing"));
            push.insert(u"sender_iden"_s, sender.value(u"iden"_s));
            push.insert(u"sender_email"_s, sender.value(u"email"_s));
            push.insert(u"sender_email_normalized"_s,
                        sender.value(u"email"_s).toString().toLower());
            push.insert(u"sender_name"_s, sender.value(u"name"_s));
            push.insert(u"receiver_iden"_s, receiver.value(u"iden"_s));
            push.insert(u"receiver_email"_s, receiver.value(u"email"_s));
            push.insert(u"receiver_email_normalized"_s,
                        receiver.value(u"email"_s).toString().toLower());
        } else {
            const QJsonObject channel = subscriptions.at(random.bounded(int(subscriptions.size())))
                                            .toObject()
                                            .value(u"channel"_s)
                                            .toObject();
            push.insert(u"direction"_s, u"incoming"_s);
            push.insert(u"channel_iden"_s, channel.value(u"iden"_s));
            push.insert(u"sender_name"_s, channel.value(u"name"_s));
            push.insert(u"receiver_iden"_s, userIden);
            push.insert(u"receiver_email"_s, user.value(u"email"_s));
            push.insert(u"receiver_email_normalized"_s, user.value(u"email_normalized"_s));
        }

        const QString type = QString::fromUtf8(pick(random, types));
        push.insert(u"type"_s, type);
        if (type == QLatin1String("note")) {
            if (random.bounded(4) != 0)
                push.insert(u"title"_s, QString::fromUtf8(pick(random, kTitles)));
            push.insert(u"body"_s, sentence(random, 3, 18));
        } else if (type == QLatin1String("link")) {
            push.insert(u"title"_s, sentence(random, 2, 6));
            push.insert(u"url"_s, QStringLiteral("https://www.example.org/articles/%1-%2")
                                      .arg(i)
                                      .arg(alnum(random, 6).toLower()));
            if (random.bounded(2) == 0)
                push.insert(u"body"_s, sentence(random, 3, 10));
        } else if (type == QLatin1String("address")) {
            const auto &place = pick(random, kPlaces);
            push.insert(u"name"_s, QString::fromUtf8(place[0]));
            push.insert(u"address"_s, QString::fromUtf8(place[1]));
        } else if (type == QLatin1String("list")) {
            push.insert(u"title"_s, QString::fromUtf8(pick(random, kTitles)));
            QJsonArray items;
            const int n = random.bounded(1, 8);
            for (int k = 0; k < n; ++k)
                items.append(QJsonObject{{u"text"_s, QString::fromUtf8(pick(random, kWords))},
                                         {u"checked"_s, random.bounded(3) == 0}});
            push.insert(u"items"_s, items);
        } else {
            const FileTemplate &file = pick(random, kFiles);
            const QString name = QString::fromUtf8(file.name).arg(i);
            const QString path = SimStorage::filePath(
                SimSampleFiles::id(file.kind, random.bounded(SimSampleFiles::Variants)), name);
            push.insert(u"file_name"_s, name);
            push.insert(u"file_type"_s, SimSampleFiles::fileType(file.kind));
            push.insert(u"file_url"_s, path);
            const QSize size = SimSampleFiles::imageSize(file.kind);
            if (!size.isEmpty()) {
                push.insert(u"image_url"_s, path);
                push.insert(u"image_width"_s, size.width());
                push.insert(u"image_height"_s, size.height());
            }
            if (random.bounded(2) == 0)
                push.insert(u"body"_s, sentence(random, 2, 8));
        }

        push = stamp(push);
        // Older pushes were mostly dismissed; a few were deleted, leaving only their stub.
        const bool old = i < options.pushes * 3 / 4;
        if (old && random.bounded(50) == 0) {
            push = QJsonObject{{u"iden"_s, push.value(u"iden"_s)},
                               {u"active"_s, false},
                               {u"created"_s, push.value(u"created"_s)},
                               {u"modified"_s, push.value(u"modified"_s)}};
        } else if (old && random.bounded(5) != 0) {
            push.insert(u"dismissed"_s, true);
        }
        pushes.append(push);
    }

    account.insert(u"devices"_s, devices);
    account.insert(u"contacts"_s, contacts);
    account.insert(u"grants"_s, grants);
    account.insert(u"subscriptions"_s, subscriptions);
    account.insert(u"channels"_s, channels);
    account.insert(u"pushes"_s, pushes);
    return account;
}
