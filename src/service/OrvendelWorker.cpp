#include "OrvendelWorker.h"

#include "Base64.h"
#include "NetworkAccess.h"
#include "ServiceLog.h"

#include <QCoreApplication>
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
        QCoreApplication::translate("OrvendelWorker", "The reply could not be read (%1).")
            .arg(parseError.errorString());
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

OrvendelWorker::OrvendelWorker(QNetworkAccessManager *network, const QString &address,
                               const QByteArray &verb, const QString &token, ResultCallback rc,
                               ResultCallback internalRc)
    : ServiceTransfer(network, operationOf(verb, address), std::move(rc)), url(address),
      method(verb), key(token), internal(std::move(internalRc))
{}

QByteArray OrvendelWorker::authorizationHeader(const QString &key)
{
    return "Basic " + Base64::encode(key.toUtf8()).toLatin1();
}

void OrvendelWorker::start()
{
    if (!canStart(QUrl(url))) {
        failToStart();
        return;
    }

    QNetworkRequest request = NetworkAccess::authorizedRequest(QUrl(url), authorizationHeader(key));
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
    error.description = tr("The service's reply was too large to read.");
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
    callIfAlive(internal.onSuccess, internal.context, reply);
    if (alive)
        finishWithReply(reply);
}

#include "moc_OrvendelWorker.cpp"
