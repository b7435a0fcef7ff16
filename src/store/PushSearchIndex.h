#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <array>
#include <optional>
#include <vector>

class StoreDatabase;

// The folded search text of every push, held in memory once a search has asked for it and
// kept current by the writes. All texts sit in one buffer, separated by NUL, so a substring
// search is a single memmem pass over compact UTF-8 instead of a per-row SQL function.
// Loaded from the push_search table.
class PushSearchIndex
{
public:
    bool isLoaded() const { return m_loaded; }
    bool load(StoreDatabase &db);
    void unload();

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
    void compact();

    QByteArray m_text;
    std::vector<Entry> m_entries;
    QHash<qint64, size_t> m_positions; // live entries only
    qsizetype m_deadBytes = 0;
    std::array<qint64, 256> m_byteCounts{}; // of every text appended; picks the byte to scan for
    bool m_loaded = false;
};
