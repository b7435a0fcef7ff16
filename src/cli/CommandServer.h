#pragma once

#include "CommandLine.h"
#include "CommandReports.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class CommandSession;
class EventHub;
class LocalStore;
class OrvendelAPI;
class Preferences;

// Carries out, in the running instance, what other `lumrik` starts ask for: the commands of
// the desktop (send, sign-in, the browser's redirect) through the application, and the
// scripting commands, which answer when they are done. Commands wait for the launch to
// finish, so that the sign-in state they see is the real one.
class CommandServer : public QObject
{
    Q_OBJECT
public:
    // What the running instance lends the commands. Store and client are asked for at each
    // command, since a sign-in or a sign-out replaces them; both are null while signed out.
    struct Instance {
        std::function<CommandReports::Report(const CommandLine &)> desktop;
        std::function<LocalStore *()> store;
        std::function<OrvendelAPI *()> api;
        std::function<bool()> signedIn;
        std::function<bool()> connected;
        EventHub *hub = nullptr;
        const Preferences *preferences = nullptr; // outlives the server
    };

    explicit CommandServer(Instance instance, QObject *parent = nullptr);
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

    Instance instance;
    bool launched = false;
    QList<std::pair<CommandLine, QPointer<CommandSession>>> held;
};
