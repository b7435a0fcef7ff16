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

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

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
        words << s(pick(random, kWords));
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
        {s("access_token"), s("o.LocalSimAccessToken0000000000000001")},
        {s("user"),
         QJsonObject{
             {s("iden"), s("ujpah72o0sjAoRtnM0jc")},
             {s("name"), s("Camille Durand")},
             {s("email"), s("camille.durand@example.com")},
             {s("email_normalized"), s("camille.durand@example.com")},
             {s("image_url"), s("https://static.orvendel.example/avatars/camille.png")},
             {s("created"), 1388534400.0},
             {s("modified"), 1388534400.0},
         }},
        {s("devices"), QJsonArray()},
        {s("contacts"), QJsonArray()},
        {s("grants"), QJsonArray()},
        {s("subscriptions"), QJsonArray()},
        {s("channels"), QJsonArray()},
        {s("pushes"), QJsonArray()},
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
    QJsonArray pushes = account.value(s("pushes")).toArray();
    double newest = 0;
    for (const QJsonValue &v : std::as_const(pushes))
        newest = qMax(newest, v.toObject().value(s("modified")).toDouble());
    for (const QJsonValue &v : SimDemoPushes::make(account, newest, options.now - 60))
        pushes.append(v);
    account.insert(s("pushes"), pushes);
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
        object.insert(s("active"), true);
        object.insert(s("created"), t);
        object.insert(s("modified"), t);
        return object;
    };

    QJsonObject account = minimalAccount();
    account.insert(s("access_token"), s("o.") + alnum(random, 32));
    const QJsonObject user = account.value(s("user")).toObject();
    const QString userIden = user.value(s("iden")).toString();

    QJsonArray devices;
    for (int i = 0; i < options.devices; ++i) {
        const DeviceTemplate &t = kDevices[i % int(std::size(kDevices))];
        QString nickname = s(t.nickname);
        if (i >= int(std::size(kDevices)))
            nickname += QStringLiteral(" %1").arg(i / int(std::size(kDevices)) + 1);
        devices.append(stamp(QJsonObject{
            {s("iden"), s("ujpah72o0sjAoRtnM0jc") + alnum(random, 2) + QString::number(i)},
            {s("nickname"), nickname},
            {s("manufacturer"), s(t.manufacturer)},
            {s("model"), s(t.model)},
            {s("type"), s(t.type)},
            {s("kind"), s(t.kind)},
            {s("app_version"), 300 + random.bounded(60)},
            {s("fingerprint"),
             QStringLiteral("{\"android_id\":\"%1\"}").arg(alnum(random, 16).toLower())},
            {s("pushable"), true},
            {s("has_sms"), t.hasSms},
            {s("icon"), s(std::strcmp(t.kind, "android") == 0 ? "phone" : "desktop")},
        }));
    }

    QJsonArray contacts;
    for (int i = 0; i < options.friends; ++i) {
        const bool listed = i < int(std::size(kFriends));
        const QString name = listed ? s(kFriends[i][0]) : QStringLiteral("Friend %1").arg(i + 1);
        const QString email =
            listed ? s(kFriends[i][1]) : QStringLiteral("friend%1@example.net").arg(i + 1);
        contacts.append(stamp(QJsonObject{
            {s("iden"), s("ujxCHwc6fiS") + alnum(random, 9) + QString::number(i)},
            {s("name"), name},
            {s("email"), email},
            {s("email_normalized"), email.toLower()},
            {s("status"), s("user")},
            {s("image_url"), SimPictures::path(s("avatars"), QString::number(i + 1))},
        }));
    }

    QJsonArray grants;
    for (int i = 0; i < options.grants; ++i) {
        const auto &g = kGrants[i % int(std::size(kGrants))];
        const QString suffix = i < int(std::size(kGrants)) ? QString() : QString::number(i);
        grants.append(stamp(QJsonObject{
            {s("iden"), s("ujEJ8HYq5ty") + alnum(random, 9) + QString::number(i)},
            {s("client"),
             QJsonObject{
                 {s("iden"), s("ujC7wZ") + alnum(random, 14)},
                 {s("name"), s(g[0]) + (suffix.isEmpty() ? QString() : QLatin1Char(' ') + suffix)},
                 {s("image_url"), SimPictures::path(s("clients"), s(g[1]))},
                 {s("website_url"), QStringLiteral("https://%1.example.com").arg(s(g[1]))},
             }},
        }));
    }

    QJsonArray channels;
    for (int i = 0; i < options.channels; ++i) {
        const QString tag = i == 0 ? s("durand-family") : QStringLiteral("build-bot-%1").arg(i);
        channels.append(stamp(QJsonObject{
            {s("iden"), s("ujwqUHbRcEC") + alnum(random, 9) + QString::number(i)},
            {s("tag"), tag},
            {s("name"), i == 0 ? s("Famille Durand") : QStringLiteral("Build bot %1").arg(i)},
            {s("description"),
             i == 0 ? s("Nouvelles de la famille, photos et rendez-vous.") : s("Build results.")},
            {s("image_url"), SimPictures::path(s("channels"), tag)},
            {s("website_url"), QStringLiteral("https://www.orvendel.example/channel/%1").arg(tag)},
        }));
    }

    QJsonArray subscriptions;
    for (int i = 0; i < options.subscriptions; ++i) {
        QJsonObject channel;
        if (i < int(std::size(kPublicChannels))) {
            const auto &c = kPublicChannels[i];
            channel = QJsonObject{{s("iden"), s(c[0])},
                                  {s("tag"), s(c[1])},
                                  {s("name"), s(c[2])},
                                  {s("description"), s(c[3])}};
        } else {
            channel = QJsonObject{{s("iden"), s("ujxPklLhvyK") + alnum(random, 11)},
                                  {s("tag"), QStringLiteral("public-channel-%1").arg(i)},
                                  {s("name"), QStringLiteral("Public channel %1").arg(i)},
                                  {s("description"), s("A channel somebody else runs.")}};
        }
        channel.insert(s("image_url"),
                       SimPictures::path(s("channels"), channel.value(s("tag")).toString()));
        subscriptions.append(stamp(QJsonObject{
            {s("iden"), s("ujB1s2t3u4v") + alnum(random, 9) + QString::number(i)},
            {s("channel"), channel},
            {s("muted"), false},
        }));
    }

    QJsonArray pushes;
    const char *const types[] = {"note", "note", "note", "link", "link", "address", "list", "file"};
    for (int i = 0; i < options.pushes; ++i) {
        QJsonObject push{
            {s("iden"), s("ujpah72o0sj") + alnum(random, 4) + QString::number(i, 36)},
            {s("owner_iden"), userIden},
            {s("dismissed"), false},
        };
        const int from = random.bounded(10);
        if (from < 5 || (options.friends == 0 && options.subscriptions == 0)) {
            push.insert(s("direction"), s("self"));
            push.insert(s("sender_iden"), userIden);
            push.insert(s("sender_email"), user.value(s("email")));
            push.insert(s("sender_email_normalized"), user.value(s("email_normalized")));
            push.insert(s("sender_name"), user.value(s("name")));
            push.insert(s("receiver_iden"), userIden);
            push.insert(s("receiver_email"), user.value(s("email")));
            push.insert(s("receiver_email_normalized"), user.value(s("email_normalized")));
            if (!devices.isEmpty()) {
                push.insert(
                    s("source_device_iden"),
                    devices.at(random.bounded(int(devices.size()))).toObject().value(s("iden")));
                if (random.bounded(3) == 0)
                    push.insert(s("target_device_iden"),
                                devices.at(random.bounded(int(devices.size())))
                                    .toObject()
                                    .value(s("iden")));
            }
        } else if ((from < 9 && options.friends > 0) || options.subscriptions == 0) {
            const QJsonObject contact =
                contacts.at(random.bounded(int(contacts.size()))).toObject();
            const QString email = contact.value(s("email_normalized")).toString();
            const bool incoming = random.bounded(3) != 0;
            const QJsonObject me{{s("iden"), userIden},
                                 {s("email"), user.value(s("email"))},
                                 {s("name"), user.value(s("name"))}};
            const QJsonObject them{{s("iden"), SimAccount::userIdenForEmail(email)},
                                   {s("email"), email},
                                   {s("name"), contact.value(s("name"))}};
            const QJsonObject &sender = incoming ? them : me;
            const QJsonObject &receiver = incoming ? me : them;
            push.insert(s("direction"), s(incoming ? "incoming" : "outgoing"));
            push.insert(s("sender_iden"), sender.value(s("iden")));
            push.insert(s("sender_email"), sender.value(s("email")));
            push.insert(s("sender_email_normalized"),
                        sender.value(s("email")).toString().toLower());
            push.insert(s("sender_name"), sender.value(s("name")));
            push.insert(s("receiver_iden"), receiver.value(s("iden")));
            push.insert(s("receiver_email"), receiver.value(s("email")));
            push.insert(s("receiver_email_normalized"),
                        receiver.value(s("email")).toString().toLower());
        } else {
            const QJsonObject channel = subscriptions.at(random.bounded(int(subscriptions.size())))
                                            .toObject()
                                            .value(s("channel"))
                                            .toObject();
            push.insert(s("direction"), s("incoming"));
            push.insert(s("channel_iden"), channel.value(s("iden")));
            push.insert(s("sender_name"), channel.value(s("name")));
            push.insert(s("receiver_iden"), userIden);
            push.insert(s("receiver_email"), user.value(s("email")));
            push.insert(s("receiver_email_normalized"), user.value(s("email_normalized")));
        }

        const QString type = s(pick(random, types));
        push.insert(s("type"), type);
        if (type == QLatin1String("note")) {
            if (random.bounded(4) != 0)
                push.insert(s("title"), s(pick(random, kTitles)));
            push.insert(s("body"), sentence(random, 3, 18));
        } else if (type == QLatin1String("link")) {
            push.insert(s("title"), sentence(random, 2, 6));
            push.insert(s("url"), QStringLiteral("https://www.example.org/articles/%1-%2")
                                      .arg(i)
                                      .arg(alnum(random, 6).toLower()));
            if (random.bounded(2) == 0)
                push.insert(s("body"), sentence(random, 3, 10));
        } else if (type == QLatin1String("address")) {
            const auto &place = pick(random, kPlaces);
            push.insert(s("name"), s(place[0]));
            push.insert(s("address"), s(place[1]));
        } else if (type == QLatin1String("list")) {
            push.insert(s("title"), s(pick(random, kTitles)));
            QJsonArray items;
            const int n = random.bounded(1, 8);
            for (int k = 0; k < n; ++k)
                items.append(QJsonObject{{s("text"), s(pick(random, kWords))},
                                         {s("checked"), random.bounded(3) == 0}});
            push.insert(s("items"), items);
        } else {
            const FileTemplate &file = pick(random, kFiles);
            const QString name = s(file.name).arg(i);
            const QString path = SimStorage::filePath(
                SimSampleFiles::id(file.kind, random.bounded(SimSampleFiles::Variants)), name);
            push.insert(s("file_name"), name);
            push.insert(s("file_type"), SimSampleFiles::fileType(file.kind));
            push.insert(s("file_url"), path);
            const QSize size = SimSampleFiles::imageSize(file.kind);
            if (!size.isEmpty()) {
                push.insert(s("image_url"), path);
                push.insert(s("image_width"), size.width());
                push.insert(s("image_height"), size.height());
            }
            if (random.bounded(2) == 0)
                push.insert(s("body"), sentence(random, 2, 8));
        }

        push = stamp(push);
        // Older pushes were mostly dismissed; a few were deleted, leaving only their stub.
        const bool old = i < options.pushes * 3 / 4;
        if (old && random.bounded(50) == 0) {
            push = QJsonObject{{s("iden"), push.value(s("iden"))},
                               {s("active"), false},
                               {s("created"), push.value(s("created"))},
                               {s("modified"), push.value(s("modified"))}};
        } else if (old && random.bounded(5) != 0) {
            push.insert(s("dismissed"), true);
        }
        pushes.append(push);
    }

    account.insert(s("devices"), devices);
    account.insert(s("contacts"), contacts);
    account.insert(s("grants"), grants);
    account.insert(s("subscriptions"), subscriptions);
    account.insert(s("channels"), channels);
    account.insert(s("pushes"), pushes);
    return account;
}
