#pragma once

#include <QJsonValue>

// What the stream runner reports. Every operation does nothing unless overridden, so a
// listener offers exactly the operations it overrides.
class PushRunnerListener
{
public:
    virtual ~PushRunnerListener() = default;

    virtual void handleConnectedMessage() {}
    virtual void handleDisconnectedMessage() {}

    virtual void handleDeviceUpdatedMessage() {}
    virtual void handlePushUpdatedMessage() {}
    virtual void handleContactUpdatedMessage() {}
    virtual void handleGrantUpdatedMessage() {}
    virtual void handleSubscriptionUpdatedMessage() {}
    virtual void handleChannelUpdatedMessage() {}

    // An ephemeral of the account: the "push" member of a message of type "push".
    virtual void handlePushReceivedMessage(const QJsonValue &push) { Q_UNUSED(push) }
};
