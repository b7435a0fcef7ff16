/*
 * Drives a paged listing as a chain of GET requests. start() asks for the first page without a
 * cursor; internalCallback() then requests the following page before it stores the current one,
 * until a reply has no cursor. Error envelopes, failed saves and endless listings are reported
 * through the success callback, transport errors through the error callback, and cancel() reports
 * nothing. Each way out saves first and then goes through end().
 */
#include "ListingIterator.h"

#include "ListingPage.h"
#include "ServiceLog.h"
#include "StartedJob.h"

#include <QNetworkAccessManager>

ListingIterator::ListingIterator(QNetworkAccessManager *n, const QString &m, const QString &k,
                                 const QString &baseUrl, double time,
                                 std::shared_ptr<ListingSink> s, ResultCallback rc)
    : QObject(n), key(k), modified(time), sink(std::move(s)), network(n), member(m), base(baseUrl),
      result(std::move(rc))
{}

void ListingIterator::start()
{
    requestPage(QString());
}

void ListingIterator::requestPage(const QString &cursor)
{
    const QString url = ListingPage::address(base, member, limit, cursor, modified);
    pushWorker = started(
        new OrvendelWorker(network, url, "GET", key,
                           ResultCallback(
                               this, [this](const QJsonValue &reply) { internalCallback(reply); },
                               [this](const ServiceError &error) { internalErrback(error); })));
}

void ListingIterator::internalCallback(const QJsonValue &value)
{
    pushWorker = nullptr;
    const QJsonObject reply = value.toObject();
    if (reply.contains(QLatin1String("error"))) {
        save();
        end();
        callIfAlive(result.onSuccess, result.context, value);
        return;
    }

    // The service prepares the next page while this one goes into the store.
    const QString cursor = ListingPage::cursorOf(reply);
    // Checked before the next request, so a listing that is cut short leaves none running. The
    // page that led to the stop is still stored and saved.
    if (isEndless(cursor)) {
        takePage(reply);
        save();
        fail(tr("The service's listing of %1 does not end.").arg(member));
        return;
    }
    if (!cursor.isNull())
        requestPage(cursor);
    takePage(reply);
    if (canceled || !cursor.isNull())
        return;

    // Must come before save(), which forgets what was collected.
    const QJsonValue report = takeReport();
    // A listing the store could not keep has not brought it up to date.
    if (!save()) {
        fail(tr("The listing of %1 could not be saved.").arg(member));
        return;
    }
    // The listing counts as finished before the callback runs, so a cancel() made from there does
    // nothing. The object itself lives on until the event loop deletes it.
    end();
    callIfAlive(result.onSuccess, result.context, report);
}

void ListingIterator::fail(const QString &message)
{
    end();
    const QJsonObject failure{
        {QStringLiteral("error"), QJsonObject{{QStringLiteral("message"), message}}}};
    callIfAlive(result.onSuccess, result.context, QJsonValue(failure));
}

bool ListingIterator::isEndless(const QString &cursor)
{
    ++pages;
    // A last page is accepted even at the limit. With maxPages 3, a third page without a cursor
    // ends normally, while a third page with one stops the listing.
    if (cursor.isNull())
        return false;
    if (cursors.contains(cursor) || pages >= maxPages) {
        qCWarning(lcService).noquote()
            << "listing of" << member << "stopped after" << pages << "pages:"
            << (pages >= maxPages ? QStringLiteral("too many pages")
                                  : QStringLiteral("the service repeated a cursor"));
        return true;
    }
    cursors.insert(cursor);
    return false;
}

void ListingIterator::internalErrback(const ServiceError &error)
{
    pushWorker = nullptr;
    save();
    end();
    callIfAlive(result.onError, result.context, error);
}

void ListingIterator::cancel()
{
    if (finished)
        return;
    save();
    if (pushWorker)
        pushWorker->cancel();
    pushWorker = nullptr;
    canceled = true;
    end();
}

void ListingIterator::end()
{
    finished = true;
    deleteLater();
}

#include "moc_ListingIterator.cpp"
