#include "SimFriendPushes.h"

#include "OrvendelSim.h"

#include <QJsonArray>
#include <QTimer>

using namespace Qt::StringLiterals;

SimFriendPushes::SimFriendPushes(OrvendelSim *service, QObject *parent)
    : QObject(parent), sim(service), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &SimFriendPushes::sendOne);
}

bool SimFriendPushes::start(const QString &from, int count, int intervalMs, QString *error)
{
    if (count < 1 || intervalMs < 0) {
        *error = u"\"count\" must be positive and \"interval_ms\" not negative"_s;
        return false;
    }
    stop();
    sender = from;
    total = count;
    idens.clear();
    // The first note goes out at once, so a bad sender is told in the reply.
    sendOne();
    if (idens.isEmpty()) {
        *error = u"The sender cannot send pushes to this account"_s;
        total = 0;
        return false;
    }
    if (idens.size() < total)
        timer->start(intervalMs);
    return true;
}

void SimFriendPushes::stop()
{
    timer->stop();
}

void SimFriendPushes::sendOne()
{
    const QJsonObject push = sim->createPushAs(
        sender, QJsonObject{{u"type"_s, u"note"_s},
                            {u"title"_s, QStringLiteral("Note %1").arg(idens.size() + 1)},
                            {u"body"_s, u"Sent by a friend"_s}});
    const QString iden = push.value(u"iden"_s).toString();
    if (!iden.isEmpty())
        idens.append(iden);
    if (idens.size() >= total)
        timer->stop();
}

QJsonObject SimFriendPushes::toJson() const
{
    return QJsonObject{
        {u"sender"_s, sender},
        {u"count"_s, total},
        {u"sent"_s, int(idens.size())},
        {u"done"_s, total > 0 && idens.size() >= total},
        {u"idens"_s, QJsonArray::fromStringList(idens)},
    };
}

#include "moc_SimFriendPushes.cpp"
