#include "KeychainCredentialStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredentials, "lumrik.credentials")

KeychainCredentialStore::KeychainCredentialStore(const QString &service, const QString &key,
                                                 QObject *parent)
    : CredentialStore(parent), service(service), key(key)
{}

KeychainCredentialStore::Outcome KeychainCredentialStore::outcomeOf(const QKeychain::Job *job)
{
    switch (job->error()) {
    case QKeychain::NoError:
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::NotFound;
    default:
        qCWarning(lcCredentials) << "secret service:" << job->error() << job->errorString();
        return Outcome::Unavailable;
    }
}

template <typename Retry> void KeychainCredentialStore::retryLater(Retry retry)
{
    QTimer::singleShot(retryDelay, Qt::VeryCoarseTimer, this, std::move(retry));
}

void KeychainCredentialStore::readToken(ReadHandler handler)
{
    if (memoryToken) {
        const QString token = *memoryToken;
        QTimer::singleShot(0, this, [handler, token] { handler(token); });
        return;
    }
    read(std::move(handler), false);
}

void KeychainCredentialStore::read(ReadHandler handler, bool retried)
{
    auto *job = new QKeychain::ReadPasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, job, handler, retried] {
        switch (outcomeOf(job)) {
        case Outcome::Done:
            handler(job->textData());
            return;
        case Outcome::NotFound:
            handler(QString());
            return;
        case Outcome::Unavailable:
            if (!retried) {
                retryLater([this, handler] { read(handler, true); });
                return;
            }
            // Nothing can be read this run; a later write falls back to memory.
            handler(QString());
            return;
        }
    });
    job->start();
}

void KeychainCredentialStore::writeToken(const QString &token, WriteHandler handler)
{
    if (memoryToken) {
        memoryToken = token;
        QTimer::singleShot(0, this, [handler] {
            if (handler)
                handler(false);
        });
        return;
    }
    write(token, std::move(handler), false);
}

void KeychainCredentialStore::write(const QString &token, WriteHandler handler, bool retried)
{
    auto *job = new QKeychain::WritePasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(token);
    connect(job, &QKeychain::Job::finished, this, [this, job, token, handler, retried] {
        if (outcomeOf(job) == Outcome::Done) {
            if (handler)
                handler(true);
            return;
        }
        if (!retried) {
            retryLater([this, token, handler] { write(token, handler, true); });
            return;
        }
        fallBackToMemory(token);
        if (handler)
            handler(false);
    });
    job->start();
}

void KeychainCredentialStore::deleteToken(DeleteHandler handler)
{
    if (memoryToken) {
        memoryToken = QString();
        QTimer::singleShot(0, this, [handler] {
            if (handler)
                handler();
        });
    }
    // Also clear the stored item, which may hold a token of an earlier run.
    remove(std::move(handler), false);
}

void KeychainCredentialStore::remove(DeleteHandler handler, bool retried)
{
    auto *job = new QKeychain::DeletePasswordJob(service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    const bool inMemory = memoryToken.has_value();
    connect(job, &QKeychain::Job::finished, this, [this, job, handler, retried, inMemory] {
        if (outcomeOf(job) == Outcome::Unavailable && !retried && !inMemory) {
            retryLater([this, handler] { remove(handler, true); });
            return;
        }
        if (handler && !inMemory)
            handler();
    });
    job->start();
}

void KeychainCredentialStore::fallBackToMemory(const QString &token)
{
    qCWarning(lcCredentials) << "no secret service: the access token is kept for this run only";
    memoryToken = token;
    if (!userTold) {
        userTold = true;
        emit persistenceUnavailable();
    }
}

#include "moc_KeychainCredentialStore.cpp"
