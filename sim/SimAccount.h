#pragma once

#include "SimCollection.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <array>

// The state of one account on the service: the user, its access tokens and its six
// collections, plus what the service knows around it (public channels, phone books, the
// ephemerals it relayed). Every change goes through here and gets a fresh "modified" time,
// strictly increasing, so that listings after a stored time never miss a change.
class SimAccount : public QObject
{
    Q_OBJECT
public:
    enum Kind { Devices, Contacts, Grants, Subscriptions, Channels, Pushes };
    static constexpr int KindCount = 6;

    explicit SimAccount(QObject *parent = nullptr);

    // The account file: {"access_token", "user", "devices", "contacts", "grants",
    // "subscriptions", "channels", "pushes"}. Replaces the whole state; emits nothing. Files
    // and pictures may be named by their path on the service (SimServiceUrls).
    bool load(const QJsonObject &file, QString *error = nullptr);
    bool loadFile(const QString &path, QString *error = nullptr);
    QJsonObject toJson() const;

    QString accessToken() const { return m_tokens.value(0); }
    QStringList accessTokens() const { return m_tokens; }
    bool isValidToken(const QString &token) const;
    // A new token for the same account (as the authorization page hands out).
    QString mintToken();

    QJsonObject user() const { return m_user; }
    QString userIden() const { return m_user.value(QLatin1String("iden")).toString(); }

    SimCollection &collection(Kind kind) { return m_collections[kind]; }
    const SimCollection &collection(Kind kind) const { return m_collections[kind]; }
    static QString collectionName(Kind kind); // "devices"
    static QString tickleSubtype(Kind kind);  // "device"

    // Adds an object as the service would store it: a new "iden" when it has none, "active"
    // true unless given, "created" and "modified" now unless given. Emits changed().
    QJsonObject add(Kind kind, QJsonObject object);
    // Merges members into an active object and gives it a new "modified"; an empty object
    // when there is no such active object.
    QJsonObject update(Kind kind, const QString &iden, const QJsonObject &changes);
    // Marks an active object deleted: only "iden", "active": false, "created" and a new
    // "modified" stay. False when there is no such active object.
    bool remove(Kind kind, const QString &iden);

    // A fresh, strictly increasing modification time (seconds, whole microseconds).
    double nextModified();
    QString newIden();

    // Channels the service knows by tag: the account's own, those it subscribes to and a
    // small public catalogue.
    QJsonObject channelByTag(const QString &tag) const;
    // The user iden the service gives a friend with that e-mail address.
    static QString userIdenForEmail(const QString &email);
    static QString normalizeEmail(const QString &email);

    // Phone book of a device: the one set, else a plausible one made from the device iden.
    QJsonArray phonebook(const QString &deviceIden) const;
    void setPhonebook(const QString &deviceIden, const QJsonArray &entries);

    void recordEphemeral(const QJsonObject &ephemeral);
    QJsonArray ephemerals() const { return m_ephemerals; }

signals:
    void changed(SimAccount::Kind kind);
    void ephemeralReceived(const QJsonObject &ephemeral);

private:
    void noteTime(double seconds);

    QStringList m_tokens;
    QJsonObject m_user;
    std::array<SimCollection, KindCount> m_collections;
    QHash<QString, QJsonArray> m_phonebooks;
    QJsonArray m_ephemerals;
    qint64 m_lastMicros = 0;
    quint64 m_idenCounter = 0;
};
