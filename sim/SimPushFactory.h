#pragma once

#include "SimHttpResponse.h"

#include <QJsonObject>
#include <optional>

class SimAccount;

// Makes pushes as the service does: checks the request, resolves its target ("device_iden",
// "email" or "channel_tag"), fills in the sender and receiver and stores the push.
class SimPushFactory
{
public:
    struct Result {
        QJsonObject push;                     // the stored push, when created
        std::optional<SimHttpResponse> error; // else the error reply
    };

    explicit SimPushFactory(SimAccount *account) : m_account(account) {}

    // A push sent by the account's own client (POST /pushes).
    Result createFromUser(const QJsonObject &request);
    // A push sent by someone else: a friend (a contact's e-mail address), another device of
    // the account (its iden) or a subscribed channel (its tag).
    Result createAs(const QString &sender, const QJsonObject &request);

private:
    struct Sender {
        QJsonObject fields; // sender_* members, source_device_iden, channel_iden, direction
        bool isUser = true; // the account itself, so the target keys are resolved
    };
    Result create(const Sender &sender, const QJsonObject &request);
    bool resolveTarget(const QJsonObject &request, QJsonObject *push,
                       std::optional<SimHttpResponse> *error) const;
    QJsonObject userSender() const;

    SimAccount *m_account;
};
