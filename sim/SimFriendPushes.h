#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>

class OrvendelSim;
class QTimer;

// A friend who sends notes on a timer: `count` notes titled "Note 1", "Note 2", ... one every
// `intervalMs`, each created on the service as a friend's push is (stored, then announced on
// the stream). Keeps the idens of the notes sent, oldest first.
class SimFriendPushes : public QObject
{
    Q_OBJECT
public:
    explicit SimFriendPushes(OrvendelSim *sim, QObject *parent = nullptr);

    // Replaces a run in progress. False (with error) when the sender cannot send.
    bool start(const QString &sender, int count, int intervalMs, QString *error);
    void stop();

    // {"sender", "count", "sent", "done", "idens": [...]}
    QJsonObject toJson() const;

private:
    void sendOne();

    OrvendelSim *sim;
    QTimer *timer;
    QString sender;
    int total = 0;
    QStringList idens;
};
