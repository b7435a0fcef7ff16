#pragma once

#include "ListingIterator.h"

#include <QJsonArray>
#include <QStringList>
#include <optional>

// Walks one paged listing of a record collection (devices, contacts, grants, subscriptions,
// channels), hands every object to the sink, saves once at the end and reports
// {"<collection>": [active objects]}.
class RecordIterator : public ListingIterator
{
    Q_OBJECT
public:
    RecordIterator(QNetworkAccessManager *network, RecordKind kind, const QString &key,
                   const QString &baseUrl, double modified, std::shared_ptr<ListingSink> sink,
                   ResultCallback rc);
    // "devices", "contacts", ...: the listing's path and its reply member.
    static QString collectionOf(RecordKind kind);

    const RecordKind kind;

private:
    void takePage(const QJsonObject &reply) override;
    QJsonValue takeReport() override;
    bool save() override;

    const QString member;
    const QStringList required; // members an active object needs to be listed
    std::optional<QJsonArray> procRecords;
};
