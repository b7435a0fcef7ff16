#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// One running Lumrik per user and profile. The first process listens on a local socket; a
// later one hands its arguments over and exits. The socket lives in the user's runtime folder
// and only the user may connect.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // What the running instance says back: text for the starting process and its exit status.
    struct Answer {
        QString output;
        int status = 0;
    };
    using Handler = std::function<Answer(const QStringList &arguments)>;

    explicit SingleInstance(const QString &serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket for this user and this preferences file.
    static QString defaultServerName();

    // Hands the arguments to the running instance; false when none answered. Blocks briefly:
    // it runs in a process that exits right after.
    bool forwardToRunning(const QStringList &arguments, Answer *answer = nullptr,
                          int timeoutMs = 3000);
    // Starts listening; false when the socket cannot be created.
    bool listen();
    QString serverName() const { return name; }
    // Carries out a forwarded start's arguments.
    void setHandler(Handler handler) { onMessage = std::move(handler); }

private:
    void readFrom(QLocalSocket *socket);

    const QString name;
    QLocalServer *server = nullptr;
    Handler onMessage;
};
