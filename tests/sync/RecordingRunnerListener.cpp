/*
 * Turns a PushRunner's signals into short text entries passed to record(). Most signals give a
 * fixed word, while a received push also carries its content.
 */
#include "RecordingRunnerListener.h"

#include "PushRunner.h"

#include <QJsonDocument>
#include <QJsonObject>

void RecordingRunnerListener::listenTo(PushRunner &runner)
{
    // The returned slot keeps only the pointer, which stays valid because string literals last as
    // long as the program.
    const auto recordAs = [this](const char *word) {
        return [this, word] {
            record(QString::fromLatin1(word));
        };
    };
    connect(&runner, &PushRunner::connected, this, recordAs("connected"));
    connect(&runner, &PushRunner::disconnected, this, recordAs("disconnected"));
    connect(&runner, &PushRunner::devicesUpdated, this, recordAs("device"));
    connect(&runner, &PushRunner::pushesUpdated, this, recordAs("push"));
    connect(&runner, &PushRunner::contactsUpdated, this, recordAs("contact"));
    connect(&runner, &PushRunner::grantsUpdated, this, recordAs("grant"));
    connect(&runner, &PushRunner::subscriptionsUpdated, this, recordAs("subscription"));
    connect(&runner, &PushRunner::channelsUpdated, this, recordAs("channel"));
    // The push {"type":"x"} gives ephemeral:{"type":"x"}, and a value that is not an object gives
    // ephemeral:{}.
    connect(&runner, &PushRunner::pushReceived, this, [this](const QJsonValue &push) {
        record(QStringLiteral("ephemeral:") +
               QString::fromUtf8(QJsonDocument(push.toObject()).toJson(QJsonDocument::Compact)));
    });
}
