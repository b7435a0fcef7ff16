#include "PushTable.h"

#include "PushSearchIndex.h"
#include "RecordKind.h"
#include "SqlStatement.h"
#include "StoreDatabase.h"
#include "TextFolder.h"

#include <QJsonDocument>
#include <sqlite3.h>

#define PUSH_COLUMNS                                                                               \
    "iden, type, dismissed, created, modified, title, body, url, name, address, items, "           \
    "file_name, file_type, file_url, owner_iden, target_device_iden, sender_iden, "                \
    "sender_email, sender_email_normalized, sender_name, receiver_iden, receiver_email, "          \
    "receiver_email_normalized, device_iden, client_iden, channel_iden"

namespace {

// Separates the searched fields so that a match never spans two of them.
const QChar FieldSeparator(0x1f);

constexpr char PushUpsertSql[] =
    "INSERT INTO pushes (" PUSH_COLUMNS ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
    "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26) "
    "ON CONFLICT(iden) DO UPDATE SET type = excluded.type, dismissed = excluded.dismissed, "
    "created = excluded.created, modified = excluded.modified, title = excluded.title, "
    "body = excluded.body, url = excluded.url, name = excluded.name, "
    "address = excluded.address, items = excluded.items, file_name = excluded.file_name, "
    "file_type = excluded.file_type, file_url = excluded.file_url, "
    "owner_iden = excluded.owner_iden, target_device_iden = excluded.target_device_iden, "
    "sender_iden = excluded.sender_iden, sender_email = excluded.sender_email, "
    "sender_email_normalized = excluded.sender_email_normalized, "
    "sender_name = excluded.sender_name, receiver_iden = excluded.receiver_iden, "
    "receiver_email = excluded.receiver_email, "
    "receiver_email_normalized = excluded.receiver_email_normalized, "
    "device_iden = excluded.device_iden, client_iden = excluded.client_iden, "
    "channel_iden = excluded.channel_iden";
// Asked after the upsert rather than with RETURNING, which gathers its rows in a temporary
// table first and made the upsert markedly slower.
constexpr char IdSql[] = "SELECT id FROM pushes WHERE iden = ?1";
constexpr char SearchUpsertSql[] =
    "INSERT INTO push_search (id, created, folded) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(id) DO UPDATE SET created = excluded.created, folded = excluded.folded";
constexpr char PushDeleteSql[] = "DELETE FROM pushes WHERE iden = ?1 RETURNING id";
constexpr char ModifiedAfterSql[] =
    "SELECT " PUSH_COLUMNS " FROM pushes WHERE modified > ?1 ORDER BY modified ASC";
constexpr char WithIdenSql[] =
    "SELECT " PUSH_COLUMNS " FROM pushes WHERE iden = ?1 ORDER BY modified DESC LIMIT 1";

constexpr char WithRowIdSql[] = "SELECT " PUSH_COLUMNS " FROM pushes WHERE id = ?1";

// filteredPushes without text, by record kind; ?2 is the record's value. Each is answered
// from one covering index.
#define BY_CREATED " ORDER BY created DESC"
constexpr const char *FilteredSql[5] = {
    "SELECT id FROM pushes WHERE target_device_iden = ?2" BY_CREATED,
    "SELECT id, created FROM pushes WHERE sender_email = ?2 UNION "
    "SELECT id, created FROM pushes WHERE receiver_email = ?2" BY_CREATED,
    "SELECT id FROM pushes WHERE client_iden = ?2" BY_CREATED,
    "SELECT id FROM pushes WHERE channel_iden = ?2" BY_CREATED,
    "SELECT id FROM pushes" BY_CREATED,
};

QString itemsText(const std::optional<QJsonArray> &items)
{
    if (!items)
        return QString();
    return QString::fromUtf8(QJsonDocument(*items).toJson(QJsonDocument::Compact));
}

} // namespace

QString PushTable::searchText(const PushModel &push)
{
    const QString joined = push.body + FieldSeparator + push.title + FieldSeparator + push.name +
                           FieldSeparator + push.address + FieldSeparator + push.file_name;
    return TextFolder::fold(joined);
}

bool PushTable::upsert(StoreDatabase &db, const PushModel &p)
{
    qint64 id = 0;
    {
        SqlStatement s(db.statement(PushUpsertSql));
        if (!s.isValid())
            return false;
        s.bindText(1, p.iden);
        s.bindText(2, p.type);
        s.bindBool(3, p.dismissed);
        s.bindDouble(4, p.created);
        s.bindDouble(5, p.modified);
        s.bindText(6, p.title);
        s.bindText(7, p.body);
        s.bindText(8, p.url);
        s.bindText(9, p.name);
        s.bindText(10, p.address);
        s.bindText(11, itemsText(p.items));
        s.bindText(12, p.file_name);
        s.bindText(13, p.file_type);
        s.bindText(14, p.file_url);
        s.bindText(15, p.owner_iden);
        s.bindText(16, p.target_device_iden);
        s.bindText(17, p.sender_iden);
        s.bindText(18, p.sender_email);
        s.bindText(19, p.sender_email_normalized);
        s.bindText(20, p.sender_name);
        s.bindText(21, p.receiver_iden);
        s.bindText(22, p.receiver_email);
        s.bindText(23, p.receiver_email_normalized);
        s.bindText(24, p.device_iden);
        s.bindText(25, p.client_iden);
        s.bindText(26, p.channel_iden);
        const int rc = s.step();
        db.check(rc, "push upsert");
        if (rc != SQLITE_DONE)
            return false;
    }
    {
        SqlStatement s(db.statement(IdSql));
        if (!s.isValid())
            return false;
        s.bindText(1, p.iden);
        const int rc = s.step();
        if (rc != SQLITE_ROW) {
            db.check(rc, "push upsert");
            return false;
        }
        id = s.int64(0);
    }
    const QByteArray folded = searchText(p).toUtf8();
    SqlStatement search(db.statement(SearchUpsertSql));
    if (!search.isValid())
        return false;
    search.bindInt(1, id);
    search.bindDouble(2, p.created);
    search.bindUtf8(3, folded);
    const int rc = search.step();
    db.check(rc, "push search upsert");
    if (rc != SQLITE_DONE)
        return false;
    db.searchIndex().put(id, p.created, folded);
    return true;
}

bool PushTable::remove(StoreDatabase &db, const QString &iden)
{
    SqlStatement s(db.statement(PushDeleteSql));
    if (!s.isValid())
        return false;
    s.bindText(1, iden);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        db.searchIndex().remove(s.int64(0));
    db.check(rc, "push delete");
    return rc == SQLITE_DONE;
}

QList<PushModel> PushTable::modifiedAfter(StoreDatabase &db, double time)
{
    SqlStatement s(db.statement(ModifiedAfterSql));
    if (!s.isValid())
        return {};
    s.bindDouble(1, time);
    return readAll(db, s);
}

QList<PushModel> PushTable::withIden(StoreDatabase &db, const QString &iden)
{
    SqlStatement s(db.statement(WithIdenSql));
    if (!s.isValid())
        return {};
    s.bindText(1, iden);
    return readAll(db, s);
}

QList<PushModel> PushTable::withRowId(StoreDatabase &db, qint64 rowId)
{
    SqlStatement s(db.statement(WithRowIdSql));
    if (!s.isValid())
        return {};
    s.bindInt(1, rowId);
    return readAll(db, s);
}

std::optional<qint64> PushTable::rowIdOf(StoreDatabase &db, const QString &iden)
{
    SqlStatement s(db.statement(IdSql));
    if (!s.isValid())
        return std::nullopt;
    s.bindText(1, iden);
    const int rc = s.step();
    if (rc == SQLITE_ROW)
        return s.int64(0);
    db.check(rc, "push row id");
    return std::nullopt;
}

QList<qint64> PushTable::filtered(StoreDatabase &db, const QString &foldedText, int filterKind,
                                  const QString &filterValue)
{
    const bool byRecord = filterKind >= RecordKindDevice && filterKind <= RecordKindSubscription;
    QList<qint64> ids;
    if (byRecord || foldedText.isNull()) {
        SqlStatement s(db.statement(FilteredSql[byRecord ? filterKind : RecordKindChannel]));
        if (!s.isValid())
            return {};
        if (byRecord)
            s.bindText(2, filterValue);
        int rc;
        while ((rc = s.step()) == SQLITE_ROW)
            ids.append(s.int64(0));
        db.check(rc, "push filter");
    }
    if (foldedText.isNull())
        return ids;

    PushSearchIndex &index = db.searchIndex();
    if (!index.isLoaded() && !index.load(db))
        return {};
    const QSet<qint64> within(ids.cbegin(), ids.cend());
    return index.search(foldedText.toUtf8(), byRecord ? &within : nullptr);
}

QList<PushModel> PushTable::readAll(StoreDatabase &db, SqlStatement &statement)
{
    QList<PushModel> pushes;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        pushes.append(read(statement));
    db.check(rc, "push query");
    return pushes;
}

PushModel PushTable::read(const SqlStatement &r)
{
    PushModel p;
    p.iden = r.text(0);
    p.type = r.text(1);
    p.dismissed = r.boolean(2);
    p.created = r.real(3);
    p.modified = r.real(4);
    p.title = r.text(5);
    p.body = r.text(6);
    p.url = r.text(7);
    p.name = r.text(8);
    p.address = r.text(9);
    if (!r.isNull(10))
        p.items = QJsonDocument::fromJson(r.text(10).toUtf8()).array();
    p.file_name = r.text(11);
    p.file_type = r.text(12);
    p.file_url = r.text(13);
    p.owner_iden = r.text(14);
    p.target_device_iden = r.text(15);
    p.sender_iden = r.text(16);
    p.sender_email = r.text(17);
    p.sender_email_normalized = r.text(18);
    p.sender_name = r.text(19);
    p.receiver_iden = r.text(20);
    p.receiver_email = r.text(21);
    p.receiver_email_normalized = r.text(22);
    p.device_iden = r.text(23);
    p.client_iden = r.text(24);
    p.channel_iden = r.text(25);
    return p;
}
