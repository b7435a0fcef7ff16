#pragma once

#include <QLatin1String>
#include <QString>

// Why a request to the service failed before a usable reply arrived.
enum class ServiceErrorKind {
    NoConnection, // no network, the connection was cut or a proxy failed
    HostNotFound,
    TimedOut,
    Tls,
    Refused,
    Http,    // the server answered with a failure status
    NotJson, // the reply was neither a JSON object nor an array
    TooLarge,
    Other,
};

// A transfer failure or a reply that is not JSON.
struct ServiceError {
    ServiceErrorKind kind = ServiceErrorKind::Other;
    QString description; // readable sentence, shown as the alert's message
    int httpStatus = 0;  // for Http
    QString httpReason;  // for Http: the status line's reason, when the server sent one
};

// The kind's name for the log.
inline QLatin1String serviceErrorKindName(ServiceErrorKind kind)
{
    switch (kind) {
    case ServiceErrorKind::NoConnection:
        return QLatin1String("no connection");
    case ServiceErrorKind::HostNotFound:
        return QLatin1String("host not found");
    case ServiceErrorKind::TimedOut:
        return QLatin1String("timed out");
    case ServiceErrorKind::Tls:
        return QLatin1String("TLS");
    case ServiceErrorKind::Refused:
        return QLatin1String("refused");
    case ServiceErrorKind::Http:
        return QLatin1String("HTTP status");
    case ServiceErrorKind::NotJson:
        return QLatin1String("not JSON");
    case ServiceErrorKind::TooLarge:
        return QLatin1String("too large");
    case ServiceErrorKind::Other:
        break;
    }
    return QLatin1String("other");
}
