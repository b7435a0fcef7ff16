#include "Alert.h"

#include "ErrorText.h"

#include <QCoreApplication>
#include <QJsonObject>

Alert Alert::make(Style style, const QString &message, const QString &informative)
{
    Alert a;
    a.style = style;
    a.messageText = message;
    a.informativeText = informative;
    a.hasInformativeText = true;
    return a;
}

Alert Alert::failure(const QJsonValue &envelope)
{
    Alert a;
    a.messageText = QCoreApplication::translate("Alert", "Communication failure");
    const QJsonValue error = envelope.toObject().value(QLatin1String("error"));
    const QJsonObject body = error.toObject();
    if (body.contains(QLatin1String("message"))) {
        a.informativeText = ErrorText::capitalised(body.value(QLatin1String("message")).toString());
        a.hasInformativeText = true;
    }
    return a;
}

Alert Alert::fromError(const ServiceError &error)
{
    return ErrorText::alertFor(error);
}

bool Alert::isErrorEnvelope(const QJsonValue &reply)
{
    return reply.isObject() && reply.toObject().contains(QLatin1String("error"));
}
