#pragma once

#include "PushSearchIndex.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One open store file: the SQLite connection, its schema, the prepared-statement cache and the
// pending transaction. A file that SQLite reports as damaged is moved aside and replaced by an
// empty store, since everything in it can be fetched again from the service.
class StoreDatabase
{
public:
    struct OpenError {
        int code = 0;
        QString message;
    };

    static std::unique_ptr<StoreDatabase> open(const QString &path, OpenError *error);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase &) = delete;
    StoreDatabase &operator=(const StoreDatabase &) = delete;

    // A prepared statement for `sql`, which must be a string with static storage: the cache
    // is keyed by its address. nullptr when it cannot be prepared.
    sqlite3_stmt *statement(const char *sql);

    // Opens the pending transaction on the first write after a save.
    bool beginWrite();
    bool hasPendingChanges() const;
    bool commit();

    // Called with the text of every statement as it starts, trigger programs included.
    using Trace = std::function<void(const char *sql)>;
    void setTrace(Trace trace);

    // Records a result code; damage reported by SQLite marks the file for replacement.
    void check(int resultCode, const char *what);
    bool isDamaged() const { return m_damaged; }
    const QString &path() const { return m_path; }
    // Mirrors the pending state of push_search; dropped whenever a write may have failed.
    PushSearchIndex &searchIndex() { return m_searchIndex; }

    static QString moveAside(const QString &path);
    static void removeFiles(const QString &path);

private:
    StoreDatabase(sqlite3 *db, const QString &path) : m_db(db), m_path(path) {}
    static int openConnection(const QString &path, sqlite3 **db, QString *message);
    bool exec(const char *sql);
    static int traced(unsigned type, void *context, void *statement, void *sql);

    sqlite3 *m_db;
    QString m_path;
    QHash<const void *, sqlite3_stmt *> m_statements;
    PushSearchIndex m_searchIndex;
    Trace m_trace;
    bool m_damaged = false;
};
