#include "SimPhone.h"

#include "SimAccount.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QString firstPhone(SimAccount *account)
{
    const QJsonArray devices = account->collection(SimAccount::Devices).allActive();
    for (const QJsonValue &value : devices) {
        const QString type = value.toObject().value(u"type"_s).toString();
        if (type == QLatin1String("android") || type == QLatin1String("ios"))
            return value.toObject().value(u"iden"_s).toString();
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
    push.insert(u"source_device_iden"_s, m_device);
    push.insert(u"source_user_iden"_s, m_account->userIden());
    for (auto it = members.begin(); it != members.end(); ++it)
        push.insert(it.key(), it.value());
    m_account->recordEphemeral(QJsonObject{{u"type"_s, u"push"_s}, {u"push"_s, push}});
    return push;
}

QJsonObject SimPhone::sendMirror(const QJsonObject &members)
{
    return send(QJsonObject{{u"type"_s, u"mirror"_s},
                            {u"title"_s, u"Camille"_s},
                            {u"body"_s, u"On my way"_s},
                            {u"application_name"_s, u"Messages"_s},
                            {u"package_name"_s, u"com.example.messages"_s},
                            {u"notification_id"_s, u"1"_s},
                            {u"dismissable"_s, true}},
                members);
}

QJsonObject SimPhone::sendDismissal(const QJsonObject &members)
{
    return send(QJsonObject{{u"type"_s, u"dismissal"_s},
                            {u"package_name"_s, u"com.example.messages"_s},
                            {u"notification_id"_s, u"1"_s}},
                members);
}

QJsonObject SimPhone::sendClip(const QString &text)
{
    return send(QJsonObject{{u"type"_s, u"clip"_s}, {u"body"_s, text}}, QJsonObject());
}
