#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class CommandSession;
class QLocalServer;
class QLocalSocket;

// One running Lumrik per user and profile. The first process listens on a local socket; a
// later one hands its arguments over and exits. The socket lives in a folder only the user can
// reach, and each side checks that the other runs as the same user before it trusts a byte.
// Messages are length-prefixed, versioned JSON (LocalMessage); a request that cannot be read is
// answered with an error and changes nothing.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // What the running instance says back: text for the starting process and its exit status.
    struct Answer {
        QString output;
        int status = 0;
    };
    // Carries out a forwarded command; its answer is printed by the starting process.
    using Handler = std::function<Answer(const QStringList &arguments)>;
    // Carries out a forwarded command that answers when it is done, through the session.
    using SessionHandler = std::function<void(const QStringList &arguments, CommandSession *)>;
    enum class Role {
        Forwarded, // a running instance took the arguments
        Listening, // none runs: this process is the instance now
        NoAnswer,  // one runs but did not answer in time; this process must not become another
        Failed,    // no private folder or the socket could not be made
    };

    explicit SingleInstance(const QString &serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket for this user and this preferences file, beside that file; empty without a
    // private folder.
    static QString defaultServerName();

    // Hands the arguments to the running instance or, when none runs and `mayListen`, starts
    // listening. Runs under a lock file, so two starts at once never both listen. Blocks
    // briefly: it runs before the event loop. `answer` receives the instance's answer.
    Role forwardOrListen(const QStringList &arguments, bool mayListen, Answer *answer = nullptr,
                         int timeoutMs = 3000);
    QString serverName() const { return name; }
    // The other end of a connected local socket runs as this user.
    static bool peerIsThisUser(QLocalSocket &socket);
    void setHandler(Handler handler);
    void setSessionHandler(SessionHandler handler) { onMessage = std::move(handler); }

private:
    Role forward(const QStringList &arguments, Answer *answer, int timeoutMs);
    bool listen();
    void readFrom(QLocalSocket *socket);

    const QString name;
    QLocalServer *server = nullptr;
    SessionHandler onMessage;
};
