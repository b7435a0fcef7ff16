#include "SimPhone.h"

#include "SimAccount.h"

#include <QJsonArray>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

QString firstPhone(SimAccount *account)
{
    const QJsonArray devices = account->collection(SimAccount::Devices).allActive();
    for (const QJsonValue &value : devices) {
        const QString type = value.toObject().value(s("type")).toString();
        if (type == QLatin1String("android") || type == QLatin1String("ios"))
            return value.toObject().value(s("iden")).toString();
    }
    return QString();
}

} // namespace

SimPhone::SimPhone(SimAccount *account, const QString &deviceIden)
    : m_account(account), m_device(deviceIden.isEmpty() ? firstPhone(account) : deviceIden)
{}

QJsonObject SimPhone::send(const QJsonObject &defaults, const QJsonObject &members)
{
    QJsonObject push = defaults;
    push.insert(s("source_device_iden"), m_device);
    push.insert(s("source_user_iden"), m_account->userIden());
    for (auto it = members.begin(); it != members.end(); ++it)
        push.insert(it.key(), it.value());
    m_account->recordEphemeral(QJsonObject{{s("type"), s("push")}, {s("push"), push}});
    return push;
}

QJsonObject SimPhone::sendMirror(const QJsonObject &members)
{
    return send(QJsonObject{{s("type"), s("mirror")},
                            {s("title"), s("Camille")},
                            {s("body"), s("On my way")},
                            {s("application_name"), s("Messages")},
                            {s("package_name"), s("com.example.messages")},
                            {s("notification_id"), s("1")},
                            {s("dismissable"), true}},
                members);
}

QJsonObject SimPhone::sendDismissal(const QJsonObject &members)
{
    return send(QJsonObject{{s("type"), s("dismissal")},
                            {s("package_name"), s("com.example.messages")},
                            {s("notification_id"), s("1")}},
                members);
}

QJsonObject SimPhone::sendClip(const QString &text)
{
    return send(QJsonObject{{s("type"), s("clip")}, {s("body"), text}}, QJsonObject());
}
