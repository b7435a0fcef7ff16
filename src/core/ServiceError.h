#pragma once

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
