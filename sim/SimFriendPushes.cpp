#include "SimFriendPushes.h"

#include "OrvendelSim.h"

#include <QJsonArray>
#include <QTimer>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

SimFriendPushes::SimFriendPushes(OrvendelSim *service, QObject *parent)
    : QObject(parent), sim(service), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &SimFriendPushes::sendOne);
}

bool SimFriendPushes::start(const QString &from, int count, int intervalMs, QString *error)
{
    if (count < 1 || intervalMs < 0) {
        *error = s("\"count\" must be positive and \"interval_ms\" not negative");
        return false;
    }
    stop();
    sender = from;
    total = count;
    idens.clear();
    // The first note goes out at once, so a bad sender is told in the reply.
    sendOne();
    if (idens.isEmpty()) {
        *error = s("The sender cannot send pushes to this account");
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
        sender, QJsonObject{{s("type"), s("note")},
                            {s("title"), QStringLiteral("Note %1").arg(idens.size() + 1)},
                            {s("body"), s("Sent by a friend")}});
    const QString iden = push.value(s("iden")).toString();
    if (!iden.isEmpty())
        idens.append(iden);
    if (idens.size() >= total)
        timer->stop();
}

QJsonObject SimFriendPushes::toJson() const
{
    return QJsonObject{
        {s("sender"), sender},
        {s("count"), total},
        {s("sent"), int(idens.size())},
        {s("done"), total > 0 && idens.size() >= total},
        {s("idens"), QJsonArray::fromStringList(idens)},
    };
}
