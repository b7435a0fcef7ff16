#include "RecordingRunnerListener.h"

#include <QJsonDocument>
#include <QJsonObject>

void RecordingRunnerListener::handlePushReceivedMessage(const QJsonValue &push)
{
    record(QStringLiteral("ephemeral:") +
           QString::fromUtf8(QJsonDocument(push.toObject()).toJson(QJsonDocument::Compact)));
}
