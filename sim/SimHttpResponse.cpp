#include "SimHttpResponse.h"

#include <QJsonDocument>

SimHttpResponse SimHttpResponse::json(const QJsonObject &object, int status)
{
    SimHttpResponse r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

QJsonObject SimHttpResponse::errorEnvelope(const QString &message, const QString &type)
{
    QJsonObject error{{QStringLiteral("message"), message}};
    if (!type.isEmpty())
        error.insert(QStringLiteral("type"), type);
    return QJsonObject{{QStringLiteral("error"), error}};
}

SimHttpResponse SimHttpResponse::error(int status, const QString &message, const QString &type)
{
    QString t = type;
    if (t.isEmpty()) {
        switch (status) {
        case 400:
            t = QStringLiteral("invalid_request");
            break;
        case 401:
            t = QStringLiteral("invalid_access_token");
            break;
        case 404:
            t = QStringLiteral("not_found");
            break;
        case 405:
            t = QStringLiteral("method_not_allowed");
            break;
        case 413:
            t = QStringLiteral("request_too_large");
            break;
        default:
            t = status >= 500 ? QStringLiteral("server_error") : QStringLiteral("invalid_request");
        }
    }
    return json(errorEnvelope(message, t), status);
}

QByteArray SimHttpResponse::reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}
