#pragma once

#include "ServiceTransfer.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

// One authorised HTTP request to the service, sent through the given network access manager.
// It follows the outcome contract of ServiceTransfer: made, connected, then started, it
// deletes itself once its outcome has been reported or it was cancelled.
class OrvendelWorker : public ServiceTransfer
{
    Q_OBJECT
public:
    // A successful reply reaches `internal` first, then `rc`.
    OrvendelWorker(QNetworkAccessManager *network, const QString &url, const QByteArray &method,
                   const QString &key, ResultCallback rc, ResultCallback internal = {});

    // The request's JSON body; without one (or a null one) the request has none.
    void setBody(const QString &json) { postdata = json; }
    // Self-owned from here: deleted once its outcome has been reported or after cancel().
    void start();

    static QByteArray authorizationHeader(const QString &key);

    // The largest JSON reply read; a longer one fails the request instead of filling memory.
    static constexpr qsizetype MaxReplySize = 32 * 1024 * 1024;

private:
    void reportStartFailure(const QJsonValue &envelope) override;
    void connectionDidFinishLoading();
    void receive();
    void deliverReply(const QJsonValue &reply);

    const QString url;
    const QByteArray method;
    const QString key;
    QString postdata;
    QByteArray pushdata;
    ResultCallback internal; // internalCallback on fromwrapper
};
