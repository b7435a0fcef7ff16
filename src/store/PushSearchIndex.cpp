#include "PushSearchIndex.h"

#include "SqlStatement.h"
#include "StoreDatabase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace {

constexpr char LoadSliceSql[] =
    "SELECT id, created, folded FROM push_search WHERE id > ?1 ORDER BY id LIMIT ?2";

// Pushes without a creation time sort last, as NULL does in a descending SQL order.
double sortableTime(std::optional<double> created)
{
    return created.value_or(-std::numeric_limits<double>::infinity());
}

// Scans for the needle's rarest byte with memchr, which runs vectorised and skips far when
// that byte is rare; memmem serves needles made only of common bytes.
const char *find(const char *from, const char *end, const QByteArray &needle, qsizetype rareAt,
                 bool useMemmem)
{
    const size_t length = size_t(needle.size());
    if (useMemmem)
        return static_cast<const char *>(
            memmem(from, size_t(end - from), needle.constData(), length));
    const char rare = needle.at(rareAt);
    const char *scan = from + rareAt;
    while (scan < end) {
        const auto *hit = static_cast<const char *>(memchr(scan, rare, size_t(end - scan)));
        if (!hit)
            return nullptr;
        const char *start = hit - rareAt;
        if (size_t(end - start) < length)
            return nullptr;
        if (std::memcmp(start, needle.constData(), length) == 0)
            return start;
        scan = hit + 1;
    }
    return nullptr;
}

} // namespace

bool PushSearchIndex::loadSlice(StoreDatabase &db, int rows)
{
    if (isLoaded())
        return true;
    m_state = State::Loading;
    SqlStatement s(db.statement(LoadSliceSql));
    if (!s.isValid()) {
        unload();
        return false;
    }
    s.bindInt(1, m_loadedUpTo);
    s.bindInt(2, rows);
    int rc;
    int read = 0;
    while ((rc = s.step()) == SQLITE_ROW) {
        m_loadedUpTo = s.int64(0);
        append(m_loadedUpTo, s.real(1), s.utf8(2));
        ++read;
    }
    if (rc != SQLITE_DONE) {
        db.check(rc, "search text load");
        unload();
        return false;
    }
    if (read < rows)
        m_state = State::Loaded;
    return true;
}

bool PushSearchIndex::load(StoreDatabase &db)
{
    while (!isLoaded()) {
        if (!loadSlice(db, 65536))
            return false;
    }
    return true;
}

void PushSearchIndex::unload()
{
    m_text = QByteArray();
    m_entries = {};
    m_positions.clear();
    m_deadBytes = 0;
    m_byteCounts.fill(0);
    m_state = State::Unloaded;
    m_loadedUpTo = 0;
}

void PushSearchIndex::put(qint64 id, std::optional<double> created, const QByteArray &folded)
{
    if (m_state != State::Unloaded)
        append(id, created, folded);
}

void PushSearchIndex::append(qint64 id, std::optional<double> created, const QByteArray &folded)
{
    remove(id);
    m_positions.insert(id, m_entries.size());
    m_entries.push_back(Entry{id, sortableTime(created), m_text.size(), folded.size(), true});
    m_text.append(folded);
    m_text.append('\0');
    for (char c : folded)
        ++m_byteCounts[uchar(c)];
    if (m_deadBytes > 4096 && m_deadBytes > m_text.size() / 2)
        compact();
}

void PushSearchIndex::remove(qint64 id)
{
    const auto it = m_positions.find(id);
    if (it == m_positions.end())
        return;
    Entry &entry = m_entries[it.value()];
    entry.alive = false;
    m_deadBytes += entry.length + 1;
    m_positions.erase(it);
}

void PushSearchIndex::compact()
{
    QByteArray text;
    text.reserve(m_text.size() - m_deadBytes);
    std::vector<Entry> entries;
    entries.reserve(m_positions.size());
    m_positions.clear();
    for (const Entry &entry : m_entries) {
        if (!entry.alive)
            continue;
        m_positions.insert(entry.id, entries.size());
        entries.push_back(Entry{entry.id, entry.created, text.size(), entry.length, true});
        text.append(m_text.constData() + entry.offset, entry.length + 1);
    }
    m_text = std::move(text);
    m_entries = std::move(entries);
    m_deadBytes = 0;
}

QList<qint64> PushSearchIndex::search(const QByteArray &needle, const QSet<qint64> *within) const
{
    std::vector<const Entry *> found;
    auto consider = [&](const Entry &entry) {
        if (entry.alive && (!within || within->contains(entry.id)))
            found.push_back(&entry);
    };
    if (needle.isEmpty()) {
        for (const Entry &entry : m_entries)
            consider(entry);
    } else if (needle.contains('\0')) {
        // The separator itself is NUL: a single pass could match across two texts.
        for (const Entry &entry : m_entries) {
            if (memmem(m_text.constData() + entry.offset, size_t(entry.length), needle.constData(),
                       size_t(needle.size())))
                consider(entry);
        }
    } else {
        const char *base = m_text.constData();
        const char *end = base + m_text.size();
        qsizetype rareAt = 0;
        for (qsizetype i = 1; i < needle.size(); ++i) {
            if (m_byteCounts[uchar(needle.at(i))] < m_byteCounts[uchar(needle.at(rareAt))])
                rareAt = i;
        }
        const bool useMemmem = m_byteCounts[uchar(needle.at(rareAt))] * 50 > m_text.size();
        const char *at = base;
        while (at < end) {
            const char *hit = find(at, end, needle, rareAt, useMemmem);
            if (!hit)
                break;
            const qsizetype offset = hit - base;
            auto entry =
                std::upper_bound(m_entries.begin(), m_entries.end(), offset,
                                 [](qsizetype value, const Entry &e) { return value < e.offset; });
            --entry; // the entry whose text holds the hit
            consider(*entry);
            at = base + entry->offset + entry->length + 1;
        }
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
