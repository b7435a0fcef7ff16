/*
 * Sets the common behaviour of HTTP transfers, from the check of an address to the reading of a
 * failure. request() builds the base settings and authorizedRequest() tightens them for requests
 * that carry credentials. Once a reply has finished, errorOf() turns its state into a
 * ServiceError; a reply that is no longer wanted goes to drop() instead.
 */
#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace NetworkAccess {

namespace {
constexpr int kTransferTimeoutMs = 30000;
} // namespace

bool canStart(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setRawHeader("User-Agent", "Lumrik for Orvendel");
    return request;
}

QNetworkRequest authorizedRequest(const QUrl &url, const QByteArray &authorization)
{
    QNetworkRequest authorized = request(url);
    // Replaces the wider redirect policy that request() has just set, so this must come after that
    // call.
    authorized.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::SameOriginRedirectPolicy);
    authorized.setRawHeader("Authorization", authorization);
    return authorized;
}

void drop(QNetworkReply *reply, QObject *receiver)
{
    if (!reply)
        return;
    // Disconnecting first keeps the signals that abort() emits from reaching the receiver. The
    // abort is queued ahead of the deletion, so it still finds the reply alive.
    QObject::disconnect(reply, nullptr, receiver, nullptr);
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    reply->deleteLater();
}

ServiceError errorOf(QNetworkReply *reply)
{
    ServiceError error;
    // Qt's own text is the fallback; it stays when no case below matches and the reply has no HTTP
    // status.
    error.description = reply->errorString();
    // Transport errors are decided before the status is looked at. A connection that closes after
    // a 200 header is therefore reported as NoConnection, not as Http.
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        error.kind = ServiceErrorKind::Refused;
        error.description =
            QCoreApplication::translate("NetworkAccess", "The server refused the connection.");
        break;
    case QNetworkReply::HostNotFoundError:
        error.kind = ServiceErrorKind::HostNotFound;
        error.description =
            QCoreApplication::translate("NetworkAccess", "The server %1 could not be found.")
                .arg(reply->url().host());
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // our transfer time-out aborts the reply
        error.kind = ServiceErrorKind::TimedOut;
        error.description = QCoreApplication::translate("NetworkAccess", "The request timed out.");
        break;
    case QNetworkReply::SslHandshakeFailedError:
        error.kind = ServiceErrorKind::Tls;
        error.description = QCoreApplication::translate(
            "NetworkAccess", "A secure connection to the server could not be made.");
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        error.kind = ServiceErrorKind::NoConnection;
        error.description =
            QCoreApplication::translate("NetworkAccess", "The connection to the server was lost.");
        break;
    default: {
        // Errors that Qt derives from the status code arrive here: a 404 gives kind Http with
        // httpStatus 404.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            error.kind = ServiceErrorKind::Http;
            error.httpStatus = status.toInt();
            // The reason phrase may be empty, since HTTP/2 does not send one.
            error.httpReason =
                QString::fromUtf8(
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                    .trimmed();
            error.description = QCoreApplication::translate(
                "NetworkAccess", "The server could not complete the request.");
        }
        break;
    }
    }
    return error;
}

} // namespace NetworkAccess
