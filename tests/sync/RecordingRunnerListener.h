#pragma once

#include "PushRunnerListener.h"

#include <QJsonValue>
#include <QObject>
#include <QStringList>

// Records every call of the stream runner as a word ("connected", "device", "push:{...}").
class RecordingRunnerListener : public QObject, public PushRunnerListener
{
    Q_OBJECT
public:
    QStringList calls;

    int count(const QString &call) const { return int(calls.count(call)); }

    void handleConnectedMessage() override { record(QStringLiteral("connected")); }
    void handleDisconnectedMessage() override { record(QStringLiteral("disconnected")); }
    void handleDeviceUpdatedMessage() override { record(QStringLiteral("device")); }
    void handlePushUpdatedMessage() override { record(QStringLiteral("push")); }
    void handleContactUpdatedMessage() override { record(QStringLiteral("contact")); }
    void handleGrantUpdatedMessage() override { record(QStringLiteral("grant")); }
    void handleSubscriptionUpdatedMessage() override { record(QStringLiteral("subscription")); }
    void handleChannelUpdatedMessage() override { record(QStringLiteral("channel")); }
    void handlePushReceivedMessage(const QJsonValue &push) override;

signals:
    void called(const QString &call);

private:
    void record(const QString &call)
    {
        calls.append(call);
        emit called(call);
    }
};
