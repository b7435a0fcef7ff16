#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <array>
#include <optional>
#include <vector>

class StoreDatabase;

// The folded search text of every push, held in memory once searching is wanted and kept
// current by the writes. All texts sit in one buffer, separated by NUL, so a substring search
// is a single memmem pass over compact UTF-8 instead of a per-row SQL function. Loaded from
// the push_search table in id order, a slice at a time, so that loading can share the event
// loop; writes made meanwhile are taken in at once (a later slice reading the same row
// replaces it), so the index is right whenever the last slice is in.
class PushSearchIndex
{
public:
    bool isLoaded() const { return m_state == State::Loaded; }
    bool isLoading() const { return m_state == State::Loading; }
    // Reads up to `rows` more texts; false on a read error, which leaves the index unloaded.
    bool loadSlice(StoreDatabase &db, int rows);
    // Reads whatever is left.
    bool load(StoreDatabase &db);
    void unload();

    // Both do nothing while loading has not started.
    void put(qint64 id, std::optional<double> created, const QByteArray &folded);
    void remove(qint64 id);

    // Ids of the pushes whose text contains `needle` (and that are in `within`, when given),
    // newest first.
    QList<qint64> search(const QByteArray &needle, const QSet<qint64> *within) const;

private:
    struct Entry {
        qint64 id;
        double created;
        qsizetype offset; // in m_text; entries are kept in offset order
        qsizetype length;
        bool alive;
    };
    enum class State { Unloaded, Loading, Loaded };
    void append(qint64 id, std::optional<double> created, const QByteArray &folded);
    void compact();

    QByteArray m_text;
    std::vector<Entry> m_entries;
    QHash<qint64, size_t> m_positions; // live entries only
    qsizetype m_deadBytes = 0;
    std::array<qint64, 256> m_byteCounts{}; // of every text appended; picks the byte to scan for
    State m_state = State::Unloaded;
    qint64 m_loadedUpTo = 0; // the highest id read so far
};
