#include "StoreDatabase.h"

#include "StoreLog.h"
#include "StoreSchema.h"

#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isDamage(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int execSql(sqlite3 *db, const char *sql, QString *message)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK && message)
        *message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    return rc;
}

int readUserVersion(sqlite3 *db, int *version)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            *version = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Settings, then the schema; a file of an unknown schema version is rebuilt empty.
int prepareSchema(sqlite3 *db, QString *message)
{
    sqlite3_busy_timeout(db, 2000);
    int rc = execSql(db, "PRAGMA journal_mode=WAL", message);
    if (rc != SQLITE_OK)
        return rc;
    rc = execSql(db, "PRAGMA synchronous=NORMAL", message);
    if (rc != SQLITE_OK)
        return rc;
    // Statement journals of the upserts stay in memory instead of spilling to temporary files.
    rc = execSql(db, "PRAGMA temp_store=MEMORY", message);
    if (rc != SQLITE_OK)
        return rc;
    int version = 0;
    rc = readUserVersion(db, &version);
    if (rc != SQLITE_OK) {
        *message = QString::fromUtf8(sqlite3_errmsg(db));
        return rc;
    }
    if (version == StoreSchema::Version)
        return SQLITE_OK;
    rc = execSql(db, "BEGIN IMMEDIATE", message);
    if (rc != SQLITE_OK)
        return rc;
    // Version 1 lacks only the downloads table, which the creation adds: its pushes and records
    // stay, since the listings' cursors in the preferences would not bring them back.
    if (version != 0 && version != 1)
        rc = execSql(db, StoreSchema::DropSql, message);
    if (rc == SQLITE_OK)
        rc = execSql(db, StoreSchema::CreateSql, message);
    if (rc == SQLITE_OK) {
        const QByteArray pragma = "PRAGMA user_version=" + QByteArray::number(StoreSchema::Version);
        rc = execSql(db, pragma.constData(), message);
    }
    if (rc == SQLITE_OK)
        rc = execSql(db, "COMMIT", message);
    if (rc != SQLITE_OK)
        execSql(db, "ROLLBACK", nullptr);
    return rc;
}

} // namespace

namespace {

// Gives the file (created when `create` is O_CREAT) the mode 0600; links are not followed.
void ownerOnly(const QString &path, int create)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | create, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

} // namespace

int StoreDatabase::openConnection(const QString &path, sqlite3 **db, QString *message)
{
    *db = nullptr;
    // Allocation statistics take a global lock on every SQLite allocation; nothing reads them.
    // This only takes effect before SQLite has initialised, and is harmless after.
    static const int statistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(statistics);
    // The store file is the user's alone; SQLite gives new -wal and -shm files the same mode,
    // and those an earlier build left are closed too.
    ownerOnly(path, O_CREAT);
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        ownerOnly(path + QLatin1String(suffix), 0);
    // One connection, used from the main thread only.
    int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(*db, 1);
        rc = prepareSchema(*db, message);
    } else {
        *message = QString::fromUtf8(*db ? sqlite3_errmsg(*db) : sqlite3_errstr(rc));
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(*db);
        *db = nullptr;
    }
    return rc;
}

std::unique_ptr<StoreDatabase> StoreDatabase::open(const QString &path, OpenError *error)
{
    sqlite3 *db = nullptr;
    QString message;
    int rc = openConnection(path, &db, &message);
    if (isDamage(rc)) {
        const QString aside = moveAside(path);
        qCWarning(lcStore) << "Store file" << path << "is damaged (" << message << "); moved to"
                           << aside << "and starting an empty store";
        rc = openConnection(path, &db, &message);
    }
    if (rc != SQLITE_OK) {
        if (error) {
            error->code = rc;
            error->message = message;
        }
        return nullptr;
    }
    return std::unique_ptr<StoreDatabase>(new StoreDatabase(db, path));
}

StoreDatabase::~StoreDatabase()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    // Closing with a transaction open rolls the unsaved changes back.
    sqlite3_close(m_db);
}

sqlite3_stmt *StoreDatabase::statement(const char *sql)
{
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd())
        return it.value();
    sqlite3_stmt *statement = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        check(rc, "prepare");
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

bool StoreDatabase::exec(const char *sql)
{
    QString message;
    const int rc = execSql(m_db, sql, &message);
    if (rc != SQLITE_OK) {
        qCWarning(lcStore) << sql << "failed:" << message;
        check(rc, sql);
    }
    return rc == SQLITE_OK;
}

void StoreDatabase::setTrace(Trace trace)
{
    m_trace = std::move(trace);
    if (m_trace)
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StoreDatabase::traced, this);
    else
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StoreDatabase::traced(unsigned, void *context, void *, void *sql)
{
    static_cast<StoreDatabase *>(context)->m_trace(static_cast<const char *>(sql));
    return 0;
}

bool StoreDatabase::beginWrite()
{
    if (hasPendingChanges())
        return true;
    return exec("BEGIN");
}

bool StoreDatabase::hasPendingChanges() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool StoreDatabase::commit()
{
    if (!hasPendingChanges())
        return true;
    if (exec("COMMIT"))
        return true;
    if (!hasPendingChanges()) {
        qCWarning(lcStore) << "The failed save rolled back its changes";
        m_searchIndex.unload();
    }
    return false;
}

void StoreDatabase::check(int resultCode, const char *what)
{
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE)
        return;
    qCWarning(lcStore) << what << "failed:" << sqlite3_errstr(resultCode)
                       << QString::fromUtf8(sqlite3_errmsg(m_db));
    m_searchIndex.unload(); // reloaded from the file by the next search
    if (isDamage(resultCode))
        m_damaged = true;
}

QString StoreDatabase::moveAside(const QString &path)
{
    const QString aside =
        path + QStringLiteral(".corrupt-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QFile::rename(path, aside);
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return aside;
}

void StoreDatabase::removeFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}
