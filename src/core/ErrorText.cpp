#include "ErrorText.h"

#include "ServiceError.h"

namespace ErrorText {

QString recoverySuggestion(const ServiceError &error)
{
    switch (error.kind) {
    case ServiceErrorKind::NoConnection:
    case ServiceErrorKind::HostNotFound:
    case ServiceErrorKind::TimedOut:
    case ServiceErrorKind::Tls:
    case ServiceErrorKind::Refused:
        return QStringLiteral("Check your network connection and try again.");
    case ServiceErrorKind::Http:
        if (!error.httpReason.isEmpty())
            return QStringLiteral("The service answered: %1.").arg(error.httpReason);
        return QStringLiteral("The service could not handle the request. Try again later.");
    case ServiceErrorKind::NotJson:
        return QStringLiteral("The service sent a reply Lumrik cannot read. Try again later.");
    case ServiceErrorKind::TooLarge:
        return QStringLiteral("The service sent more data than Lumrik accepts.");
    case ServiceErrorKind::Other:
        break;
    }
    return QStringLiteral("Try again later.");
}

Alert alertFor(const ServiceError &error)
{
    QString message = error.description;
    if (message.isEmpty())
        message = QStringLiteral("The request could not be completed.");
    return Alert::make(Alert::Style::Critical, message, recoverySuggestion(error));
}

} // namespace ErrorText
