#include "OrvendelWorker.h"

#include "Base64.h"
#include "NetworkAccess.h"
#include "ServiceLog.h"
#include "Utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

bool isTransferFailure(QNetworkReply *reply)
{
    const auto error = reply->error();
    if (error == QNetworkReply::NoError)
        return false;
    // A reply that arrived complete counts whatever its status; only failures below the
    // HTTP layer (connection, TLS, proxy, time-out, cut-off body) are transfer failures.
    const bool gotResponse = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    return !gotResponse || error < QNetworkReply::ContentAccessDenied;
}

ServiceError notJson(const QJsonParseError &parseError)
{
    ServiceError error;
    error.kind = ServiceErrorKind::NotJson;
    error.description =
        QStringLiteral("The reply could not be read (%1).").arg(parseError.errorString());
    return error;
}

} // namespace

namespace {
// The request as the log names it: the method and the address's path, never its query.
QString operationOf(const QByteArray &method, const QString &url)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + QUrl(url).path();
}
} // namespace

OrvendelWorker::OrvendelWorker(QNetworkAccessManager *network, const QString &operation,
                               ResultCallback rc, ResultCallback internalRc)
    : ServiceTransfer(network, operation, std::move(rc)), internal(std::move(internalRc))
{}

QPointer<OrvendelWorker>
OrvendelWorker::initWithURLString(QNetworkAccessManager *network, const QString &url,
                                  const QByteArray &method, const QString &key,
                                  const QString &postdata, ResultCallback rc)
{
    // Self-owned: deleted once its outcome has been reported or after cancel().
    auto *worker = new OrvendelWorker(network, operationOf(method, url), std::move(rc), {});
    worker->startConnection(url, method, key, postdata);
    return worker;
}

QPointer<OrvendelWorker> OrvendelWorker::initWithURLString(QNetworkAccessManager *network,
                                                           const QString &url,
                                                           const QByteArray &method,
                                                           const QString &key, ResultCallback rc,
                                                           ResultCallback internal)
{
    auto *worker =
        new OrvendelWorker(network, operationOf(method, url), std::move(rc), std::move(internal));
    worker->startConnection(url, method, key, QString());
    return worker;
}

QByteArray OrvendelWorker::authorizationHeader(const QString &key)
{
    return "Basic " + Base64::encode(key.toUtf8()).toLatin1();
}

void OrvendelWorker::startConnection(const QString &urlText, const QByteArray &method,
                                     const QString &key, const QString &postdata)
{
    const QUrl url(urlText);
    if (!canStart(url)) {
        failToStart();
        return;
    }

    QNetworkRequest request = NetworkAccess::authorizedRequest(url, authorizationHeader(key));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");

    pushdata.clear();
    QNetworkReply *reply = postdata.isNull()
                               ? network()->sendCustomRequest(request, method)
                               : network()->sendCustomRequest(request, method, postdata.toUtf8());
    setConnection(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { pushdata.clear(); });
    connect(reply, &QNetworkReply::readyRead, this, &OrvendelWorker::receive);
    connect(reply, &QNetworkReply::finished, this, &OrvendelWorker::connectionDidFinishLoading);
}

void OrvendelWorker::reportStartFailure(const QJsonValue &envelope)
{
    deliverReply(envelope);
}

void OrvendelWorker::receive()
{
    QNetworkReply *reply = connection();
    if (!reply)
        return;
    pushdata += reply->read(MaxReplySize + 1 - pushdata.size());
    if (pushdata.size() <= MaxReplySize)
        return;
    pushdata.clear();
    qCWarning(lcService).noquote()
        << "reply larger than" << MaxReplySize << "bytes: the request is abandoned";
    ServiceError error;
    error.kind = ServiceErrorKind::TooLarge;
    error.description = QStringLiteral("The service's reply was too large to read.");
    finishWithError(error);
}

void OrvendelWorker::connectionDidFinishLoading()
{
    QNetworkReply *reply = connection();
    if (!reply)
        return;
    receive();
    if (!connection())
        return;

    if (isTransferFailure(reply)) {
        finishWithError(NetworkAccess::errorOf(reply));
        return;
    }

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(pushdata, &parseError);
    pushdata.clear();
    if (document.isObject())
        deliverReply(document.object());
    else if (document.isArray())
        deliverReply(document.array());
    else
        finishWithError(notJson(parseError));
}

void OrvendelWorker::deliverReply(const QJsonValue &reply)
{
    // The worker may be cancelled from inside the internal handler.
    const QPointer<OrvendelWorker> alive(this);
    Utility::callIfAlive(internal.callback, internal.sender, reply);
    if (alive)
        finishWithReply(reply);
}
