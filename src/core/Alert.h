#pragma once

#include <QJsonValue>
#include <QString>

struct ServiceError;

// A modal alert as the shell shows it: a message text and an optional informative text.
struct Alert {
    enum class Style { Critical, Warning, Informational };

    Style style = Style::Critical;
    QString messageText;
    QString informativeText;
    bool hasInformativeText = false;

    static Alert make(Style style, const QString &message, const QString &informative);
    // The common presentation of an error envelope {"error": {"message": ...}}: "Communication
    // failure" with the message, its first character in upper case, as informative text.
    static Alert failure(const QJsonValue &envelope);
    // The alert for a transfer failure or a reply that is not JSON.
    static Alert fromError(const ServiceError &error);
    // True when a reply is an error envelope (an object with an "error" member).
    static bool isErrorEnvelope(const QJsonValue &reply);
};
