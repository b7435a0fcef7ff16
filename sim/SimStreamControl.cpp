#include "SimStreamControl.h"

#include "OrvendelSim.h"
#include "SimJsonBody.h"
#include "SimPhone.h"
#include "SimRouter.h"
#include "SimStreamServer.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// An empty body counts as an empty object.
SimJsonBody bodyOf(const SimHttpRequest &request)
{
    return request.body.trimmed().isEmpty() ? SimJsonBody(QJsonObject())
                                            : SimJsonBody(request.body);
}

SimHttpResponse phoneRoute(OrvendelSim *sim, const SimHttpRequest &request,
                           QJsonObject (*act)(SimPhone &, const QJsonObject &))
{
    SimJsonBody body = bodyOf(request);
    const std::optional<QString> device = body.optionalString(s("device"));
    if (!body.ok())
        return body.error();
    SimPhone phone(sim->account(), device.value_or(QString()));
    if (phone.deviceIden().isEmpty())
        return SimHttpResponse::error(400, QStringLiteral("The account has no phone"));
    QJsonObject members = body.object();
    members.remove(s("device"));
    return SimHttpResponse::json(QJsonObject{{s("push"), act(phone, members)}});
}

} // namespace

void SimStreamControl::install(SimRouter *router, OrvendelSim *sim)
{
    router->addRoute("GET", s("/_sim/stream"), [sim](const SimHttpRequest &, const QStringList &) {
        return SimHttpResponse::json(
            QJsonObject{{s("connections"), sim->stream()->connectionCount()},
                        {s("stalled"), sim->stream()->isStalled()}});
    });
    router->addRoute("POST", s("/_sim/stream/drop"),
                     [sim](const SimHttpRequest &, const QStringList &) {
                         sim->stream()->dropAll();
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute("POST", s("/_sim/stream/stall"),
                     [sim](const SimHttpRequest &r, const QStringList &) {
                         SimJsonBody body = bodyOf(r);
                         const std::optional<bool> stalled = body.optionalBool(s("stalled"));
                         if (!body.ok())
                             return body.error();
                         sim->stream()->setStalled(stalled.value_or(true));
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute(
        "POST", s("/_sim/phone/mirror"), [sim](const SimHttpRequest &r, const QStringList &) {
            return phoneRoute(sim, r,
                              [](SimPhone &p, const QJsonObject &m) { return p.sendMirror(m); });
        });
    router->addRoute(
        "POST", s("/_sim/phone/dismissal"), [sim](const SimHttpRequest &r, const QStringList &) {
            return phoneRoute(sim, r,
                              [](SimPhone &p, const QJsonObject &m) { return p.sendDismissal(m); });
        });
    router->addRoute(
        "POST", s("/_sim/phone/clip"), [sim](const SimHttpRequest &r, const QStringList &) {
            SimJsonBody body = bodyOf(r);
            const QString text = body.requireString(s("body"));
            const std::optional<QString> device = body.optionalString(s("device"));
            if (!body.ok())
                return body.error();
            SimPhone phone(sim->account(), device.value_or(QString()));
            if (phone.deviceIden().isEmpty())
                return SimHttpResponse::error(400, QStringLiteral("The account has no phone"));
            return SimHttpResponse::json(QJsonObject{{s("push"), phone.sendClip(text)}});
        });
}
