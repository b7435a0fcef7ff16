#pragma once

#include "CredentialStore.h"

#include <QTimer>

// An in-memory credential store that answers asynchronously like the real one. With
// persists false every write falls back to memory, as without a secret service.
class FakeCredentialStore : public CredentialStore
{
public:
    void readToken(ReadHandler handler) override
    {
        ++reads;
        const QString value = token;
        QTimer::singleShot(0, this, [handler, value] { handler(value); });
    }
    void writeToken(const QString &value, WriteHandler handler) override
    {
        token = value;
        ++writes;
        const bool persisted = persists;
        if (!persisted && !told) {
            told = true;
            emit persistenceUnavailable();
        }
        QTimer::singleShot(0, this, [handler, persisted] {
            if (handler)
                handler(persisted);
        });
    }
    void deleteToken(DeleteHandler handler) override
    {
        token.clear();
        ++deletes;
        QTimer::singleShot(0, this, [handler] {
            if (handler)
                handler();
        });
    }

    QString token;
    bool persists = true;
    bool told = false;
    int reads = 0;
    int writes = 0;
    int deletes = 0;
};
