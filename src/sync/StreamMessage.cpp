#include "StreamMessage.h"

#include "PushRunnerListener.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace StreamMessage {

void dispatch(const QByteArray &utf8, PushRunnerListener *listener)
{
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    if (!document.isObject() || !listener)
        return;
    const QJsonObject message = document.object();
    const QString type = message.value(QLatin1String("type")).toString();
    const QString subtype = message.value(QLatin1String("subtype")).toString();

    if (type == QLatin1String("tickle")) {
        if (subtype == QLatin1String("device"))
            listener->handleDeviceUpdatedMessage();
        else if (subtype == QLatin1String("push"))
            listener->handlePushUpdatedMessage();
        else if (subtype == QLatin1String("contact"))
            listener->handleContactUpdatedMessage();
        else if (subtype == QLatin1String("grant"))
            listener->handleGrantUpdatedMessage();
        else if (subtype == QLatin1String("subscription"))
            listener->handleSubscriptionUpdatedMessage();
        else if (subtype == QLatin1String("channel"))
            listener->handleChannelUpdatedMessage();
    }
    // An ephemeral is an object; a message without one carries nothing to hand over.
    const QJsonValue push = message.value(QLatin1String("push"));
    if (type == QLatin1String("push") && push.isObject())
        listener->handlePushReceivedMessage(push);
}

} // namespace StreamMessage
