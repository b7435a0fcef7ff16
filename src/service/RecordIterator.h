#pragma once

#include "OrvendelWorker.h"
#include "ResultCallback.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

// Walks one paged listing of a record collection (devices, contacts, grants, subscriptions,
// channels), writes every object into the store, saves once at the end and reports
// {"<collection>": [active objects]}. Owns itself while it runs: the page worker holds it as
// its target, and it deletes itself when the listing has ended in any way.
class RecordIterator : public QObject
{
    Q_OBJECT
public:
    void cancel();
    bool isRunning() const { return !finished; }

    const QString key;
    const double modified;
    const int limit = 100;

protected:
    struct Collection {
        QString member;       // "devices", ...: path and reply member
        int kind;             // record kind handed to the store
        QStringList required; // members an active object needs to be listed
    };
    RecordIterator(Collection collection, const QString &key, const QString &baseUrl,
                   double modified, ResultCallback rc);
    void start();

private:
    void requestPage(const QString &cursor);
    void internalCallback(const QJsonValue &reply);
    void internalErrback(const ServiceError &error);
    void end();

    const Collection collection;
    const QString base;
    ResultCallback result;
    bool canceled = false;
    bool finished = false;
    QPointer<OrvendelWorker> pushWorker;
    std::optional<QJsonArray> procRecords;
    QJsonObject userRecords;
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
