#pragma once

#include <QJsonObject>
#include <QString>

class SimAccount;

// Acts as one of the account's phones: builds the ephemerals a phone sends (mirrored
// notifications, dismissals, clipboard contents) and hands them to the account, which relays
// them to every open stream.
class SimPhone
{
public:
    // An empty iden picks the first active Android or iOS device of the account.
    explicit SimPhone(SimAccount *account, const QString &deviceIden = QString());

    QString deviceIden() const { return m_device; }

    // Each fills what a phone always sends and lets the given members override it; the
    // ephemeral as relayed ("push" of the stream message) is returned.
    QJsonObject sendMirror(const QJsonObject &members = QJsonObject());
    QJsonObject sendDismissal(const QJsonObject &members = QJsonObject());
    QJsonObject sendClip(const QString &text);

private:
    QJsonObject send(const QJsonObject &defaults, const QJsonObject &members);

    SimAccount *m_account;
    QString m_device;
};
