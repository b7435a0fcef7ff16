#include "PushTable.h"

#include "RecordKind.h"
#include "SqlStatement.h"
#include "StoreDatabase.h"
#include "TextFolder.h"
#include "TrigramQuery.h"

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

constexpr char UpsertSql[] =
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
    "channel_iden = excluded.channel_iden "
    "RETURNING id";
constexpr char SearchUpsertSql[] =
    "INSERT INTO push_search (id, created, folded) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(id) DO UPDATE SET created = excluded.created, folded = excluded.folded";
constexpr char DeleteSql[] = "DELETE FROM pushes WHERE iden = ?1";
constexpr char ModifiedAfterSql[] =
    "SELECT " PUSH_COLUMNS " FROM pushes WHERE modified > ?1 ORDER BY modified ASC";
constexpr char WithIdenSql[] =
    "SELECT " PUSH_COLUMNS " FROM pushes WHERE iden = ?1 ORDER BY modified DESC LIMIT 1";

constexpr char WithRowIdSql[] = "SELECT " PUSH_COLUMNS " FROM pushes WHERE id = ?1";

// filteredPushes, by [text condition][record kind]: ?1 the folded text, ?2 the record's
// value, ?3 the trigram query. Without text the covering indexes give the ids in order.
#define BY_RECORD_DEVICE "target_device_iden = ?2"
#define BY_RECORD_CONTACT "(sender_email = ?2 OR receiver_email = ?2)"
#define BY_RECORD_GRANT "client_iden = ?2"
#define BY_RECORD_SUBSCRIPTION "channel_iden = ?2"
#define PLAIN(where) "SELECT id FROM pushes" where " ORDER BY created DESC"
#define SEARCH(narrow, where)                                                                      \
    "SELECT s.id FROM push_search s WHERE " narrow "instr(s.folded, ?1) > 0" where                 \
    " ORDER BY s.created DESC"
#define BY_INDEX "s.id IN (SELECT rowid FROM push_fts WHERE push_fts MATCH ?3) AND "
#define IN_PUSHES(condition) " AND s.id IN (SELECT id FROM pushes WHERE " condition ")"
constexpr const char *FilteredSql[3][5] = {
    {
        PLAIN(" WHERE " BY_RECORD_DEVICE),
        PLAIN(" WHERE " BY_RECORD_CONTACT),
        PLAIN(" WHERE " BY_RECORD_GRANT),
        PLAIN(" WHERE " BY_RECORD_SUBSCRIPTION),
        PLAIN(""),
    },
    {
        SEARCH("", IN_PUSHES(BY_RECORD_DEVICE)),
        SEARCH("", IN_PUSHES(BY_RECORD_CONTACT)),
        SEARCH("", IN_PUSHES(BY_RECORD_GRANT)),
        SEARCH("", IN_PUSHES(BY_RECORD_SUBSCRIPTION)),
        SEARCH("", ""),
    },
    {
        SEARCH(BY_INDEX, IN_PUSHES(BY_RECORD_DEVICE)),
        SEARCH(BY_INDEX, IN_PUSHES(BY_RECORD_CONTACT)),
        SEARCH(BY_INDEX, IN_PUSHES(BY_RECORD_GRANT)),
        SEARCH(BY_INDEX, IN_PUSHES(BY_RECORD_SUBSCRIPTION)),
        SEARCH(BY_INDEX, ""),
    },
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
        SqlStatement s(db.statement(UpsertSql));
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
        if (rc != SQLITE_ROW) {
            db.check(rc, "push upsert");
            return false;
        }
        id = s.int64(0);
        db.check(s.step(), "push upsert");
    }
    SqlStatement search(db.statement(SearchUpsertSql));
    if (!search.isValid())
        return false;
    search.bindInt(1, id);
    search.bindDouble(2, p.created);
    search.bindText(3, searchText(p));
    const int rc = search.step();
    db.check(rc, "push search upsert");
    return rc == SQLITE_DONE;
}

bool PushTable::remove(StoreDatabase &db, const QString &iden)
{
    SqlStatement s(db.statement(DeleteSql));
    if (!s.isValid())
        return false;
    s.bindText(1, iden);
    const int rc = s.step();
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

QList<qint64> PushTable::filtered(StoreDatabase &db, const QString &foldedText, int filterKind,
                                  const QString &filterValue)
{
    const QString match =
        foldedText.isNull() ? QString() : TrigramQuery::matchExpression(foldedText);
    const int textMode = foldedText.isNull() ? 0 : match.isNull() ? 1 : 2;
    const int column = (filterKind >= RecordKindDevice && filterKind <= RecordKindSubscription)
                           ? filterKind
                           : RecordKindChannel;
    SqlStatement s(db.statement(FilteredSql[textMode][column]));
    if (!s.isValid())
        return {};
    if (textMode > 0)
        s.bindText(1, foldedText);
    if (column != RecordKindChannel)
        s.bindText(2, filterValue);
    if (textMode == 2)
        s.bindText(3, match);
    QList<qint64> ids;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        ids.append(s.int64(0));
    db.check(rc, "push filter");
    return ids;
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
