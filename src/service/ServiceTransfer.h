#pragma once

#include "ResultCallback.h"

#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

// What the request worker, the uploader and the downloader share: a transfer starts when made,
// owns itself while it runs, reports its outcome at most once through one finished path and
// then deletes itself; cancel() ends it without reporting. Callers may keep a QPointer to
// cancel it or simply drop it. It is a child of its network access manager: one still running
// when the manager goes (at quit) goes with it, unreported.
class ServiceTransfer : public QObject
{
    Q_OBJECT
public:
    ~ServiceTransfer() override;

    // Stops the transfer at whatever step it has reached; no handler is called afterwards.
    void cancel();
    bool isRunning() const { return !ended; }

protected:
    // operation names the transfer in the log ("GET /v2/pushes", "file download"): never the
    // token, nor an address that may carry one. network may be null: nothing then starts.
    ServiceTransfer(QNetworkAccessManager *network, const QString &operation, ResultCallback rc);

    QNetworkAccessManager *network() const { return manager; }
    // Whether a transfer to the address can start: a valid http(s) URL with a host, and a
    // network access manager to carry it.
    bool canStart(const QUrl &url) const;
    // Reports {"error": {"message": "Could not start a connection"}} from the event loop, so the
    // caller holds the transfer (and may cancel it) first.
    void failToStart();
    // The reply becomes this transfer's connection, abandoned when the transfer ends or goes.
    // It stays a child of its manager, which deletes it first if the manager goes first.
    void setConnection(QNetworkReply *reply);
    QNetworkReply *connection() const { return reply; }
    // Stops listening to the connection and abandons it.
    void dropConnection();

    // The finished path: drops the connection, ends and reports once; later calls do nothing.
    void finishWithReply(const QJsonValue &reply);
    void finishWithError(const ServiceError &error);
    // Ends without reporting (the outcome has gone elsewhere); deleted from the event loop.
    void end();

    // Called once by cancel() before the transfer ends, for steps of the subclass's own.
    virtual void cancelled() {}
    // What a start failure reports; by default the finished path with the envelope.
    virtual void reportStartFailure(const QJsonValue &envelope) { finishWithReply(envelope); }

    ResultCallback result;

private:
    QPointer<QNetworkAccessManager> manager;
    QPointer<QNetworkReply> reply;
    const QString operation;
    bool ended = false;
};
