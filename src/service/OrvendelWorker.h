#pragma once

#include "ResultCallback.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;

// One authorised HTTP request to the service. A worker starts when it is made, owns itself
// while the transfer runs and deletes itself once its outcome has been reported or it was
// cancelled, so callers may keep the returned QPointer to cancel it or simply drop it.
class OrvendelWorker : public QObject
{
    Q_OBJECT
public:
    // A request with a JSON body (postdata) or, when postdata is null, without one.
    static QPointer<OrvendelWorker> initWithURLString(const QString &url, const QByteArray &method,
                                                      const QString &key, const QString &postdata,
                                                      ResultCallback rc);
    // A request without a body whose successful reply also reaches `internal` first.
    static QPointer<OrvendelWorker> initWithURLString(const QString &url, const QByteArray &method,
                                                      const QString &key, ResultCallback rc,
                                                      ResultCallback internal = {});

    // Stops the transfer; afterwards no handler of this worker is called.
    void cancel();
    bool isRunning() const { return !connection.isNull() || startFailurePending; }

    static QByteArray authorizationHeader(const QString &key);

private:
    OrvendelWorker(ResultCallback rc, ResultCallback internal);
    void startConnection(const QString &url, const QByteArray &method, const QString &key,
                         const QString &postdata);
    void reportStartFailure();
    void connectionDidFinishLoading();
    void deliverReply(const QJsonValue &reply);
    void finish();

    QPointer<QNetworkReply> connection;
    QByteArray pushdata;
    ResultCallback result;   // callback, errback, fromsender
    ResultCallback internal; // internalCallback on fromwrapper
    bool startFailurePending = false;
    bool cancelled = false;
};
