#pragma once

#include "ListingIterator.h"

#include <QJsonArray>
#include <QStringList>
#include <optional>

// Walks one paged listing of a record collection (devices, contacts, grants, subscriptions,
// channels), writes every object into the store, saves once at the end and reports
// {"<collection>": [active objects]}.
class RecordIterator : public ListingIterator
{
    Q_OBJECT
protected:
    struct Collection {
        QString member;       // "devices", ...: path and reply member
        int kind;             // record kind handed to the store
        QStringList required; // members an active object needs to be listed
    };
    RecordIterator(Collection collection, const QString &key, const QString &baseUrl,
                   double modified, ResultCallback rc);

private:
    void takePage(const QJsonObject &reply) override;
    QJsonValue takeReport() override;
    void save() override;

    const Collection collection;
    std::optional<QJsonArray> procRecords;
};

class DevicesIterator : public RecordIterator
{
    Q_OBJECT
public:
    static QPointer<DevicesIterator> initWithKey(const QString &key, const QString &baseUrl,
                                                 double modified, ResultCallback rc);

private:
    using RecordIterator::RecordIterator;
};

class ContactsIterator : public RecordIterator
{
    Q_OBJECT
public:
    static QPointer<ContactsIterator> initWithKey(const QString &key, const QString &baseUrl,
                                                  double modified, ResultCallback rc);

private:
    using RecordIterator::RecordIterator;
};

class GrantsIterator : public RecordIterator
{
    Q_OBJECT
public:
    static QPointer<GrantsIterator> initWithKey(const QString &key, const QString &baseUrl,
                                                double modified, ResultCallback rc);

private:
    using RecordIterator::RecordIterator;
};

class SubscriptionsIterator : public RecordIterator
{
    Q_OBJECT
public:
    static QPointer<SubscriptionsIterator> initWithKey(const QString &key, const QString &baseUrl,
                                                       double modified, ResultCallback rc);

private:
    using RecordIterator::RecordIterator;
};

class ChannelsIterator : public RecordIterator
{
    Q_OBJECT
public:
    static QPointer<ChannelsIterator> initWithKey(const QString &key, const QString &baseUrl,
                                                  double modified, ResultCallback rc);

private:
    using RecordIterator::RecordIterator;
};
