#include "SimAccount.h"

#include "SimPictures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

const char *const kCollectionNames[] = {"devices",       "contacts", "grants",
                                        "subscriptions", "channels", "pushes"};
const char *const kSubtypes[] = {"device", "contact", "grant", "subscription", "channel", "push"};

QString randomText(QRandomGenerator *random, int length)
{
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(kAlphabet[random->bounded(62)]);
    return text;
}

QJsonObject publicChannel(const char *iden, const char *tag, const char *name,
                          const char *description)
{
    return QJsonObject{
        {QStringLiteral("iden"), QLatin1String(iden)},
        {QStringLiteral("tag"), QLatin1String(tag)},
        {QStringLiteral("name"), QString::fromUtf8(name)},
        {QStringLiteral("description"), QString::fromUtf8(description)},
        {QStringLiteral("image_url"),
         SimPictures::path(QStringLiteral("channels"), QLatin1String(tag))},
        {QStringLiteral("website_url"),
         QStringLiteral("https://www.orvendel.example/channel/%1").arg(QLatin1String(tag))},
    };
}

const QList<QJsonObject> &publicCatalogue()
{
    static const QList<QJsonObject> catalogue{
        publicChannel("ujxPklLhvyKsjAvkMyTVh6", "orvendel-news", "Orvendel News",
                      "What is new on Orvendel."),
        publicChannel("ujxPklLhvyKsjzWuVWbfGq", "weather-bulletin", "Weather bulletin",
                      "Storm warnings and the daily forecast."),
        publicChannel("ujxPklLhvyKsjz3ZPGY2bm", "rail-status", "Rail status",
                      "Delays and cancellations on the regional lines."),
        publicChannel("ujxPklLhvyKsjxFjC3Cymc", "cafe-creme", "Café crème",
                      "Recettes, brûlerie et pâtisserie du jour."),
    };
    return catalogue;
}

quint32 stableHash(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16 |
           quint32(quint8(digest[2])) << 8 | quint32(quint8(digest[3]));
}

} // namespace

SimAccount::SimAccount(QObject *parent) : QObject(parent)
{
    for (int k = 0; k < KindCount; ++k)
        m_collections[k] = SimCollection(QLatin1String(kCollectionNames[k]));
}

QString SimAccount::collectionName(Kind kind)
{
    return QLatin1String(kCollectionNames[kind]);
}

QString SimAccount::tickleSubtype(Kind kind)
{
    return QLatin1String(kSubtypes[kind]);
}

bool SimAccount::load(const QJsonObject &file, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString token = file.value(QLatin1String("access_token")).toString();
    if (token.isEmpty())
        return fail(QStringLiteral("\"access_token\" must be a non-empty text"));
    const QJsonObject user = file.value(QLatin1String("user")).toObject();
    if (user.value(QLatin1String("iden")).toString().isEmpty())
        return fail(QStringLiteral("\"user\" must be an object with an \"iden\""));

    std::array<SimCollection, KindCount> collections;
    qint64 newest = 0;
    for (int k = 0; k < KindCount; ++k) {
        collections[k] = SimCollection(collectionName(Kind(k)));
        const QJsonValue array = file.value(collectionName(Kind(k)));
        if (array.isUndefined() || array.isNull())
            continue;
        if (!array.isArray())
            return fail(QStringLiteral("\"%1\" must be an array").arg(collectionName(Kind(k))));
        for (const QJsonValue &item : array.toArray()) {
            const QJsonObject object = item.toObject();
            if (object.value(QLatin1String("iden")).toString().isEmpty())
                return fail(QStringLiteral("every object of \"%1\" needs an \"iden\"")
                                .arg(collectionName(Kind(k))));
            collections[k].put(object);
            newest =
                qMax(newest,
                     SimCollection::toMicros(object.value(QLatin1String("modified")).toDouble()));
        }
    }
    m_tokens = QStringList{token};
    m_user = user;
    m_collections = collections;
    m_phonebooks.clear();
    m_ephemerals = QJsonArray();
    m_lastMicros = newest;
    return true;
}

bool SimAccount::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("the file does not hold a JSON object");
        return false;
    }
    return load(document.object(), error);
}

QJsonObject SimAccount::toJson() const
{
    QJsonObject file{{QStringLiteral("access_token"), accessToken()},
                     {QStringLiteral("user"), m_user}};
    for (int k = 0; k < KindCount; ++k)
        file.insert(collectionName(Kind(k)), m_collections[k].all());
    return file;
}

bool SimAccount::isValidToken(const QString &token) const
{
    return !token.isEmpty() && m_tokens.contains(token);
}

QString SimAccount::mintToken()
{
    const QString token = QStringLiteral("o.") + randomText(QRandomGenerator::global(), 32);
    m_tokens.append(token);
    return token;
}

void SimAccount::noteTime(double seconds)
{
    m_lastMicros = qMax(m_lastMicros, SimCollection::toMicros(seconds));
}

double SimAccount::nextModified()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
    m_lastMicros = qMax(now, m_lastMicros + 1);
    return double(m_lastMicros) / 1e6;
}

QString SimAccount::newIden()
{
    // Random part plus a counter: unique within a run, shaped like the service's idens.
    ++m_idenCounter;
    return randomText(QRandomGenerator::global(), 14) +
           QString::number(m_idenCounter, 36).rightJustified(8, QLatin1Char('0'));
}

QJsonObject SimAccount::add(Kind kind, QJsonObject object)
{
    if (object.value(QLatin1String("iden")).toString().isEmpty())
        object.insert(QStringLiteral("iden"), newIden());
    if (!object.contains(QLatin1String("active")))
        object.insert(QStringLiteral("active"), true);
    if (!object.contains(QLatin1String("modified"))) {
        const double now = nextModified();
        object.insert(QStringLiteral("modified"), now);
        if (!object.contains(QLatin1String("created")))
            object.insert(QStringLiteral("created"), now);
    } else {
        noteTime(object.value(QLatin1String("modified")).toDouble());
        if (!object.contains(QLatin1String("created")))
            object.insert(QStringLiteral("created"), object.value(QLatin1String("modified")));
    }
    m_collections[kind].put(object);
    emit changed(kind);
    return object;
}

QJsonObject SimAccount::update(Kind kind, const QString &iden, const QJsonObject &changes)
{
    std::optional<QJsonObject> object = m_collections[kind].active(iden);
    if (!object)
        return QJsonObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object->insert(it.key(), it.value());
    object->insert(QStringLiteral("iden"), iden);
    object->insert(QStringLiteral("modified"), nextModified());
    m_collections[kind].put(*object);
    emit changed(kind);
    return *object;
}

bool SimAccount::remove(Kind kind, const QString &iden)
{
    const std::optional<QJsonObject> object = m_collections[kind].active(iden);
    if (!object)
        return false;
    m_collections[kind].put(QJsonObject{
        {QStringLiteral("iden"), iden},
        {QStringLiteral("active"), false},
        {QStringLiteral("created"), object->value(QLatin1String("created"))},
        {QStringLiteral("modified"), nextModified()},
    });
    emit changed(kind);
    return true;
}

QJsonObject SimAccount::channelByTag(const QString &tag) const
{
    if (tag.isEmpty())
        return QJsonObject();
    for (const QJsonValue &v : m_collections[Channels].allActive()) {
        if (v.toObject().value(QLatin1String("tag")).toString() == tag)
            return v.toObject();
    }
    for (const QJsonValue &v : m_collections[Subscriptions].all()) {
        const QJsonObject channel = v.toObject().value(QLatin1String("channel")).toObject();
        if (channel.value(QLatin1String("tag")).toString() == tag)
            return channel;
    }
    for (const QJsonObject &channel : publicCatalogue()) {
        if (channel.value(QLatin1String("tag")).toString() == tag)
            return channel;
    }
    return QJsonObject();
}

QString SimAccount::normalizeEmail(const QString &email)
{
    return email.trimmed().toLower();
}

QString SimAccount::userIdenForEmail(const QString &email)
{
    const QByteArray digest =
        QCryptographicHash::hash(normalizeEmail(email).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("u") + QString::fromLatin1(digest.left(21));
}

QJsonArray SimAccount::phonebook(const QString &deviceIden) const
{
    const auto set = m_phonebooks.constFind(deviceIden);
    if (set != m_phonebooks.constEnd())
        return set.value();
    static const char *const kNames[] = {
        "Amélie Laurent",   "Björn Svensson", "Chloé Dubois", "Dmitri Ivanov",   "Elif Yılmaz",
        "François Petit",   "Grete Müller",   "Héctor Núñez", "Ingrid Sørensen", "José Álvarez",
        "Kenji Watanabe",   "Léa Martin",     "Mum",          "Noah Williams",   "Olga Nowak",
        "Pizzeria Da Nino",
    };
    // Always there: an accented first letter and a lower-case one, which sorting must place.
    static const char *const kAlwaysNames[] = {"Élodie Fabre", "Ömer Çelik", "mamie"};
    static const char *const kTypes[] = {"mobile", "home", "work", "other"};
    QRandomGenerator random(stableHash(deviceIden));
    QJsonArray entries;
    const auto add = [&](const char *name) {
        entries.append(QJsonObject{
            {QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("phone"), QStringLiteral("+33 6 %1 %2 %3 %4")
                                          .arg(random.bounded(10, 100))
                                          .arg(random.bounded(10, 100))
                                          .arg(random.bounded(10, 100))
                                          .arg(random.bounded(10, 100))},
            {QStringLiteral("phone_type"), QLatin1String(kTypes[random.bounded(4)])},
        });
    };
    for (const char *name : kNames) {
        if (random.bounded(4) != 0)
            add(name);
    }
    for (const char *name : kAlwaysNames)
        add(name);
    return entries;
}

void SimAccount::setPhonebook(const QString &deviceIden, const QJsonArray &entries)
{
    m_phonebooks.insert(deviceIden, entries);
}

void SimAccount::recordEphemeral(const QJsonObject &ephemeral)
{
    m_ephemerals.append(ephemeral);
    emit ephemeralReceived(ephemeral);
}

#include "moc_SimAccount.cpp"
