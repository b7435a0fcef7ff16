#include "SimFault.h"

namespace {

const struct {
    SimFault::Kind kind;
    const char *name;
} kKinds[] = {
    {SimFault::Kind::Delay, "delay"},         {SimFault::Kind::Status, "status"},
    {SimFault::Kind::Html, "html"},           {SimFault::Kind::Empty, "empty"},
    {SimFault::Kind::CloseMidReply, "close"}, {SimFault::Kind::HugeBody, "huge"},
    {SimFault::Kind::Drop, "drop"},           {SimFault::Kind::Body, "body"},
    {SimFault::Kind::Redirect, "redirect"},   {SimFault::Kind::Endless, "endless"},
    {SimFault::Kind::Trickle, "trickle"},
};

} // namespace

SimFault SimFault::make(Kind kind, const QByteArray &method, const QString &path)
{
    SimFault fault;
    fault.kind = kind;
    fault.method = method;
    fault.pathContains = path;
    if (kind == Kind::Html)
        fault.status = 502;
    else if (kind == Kind::Empty || kind == Kind::Body)
        fault.status = 200;
    else if (kind == Kind::Redirect)
        fault.status = 307;
    else if (kind == Kind::Endless || kind == Kind::Trickle)
        fault.size = 0;
    return fault;
}

SimFault SimFault::delay(const QByteArray &method, const QString &path, int ms)
{
    SimFault fault = make(Kind::Delay, method, path);
    fault.delayMs = ms;
    return fault;
}

SimFault SimFault::error(const QByteArray &method, const QString &path, int status,
                         const QString &message)
{
    SimFault fault = make(Kind::Status, method, path);
    fault.status = status;
    fault.message = message;
    return fault;
}

QString SimFault::kindName(Kind kind)
{
    for (const auto &k : kKinds) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    return QString();
}

bool SimFault::fromJson(const QJsonObject &json, SimFault *fault, QString *error)
{
    const QString name = json.value(QLatin1String("kind")).toString();
    bool known = false;
    Kind kind = Kind::Status;
    for (const auto &k : kKinds) {
        if (name == QLatin1String(k.name)) {
            kind = k.kind;
            known = true;
        }
    }
    if (!known) {
        *error = QStringLiteral("\"kind\" must be one of delay, status, html, empty, close, "
                                "huge, drop");
        return false;
    }
    *fault = make(kind, json.value(QLatin1String("method")).toString().toUpper().toLatin1(),
                  json.value(QLatin1String("path")).toString());
    fault->skip = json.value(QLatin1String("skip")).toInt(0);
    fault->count = json.value(QLatin1String("count")).toInt(1);
    fault->delayMs = json.value(QLatin1String("delay_ms")).toInt(0);
    fault->intervalMs = json.value(QLatin1String("interval_ms")).toInt(fault->intervalMs);
    fault->status = json.value(QLatin1String("status")).toInt(fault->status);
    fault->message = json.value(QLatin1String("message")).toString();
    fault->size = qint64(json.value(QLatin1String("size")).toDouble(double(fault->size)));
    fault->body = json.value(QLatin1String("body")).toString().toUtf8();
    if (fault->skip < 0 || fault->count == 0 || fault->count < -1 || fault->delayMs < 0 ||
        fault->intervalMs < 1 || fault->status < 100 || fault->status > 599 || fault->size < 0) {
        *error = QStringLiteral("Invalid fault parameters");
        return false;
    }
    return true;
}

QJsonObject SimFault::toJson() const
{
    return QJsonObject{
        {QStringLiteral("kind"), kindName(kind)},
        {QStringLiteral("method"), QString::fromLatin1(method)},
        {QStringLiteral("path"), pathContains},
        {QStringLiteral("skip"), skip},
        {QStringLiteral("count"), count},
        {QStringLiteral("delay_ms"), delayMs},
        {QStringLiteral("interval_ms"), intervalMs},
        {QStringLiteral("status"), status},
        {QStringLiteral("message"), message},
        {QStringLiteral("size"), double(size)},
        {QStringLiteral("body"), QString::fromUtf8(body)},
    };
}
