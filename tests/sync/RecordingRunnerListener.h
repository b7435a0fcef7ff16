#pragma once

#include <QJsonValue>
#include <QObject>
#include <QStringList>

class PushRunner;

// Records every signal of the stream runners it listens to as a word, in the order they came
// ("connected", "device", "ephemeral:{...}").
class RecordingRunnerListener : public QObject
{
    Q_OBJECT
public:
    QStringList calls;

    int count(const QString &call) const { return int(calls.count(call)); }
    void listenTo(PushRunner &runner);

signals:
    void called(const QString &call);

private:
    void record(const QString &call)
    {
        calls.append(call);
        emit called(call);
    }
};
