#pragma once

#include "ListingSink.h"
#include "OrvendelWorker.h"
#include "ResultCallback.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>

// Walks one paged listing of the service: asks for each page with the cursor of the one
// before, hands every page to the subclass to store, and reports once the last page is in.
// Owns itself while it runs: the page worker holds it as its target, and it deletes itself
// when the listing has ended in any way (last page, error, cancel). A listing still running
// when its network access manager goes (at quit) goes with it.
class ListingIterator : public QObject
{
    Q_OBJECT
public:
    // Self-owned from here until the listing has ended.
    void start();
    void cancel();
    bool isRunning() const { return !finished; }

    const QString key;
    const double modified;
    const int limit = 100;
    // A listing ends as failed when the service hands back a cursor it gave before, or after
    // this many pages: a service that never ends one cannot keep the client busy for ever.
    static constexpr int MaxPages = 10000;
    int maxPages = MaxPages; // tests lower it

protected:
    // member: the listing's path and the reply member that carries its objects.
    // sink may be null: the listing then keeps nothing.
    ListingIterator(QNetworkAccessManager *network, const QString &member, const QString &key,
                    const QString &baseUrl, double modified, std::shared_ptr<ListingSink> sink,
                    ResultCallback rc);

    const std::shared_ptr<ListingSink> sink;

    // Stores the objects of one page (a reply that is not an error envelope).
    virtual void takePage(const QJsonObject &reply) = 0;
    // What the finished listing reports; forgets what was collected.
    virtual QJsonValue takeReport() = 0;
    // Forgets what was collected and saves what the listing wrote to the store; false when the
    // store could not keep it.
    virtual bool save() = 0;

private:
    void requestPage(const QString &cursor);
    void internalCallback(const QJsonValue &reply);
    void internalErrback(const ServiceError &error);
    bool isEndless(const QString &cursor);
    // Ends the listing with an error envelope carrying the message.
    void fail(const QString &message);
    void end();

    const QPointer<QNetworkAccessManager> network;
    const QString member;
    const QString base;
    ResultCallback result;
    bool canceled = false;
    bool finished = false;
    int pages = 0;
    QSet<QString> cursors; // every cursor the service gave in this listing
    QPointer<OrvendelWorker> pushWorker;
};
