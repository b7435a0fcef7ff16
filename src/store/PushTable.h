#pragma once

#include "PushModel.h"

#include <QList>
#include <QString>
#include <optional>

class StoreDatabase;
class SqlStatement;

// Reads and writes PushModel rows, with the folded search text kept beside each row.
class PushTable
{
public:
    static bool upsert(StoreDatabase &db, const PushModel &push);
    static bool remove(StoreDatabase &db, const QString &iden);

    static QList<PushModel> modifiedAfter(StoreDatabase &db, double time);
    static QList<PushModel> withIden(StoreDatabase &db, const QString &iden);
    // `filterKind` is the record kind whose filter applies, or -1 for none; `filterValue`
    // is what the kind's columns must equal.
    static QList<PushModel> withRowId(StoreDatabase &db, qint64 rowId);
    static std::optional<qint64> rowIdOf(StoreDatabase &db, const QString &iden);
    // Row ids, newest first. `foldedText` null means no text condition.
    static QList<qint64> filtered(StoreDatabase &db, const QString &foldedText, int filterKind,
                                  const QString &filterValue);

    // The text a search looks through: body, title, name, address and file name, folded.
    static QString searchText(const PushModel &push);

private:
    static PushModel read(const SqlStatement &row);
    static QList<PushModel> readAll(StoreDatabase &db, SqlStatement &statement);
};
