#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <map>
#include <optional>
#include <utility>

// One collection of service objects (devices, pushes, ...), kept ordered by "modified" so that
// a listing page is a range lookup. Listings run newest first; the cursor names the last object
// of a page, so paging is stable while nothing changes, and a change made during paging moves
// the object above every cursor (an incremental listing after the newest seen time finds it).
class SimCollection
{
public:
    struct Page {
        QJsonArray items;
        QString cursor; // empty on the last page
    };

    explicit SimCollection(const QString &name = QString()) : m_name(name) {}

    QString name() const { return m_name; }
    // Inserts or replaces the object with the same "iden".
    void put(const QJsonObject &object);
    bool contains(const QString &iden) const { return m_keys.contains(iden); }
    // The object, or an empty object when there is none.
    QJsonObject value(const QString &iden) const;
    // The object when it exists and is active.
    std::optional<QJsonObject> active(const QString &iden) const;
    int size() const { return int(m_keys.size()); }
    int activeCount() const;
    // Every object, newest first.
    QJsonArray all() const;
    QJsonArray allActive() const;
    void clear();

    // Objects older than the cursor (newest first), modified strictly after afterMicros when
    // given. Returns nothing for a cursor this collection did not hand out.
    std::optional<Page> page(int limit, const QString &cursor,
                             std::optional<qint64> afterMicros) const;

    // Times are compared in whole microseconds, the precision of the listing addresses.
    static qint64 toMicros(double seconds);

private:
    using Key = std::pair<qint64, QString>;
    static QString encodeCursor(const Key &key);
    static std::optional<Key> decodeCursor(const QString &cursor);

    QString m_name;
    std::map<Key, QJsonObject> m_ordered;
    QHash<QString, Key> m_keys;
};
