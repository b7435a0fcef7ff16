#include "OrvendelWorker.h"

#include "Base64.h"
#include "NetworkAccess.h"
#include "Utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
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

OrvendelWorker::OrvendelWorker(ResultCallback rc, ResultCallback internalRc)
    : result(std::move(rc)), internal(std::move(internalRc))
{}

QPointer<OrvendelWorker>
OrvendelWorker::initWithURLString(const QString &url, const QByteArray &method, const QString &key,
                                  const QString &postdata, ResultCallback rc)
{
    // Self-owned: deleted in finish() or after cancel().
    auto *worker = new OrvendelWorker(std::move(rc), {});
    worker->startConnection(url, method, key, postdata);
    return worker;
}

QPointer<OrvendelWorker> OrvendelWorker::initWithURLString(const QString &url,
                                                           const QByteArray &method,
                                                           const QString &key, ResultCallback rc,
                                                           ResultCallback internal)
{
    auto *worker = new OrvendelWorker(std::move(rc), std::move(internal));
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
    if (!NetworkAccess::canStart(url)) {
        // Reported from the event loop so the caller holds the worker (and may cancel) first.
        startFailurePending = true;
        QTimer::singleShot(0, this, &OrvendelWorker::reportStartFailure);
        return;
    }

    QNetworkRequest request = NetworkAccess::request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", authorizationHeader(key));

    pushdata.clear();
    if (postdata.isNull())
        connection = NetworkAccess::manager()->sendCustomRequest(request, method);
    else
        connection =
            NetworkAccess::manager()->sendCustomRequest(request, method, postdata.toUtf8());
    connection->setParent(this);
    connect(connection, &QNetworkReply::metaDataChanged, this, [this] { pushdata.clear(); });
    connect(connection, &QNetworkReply::readyRead, this,
            [this] { pushdata += connection->readAll(); });
    connect(connection, &QNetworkReply::finished, this,
            &OrvendelWorker::connectionDidFinishLoading);
}

void OrvendelWorker::reportStartFailure()
{
    if (!startFailurePending)
        return;
    startFailurePending = false;
    const QJsonDocument envelope =
        QJsonDocument::fromJson(R"({"error": {"message": "Could not start a connection"}})");
    deliverReply(envelope.object());
    finish();
}

void OrvendelWorker::connectionDidFinishLoading()
{
    QNetworkReply *reply = connection;
    if (!reply)
        return;
    pushdata += reply->readAll();
    connection = nullptr;
    reply->deleteLater();

    if (isTransferFailure(reply)) {
        Utility::callIfAlive(result.errback, result.sender, NetworkAccess::errorOf(reply));
        finish();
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
        Utility::callIfAlive(result.errback, result.sender, notJson(parseError));
    finish();
}

void OrvendelWorker::deliverReply(const QJsonValue &reply)
{
    // The worker may be cancelled from inside the internal handler.
    const QPointer<OrvendelWorker> alive(this);
    Utility::callIfAlive(internal.callback, internal.sender, reply);
    if (alive && !cancelled)
        Utility::callIfAlive(result.callback, result.sender, reply);
}

void OrvendelWorker::cancel()
{
    if (cancelled || !isRunning())
        return;
    cancelled = true;
    startFailurePending = false;
    if (QNetworkReply *reply = connection) {
        connection = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    finish();
}

void OrvendelWorker::finish()
{
    deleteLater();
}
