#include "SqlStatement.h"

#include <QVariant>
#include <sqlite3.h>

SqlStatement::~SqlStatement()
{
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

void SqlStatement::bindText(int index, const QString &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bindUtf8(int index, const QByteArray &value)
{
    sqlite3_bind_text(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqlStatement::bindDouble(int index, std::optional<double> value)
{
    if (value)
        sqlite3_bind_double(m_statement, index, *value);
    else
        sqlite3_bind_null(m_statement, index);
}

void SqlStatement::bindBool(int index, std::optional<bool> value)
{
    if (value)
        sqlite3_bind_int(m_statement, index, *value ? 1 : 0);
    else
        sqlite3_bind_null(m_statement, index);
}

void SqlStatement::bindNumber(int index, const QJsonValue &value)
{
    if (!value.isDouble()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    // Keep integers as integers so the number reads back as it was received.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
        sqlite3_bind_int64(m_statement, index, variant.toLongLong());
    else
        sqlite3_bind_double(m_statement, index, value.toDouble());
}

int SqlStatement::step()
{
    return sqlite3_step(m_statement);
}

QString SqlStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return QString();
    const int size = sqlite3_column_bytes(m_statement, column);
    if (size == 0)
        return QLatin1String("");
    return QString::fromUtf8(data, size);
}

QByteArray SqlStatement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArray(data ? data : "", sqlite3_column_bytes(m_statement, column));
}

std::optional<double> SqlStatement::real(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

std::optional<int> SqlStatement::integer(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_int(m_statement, column);
}

std::optional<bool> SqlStatement::boolean(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_int(m_statement, column) != 0;
}

qint64 SqlStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QJsonValue SqlStatement::number(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QJsonValue(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QJsonValue(sqlite3_column_double(m_statement, column));
    default:
        return QJsonValue(QJsonValue::Undefined);
    }
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}
