#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The secure store of the account's access token: one item. Every operation is asynchronous
// and reports through its handler on the main thread.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    // The stored token, or an empty text when there is none (or the store cannot be read).
    using ReadHandler = std::function<void(const QString &token)>;
    // persisted false: the store could not take the token; it is kept for this run only.
    using WriteHandler = std::function<void(bool persisted)>;
    using DeleteHandler = std::function<void()>;

    using QObject::QObject;

    virtual void readToken(ReadHandler handler) = 0;
    virtual void writeToken(const QString &token, WriteHandler handler) = 0;
    virtual void deleteToken(DeleteHandler handler = {}) = 0;

signals:
    // Emitted once, when the store first falls back to keeping the token in memory.
    void persistenceUnavailable();
};
