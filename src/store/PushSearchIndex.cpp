#include "PushSearchIndex.h"

#include "SqlStatement.h"
#include "StoreDatabase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace {

constexpr char LoadSql[] = "SELECT id, created, folded FROM push_search";

// Pushes without a creation time sort last, as NULL does in a descending SQL order.
double sortableTime(std::optional<double> created)
{
    return created.value_or(-std::numeric_limits<double>::infinity());
}

} // namespace

bool PushSearchIndex::load(StoreDatabase &db)
{
    unload();
    SqlStatement s(db.statement(LoadSql));
    if (!s.isValid())
        return false;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        put(s.int64(0), s.real(1), s.utf8(2));
    db.check(rc, "search text load");
    m_loaded = rc == SQLITE_DONE;
    if (!m_loaded)
        unload();
    return m_loaded;
}

void PushSearchIndex::unload()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_positions.clear();
    m_loaded = false;
}

void PushSearchIndex::put(qint64 id, std::optional<double> created, const QByteArray &folded)
{
    const auto it = m_positions.constFind(id);
    if (it != m_positions.constEnd()) {
        Entry &entry = m_entries[it.value()];
        entry.created = sortableTime(created);
        entry.folded = folded;
        return;
    }
    m_positions.insert(id, m_entries.size());
    m_entries.push_back(Entry{id, sortableTime(created), folded});
}

void PushSearchIndex::remove(qint64 id)
{
    const auto it = m_positions.find(id);
    if (it == m_positions.end())
        return;
    const size_t position = it.value();
    m_positions.erase(it);
    if (position + 1 != m_entries.size()) {
        m_entries[position] = std::move(m_entries.back());
        m_positions[m_entries[position].id] = position;
    }
    m_entries.pop_back();
}

QList<qint64> PushSearchIndex::search(const QByteArray &needle, const QSet<qint64> *within) const
{
    std::vector<const Entry *> found;
    for (const Entry &entry : m_entries) {
        if (within && !within->contains(entry.id))
            continue;
        if (!needle.isEmpty() && !memmem(entry.folded.constData(), size_t(entry.folded.size()),
                                         needle.constData(), size_t(needle.size())))
            continue;
        found.push_back(&entry);
    }
    std::sort(found.begin(), found.end(), [](const Entry *a, const Entry *b) {
        return a->created != b->created ? a->created > b->created : a->id > b->id;
    });
    QList<qint64> ids;
    ids.reserve(qsizetype(found.size()));
    for (const Entry *entry : found)
        ids.append(entry->id);
    return ids;
}
