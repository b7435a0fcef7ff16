#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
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
        QByteArray items; // the JSON text of the page's array, ready to send
        QString cursor;   // empty on the last page
    };
    // Renders one object as compact JSON text.
    using Renderer = std::function<QByteArray(const QJsonObject &)>;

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
    // given. Returns nothing for a cursor this collection did not hand out. Each object is
    // rendered once and its text kept until it changes, so the pages of a large account are
    // copies of bytes; `rendering` names what the renderer depends on (the service's address),
    // and another name renders everything again.
    std::optional<Page> page(int limit, const QString &cursor, std::optional<qint64> afterMicros,
                             const QString &rendering, const Renderer &render) const;

    // Times are compared in whole microseconds, the precision of the listing addresses.
    static qint64 toMicros(double seconds);

private:
    using Key = std::pair<qint64, QString>;
    struct Entry {
        QJsonObject object;
        mutable QByteArray json; // rendered on first use
    };
    // Visits the page's entries newest first; answers the next page's cursor (empty on the
    // last page), or nothing for a cursor this collection did not hand out.
    std::optional<QString> walk(int limit, const QString &cursor, std::optional<qint64> afterMicros,
                                const std::function<void(const Entry &)> &visit) const;
    static QString encodeCursor(const Key &key);
    static std::optional<Key> decodeCursor(const QString &cursor);

    QString m_name;
    std::map<Key, Entry> m_ordered;
    mutable QString m_rendering;
    QHash<QString, Key> m_keys;
};
