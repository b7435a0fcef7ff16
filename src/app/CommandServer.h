#pragma once

#include "CommandLine.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class AppDelegate;
class CommandSession;

// Carries out, in the running instance, what other `lumrik` starts ask for: the commands of
// the desktop (send, sign-in, the browser's redirect) through CommandDispatcher, and the
// scripting commands, which answer when they are done. Commands wait for the launch to
// finish, so that the sign-in state they see is the real one.
class CommandServer : public QObject
{
    Q_OBJECT
public:
    explicit CommandServer(AppDelegate &delegate, QObject *parent = nullptr);
    ~CommandServer() override;

    void handle(const QStringList &arguments, CommandSession *session);
    // Runs the commands that arrived during the launch.
    void launchFinished();

signals:
    // Every mirrored phone notification, for the watchers.
    void mirrorReceived(const QJsonObject &mirror);

private:
    void run(const CommandLine &command, CommandSession *session);
    void push(const CommandLine &command, CommandSession *session);
    void sms(const CommandLine &command, CommandSession *session);
    void watch(const CommandLine &command, CommandSession *session);

    AppDelegate &delegate;
    bool launched = false;
    QList<std::pair<CommandLine, QPointer<CommandSession>>> held;
};
