#include "ErrorText.h"

#include "ServiceError.h"

#include <QCoreApplication>

namespace ErrorText {

QString recoverySuggestion(const ServiceError &error)
{
    switch (error.kind) {
    case ServiceErrorKind::NoConnection:
    case ServiceErrorKind::HostNotFound:
    case ServiceErrorKind::TimedOut:
    case ServiceErrorKind::Tls:
    case ServiceErrorKind::Refused:
        return QCoreApplication::translate("ErrorText",
                                           "Check your network connection and try again.");
    case ServiceErrorKind::Http:
        if (!error.httpReason.isEmpty())
            return QCoreApplication::translate("ErrorText", "The service answered: %1.")
                .arg(error.httpReason);
        return QCoreApplication::translate(
            "ErrorText", "The service could not handle the request. Try again later.");
    case ServiceErrorKind::NotJson:
        return QCoreApplication::translate(
            "ErrorText", "The service sent a reply Lumrik cannot read. Try again later.");
    case ServiceErrorKind::TooLarge:
        return QCoreApplication::translate("ErrorText",
                                           "The service sent more data than Lumrik accepts.");
    case ServiceErrorKind::Other:
        break;
    }
    return QCoreApplication::translate("ErrorText", "Try again later.");
}

Alert alertFor(const ServiceError &error)
{
    QString message = error.description;
    if (message.isEmpty())
        message = QCoreApplication::translate("ErrorText", "The request could not be completed.");
    return Alert::make(Alert::Style::Critical, message, recoverySuggestion(error));
}

QString capitalised(QString message)
{
    if (!message.isEmpty())
        message[0] = message.at(0).toUpper();
    return message;
}

} // namespace ErrorText
