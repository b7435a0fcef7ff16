#include "StreamMessage.h"

#include "PushRunner.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace StreamMessage {

void dispatch(const QByteArray &utf8, PushRunner &runner)
{
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();
    const QString type = message.value(QLatin1String("type")).toString();
    const QString subtype = message.value(QLatin1String("subtype")).toString();

    if (type == QLatin1String("tickle")) {
        if (subtype == QLatin1String("device"))
            emit runner.devicesUpdated();
        else if (subtype == QLatin1String("push"))
            emit runner.pushesUpdated();
        else if (subtype == QLatin1String("contact"))
            emit runner.contactsUpdated();
        else if (subtype == QLatin1String("grant"))
            emit runner.grantsUpdated();
        else if (subtype == QLatin1String("subscription"))
            emit runner.subscriptionsUpdated();
        else if (subtype == QLatin1String("channel"))
            emit runner.channelsUpdated();
    }
    // An ephemeral is an object; a message without one carries nothing to hand over.
    const QJsonValue push = message.value(QLatin1String("push"));
    if (type == QLatin1String("push") && push.isObject())
        emit runner.pushReceived(push);
}

} // namespace StreamMessage
