#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

struct sqlite3_stmt;

// One use of a cached prepared statement: binds, steps, reads columns, and resets the
// statement when it goes out of scope so the cache can hand it out again.
class SqlStatement
{
public:
    explicit SqlStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    void bindText(int index, const QString &value); // null QString binds NULL
    void bindUtf8(int index, const QByteArray &value);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, std::optional<double> value);
    void bindBool(int index, std::optional<bool> value);
    void bindNumber(int index, const QJsonValue &value); // integer or double, else NULL

    // Returns the SQLite result code (SQLITE_ROW, SQLITE_DONE or an error).
    int step();

    QString text(int column) const;
    QByteArray utf8(int column) const;
    std::optional<double> real(int column) const;
    std::optional<int> integer(int column) const;
    std::optional<bool> boolean(int column) const;
    qint64 int64(int column) const;
    QJsonValue number(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt *m_statement;
};
