#pragma once

#include "ServiceTransfer.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

// One authorised HTTP request to the service, sent through the given network access manager.
// It follows the outcome contract of ServiceTransfer: it starts when made and deletes itself
// once its outcome has been reported or it was cancelled.
class OrvendelWorker : public ServiceTransfer
{
    Q_OBJECT
public:
    // A request with a JSON body (postdata) or, when postdata is null, without one.
    static QPointer<OrvendelWorker> initWithURLString(QNetworkAccessManager *network,
                                                      const QString &url, const QByteArray &method,
                                                      const QString &key, const QString &postdata,
                                                      ResultCallback rc);
    // A request without a body whose successful reply also reaches `internal` first.
    static QPointer<OrvendelWorker> initWithURLString(QNetworkAccessManager *network,
                                                      const QString &url, const QByteArray &method,
                                                      const QString &key, ResultCallback rc,
                                                      ResultCallback internal = {});

    static QByteArray authorizationHeader(const QString &key);

    // The largest JSON reply read; a longer one fails the request instead of filling memory.
    static constexpr qsizetype MaxReplySize = 32 * 1024 * 1024;

private:
    OrvendelWorker(QNetworkAccessManager *network, const QString &operation, ResultCallback rc,
                   ResultCallback internal);
    void startConnection(const QString &url, const QByteArray &method, const QString &key,
                         const QString &postdata);
    void reportStartFailure(const QJsonValue &envelope) override;
    void connectionDidFinishLoading();
    void receive();
    void deliverReply(const QJsonValue &reply);

    QByteArray pushdata;
    ResultCallback internal; // internalCallback on fromwrapper
};
