#pragma once

#include "CredentialStore.h"

#include <optional>

namespace QKeychain {
class Job;
}

// The access token in the desktop's secret service through QtKeychain, never in a plain file
// (the library's insecure fallback is off). When no secret service answers, the operation is
// tried once more after a pause; if that fails too the token lives in memory for this run.
class KeychainCredentialStore : public CredentialStore
{
    Q_OBJECT
public:
    // service and key name the item; key should tell profiles apart.
    KeychainCredentialStore(const QString &service, const QString &key, QObject *parent = nullptr);

    void readToken(ReadHandler handler) override;
    void writeToken(const QString &token, WriteHandler handler) override;
    void deleteToken(DeleteHandler handler = {}) override;

    void setRetryDelay(int milliseconds) { retryDelay = milliseconds; }
    bool inMemoryOnly() const { return memoryToken.has_value(); }

private:
    enum class Outcome { Done, NotFound, Unavailable };
    static Outcome outcomeOf(const QKeychain::Job *job);

    void read(ReadHandler handler, bool retried);
    void write(const QString &token, WriteHandler handler, bool retried);
    void remove(DeleteHandler handler, bool retried);
    void fallBackToMemory(const QString &token);
    template <typename Retry> void retryLater(Retry retry);

    const QString service;
    const QString key;
    int retryDelay = 3000;
    std::optional<QString> memoryToken;
    bool userTold = false;
};
