#include "DeviceTable.h"

#include "SqlStatement.h"
#include "StoreDatabase.h"

#include <sqlite3.h>

#define DEVICE_COLUMNS                                                                             \
    "iden, lumrikDType, created, modified, name, nickname, manufacturer, model, type, kind, "      \
    "app_version, fingerprint, pushable, has_sms, email, email_normalized, status, "               \
    "image_url, website_url, tag, my_description, client_iden, channel_iden"

namespace {

constexpr char FindSql[] = "SELECT " DEVICE_COLUMNS " FROM devices WHERE iden = ?1";
constexpr char DeviceUpsertSql[] =
    "INSERT INTO devices (" DEVICE_COLUMNS ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
    "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23) "
    "ON CONFLICT(iden) DO UPDATE SET lumrikDType = excluded.lumrikDType, "
    "created = excluded.created, modified = excluded.modified, name = excluded.name, "
    "nickname = excluded.nickname, manufacturer = excluded.manufacturer, "
    "model = excluded.model, type = excluded.type, kind = excluded.kind, "
    "app_version = excluded.app_version, fingerprint = excluded.fingerprint, "
    "pushable = excluded.pushable, has_sms = excluded.has_sms, email = excluded.email, "
    "email_normalized = excluded.email_normalized, status = excluded.status, "
    "image_url = excluded.image_url, website_url = excluded.website_url, tag = excluded.tag, "
    "my_description = excluded.my_description, client_iden = excluded.client_iden, "
    "channel_iden = excluded.channel_iden";
constexpr char DeviceDeleteSql[] = "DELETE FROM devices WHERE iden = ?1";
constexpr char NewestOfKindSql[] = "SELECT " DEVICE_COLUMNS " FROM devices WHERE lumrikDType = ?1 "
                                   "ORDER BY modified DESC LIMIT 1";
constexpr char AllSql[] = "SELECT " DEVICE_COLUMNS " FROM devices";

} // namespace

std::optional<DeviceModel> DeviceTable::find(StoreDatabase &db, const QString &iden)
{
    SqlStatement s(db.statement(FindSql));
    if (!s.isValid())
        return std::nullopt;
    s.bindText(1, iden);
    const QList<DeviceModel> found = readAll(db, s);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool DeviceTable::upsert(StoreDatabase &db, const DeviceModel &d)
{
    SqlStatement s(db.statement(DeviceUpsertSql));
    if (!s.isValid())
        return false;
    s.bindText(1, d.iden);
    if (d.lumrikDType)
        s.bindInt(2, *d.lumrikDType);
    s.bindDouble(3, d.created);
    s.bindDouble(4, d.modified);
    s.bindText(5, d.name);
    s.bindText(6, d.nickname);
    s.bindText(7, d.manufacturer);
    s.bindText(8, d.model);
    s.bindText(9, d.type);
    s.bindText(10, d.kind);
    s.bindNumber(11, d.app_version);
    s.bindText(12, d.fingerprint);
    s.bindBool(13, d.pushable);
    s.bindBool(14, d.has_sms);
    s.bindText(15, d.email);
    s.bindText(16, d.email_normalized);
    s.bindText(17, d.status);
    s.bindText(18, d.image_url);
    s.bindText(19, d.website_url);
    s.bindText(20, d.tag);
    s.bindText(21, d.my_description);
    s.bindText(22, d.client_iden);
    s.bindText(23, d.channel_iden);
    const int rc = s.step();
    db.check(rc, "record upsert");
    return rc == SQLITE_DONE;
}

bool DeviceTable::remove(StoreDatabase &db, const QString &iden)
{
    SqlStatement s(db.statement(DeviceDeleteSql));
    if (!s.isValid())
        return false;
    s.bindText(1, iden);
    const int rc = s.step();
    db.check(rc, "record delete");
    return rc == SQLITE_DONE;
}

QList<DeviceModel> DeviceTable::newestOfKind(StoreDatabase &db, int kind)
{
    SqlStatement s(db.statement(NewestOfKindSql));
    if (!s.isValid())
        return {};
    s.bindInt(1, kind);
    return readAll(db, s);
}

QList<DeviceModel> DeviceTable::all(StoreDatabase &db)
{
    SqlStatement s(db.statement(AllSql));
    if (!s.isValid())
        return {};
    return readAll(db, s);
}

QList<DeviceModel> DeviceTable::readAll(StoreDatabase &db, SqlStatement &statement)
{
    QList<DeviceModel> records;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        records.append(read(statement));
    db.check(rc, "record query");
    return records;
}

DeviceModel DeviceTable::read(const SqlStatement &r)
{
    DeviceModel d;
    d.iden = r.text(0);
    d.lumrikDType = r.integer(1);
    d.created = r.real(2);
    d.modified = r.real(3);
    d.name = r.text(4);
    d.nickname = r.text(5);
    d.manufacturer = r.text(6);
    d.model = r.text(7);
    d.type = r.text(8);
    d.kind = r.text(9);
    d.app_version = r.number(10);
    d.fingerprint = r.text(11);
    d.pushable = r.boolean(12);
    d.has_sms = r.boolean(13);
    d.email = r.text(14);
    d.email_normalized = r.text(15);
    d.status = r.text(16);
    d.image_url = r.text(17);
    d.website_url = r.text(18);
    d.tag = r.text(19);
    d.my_description = r.text(20);
    d.client_iden = r.text(21);
    d.channel_iden = r.text(22);
    return d;
}
