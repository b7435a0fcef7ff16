#include "SimStreamControl.h"

#include "OrvendelSim.h"
#include "SimJsonBody.h"
#include "SimPhone.h"
#include "SimRouter.h"
#include "SimStreamServer.h"

using namespace Qt::StringLiterals;

namespace {

SimHttpResponse phoneRoute(OrvendelSim *sim, const SimHttpRequest &request,
                           QJsonObject (*act)(SimPhone &, const QJsonObject &))
{
    SimJsonBody body = SimJsonBody::orEmpty(request.body);
    const std::optional<QString> device = body.optionalString(u"device"_s);
    if (!body.ok())
        return body.error();
    SimPhone phone(sim->account(), device.value_or(QString()));
    if (phone.deviceIden().isEmpty())
        return SimHttpResponse::error(400, QStringLiteral("The account has no phone"));
    QJsonObject members = body.object();
    members.remove(u"device"_s);
    return SimHttpResponse::json(QJsonObject{{u"push"_s, act(phone, members)}});
}

} // namespace

void SimStreamControl::install(SimRouter *router, OrvendelSim *sim)
{
    router->addRoute("GET", u"/_sim/stream"_s, [sim](const SimHttpRequest &, const QStringList &) {
        return SimHttpResponse::json(
            QJsonObject{{u"connections"_s, sim->stream()->connectionCount()},
                        {u"stalled"_s, sim->stream()->isStalled()}});
    });
    router->addRoute("POST", u"/_sim/stream/drop"_s,
                     [sim](const SimHttpRequest &, const QStringList &) {
                         sim->stream()->dropAll();
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute("POST", u"/_sim/stream/stall"_s,
                     [sim](const SimHttpRequest &r, const QStringList &) {
                         SimJsonBody body = SimJsonBody::orEmpty(r.body);
                         const std::optional<bool> stalled = body.optionalBool(u"stalled"_s);
                         if (!body.ok())
                             return body.error();
                         sim->stream()->setStalled(stalled.value_or(true));
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute(
        "POST", u"/_sim/phone/mirror"_s, [sim](const SimHttpRequest &r, const QStringList &) {
            return phoneRoute(sim, r,
                              [](SimPhone &p, const QJsonObject &m) { return p.sendMirror(m); });
        });
    router->addRoute(
        "POST", u"/_sim/phone/dismissal"_s, [sim](const SimHttpRequest &r, const QStringList &) {
            return phoneRoute(sim, r,
                              [](SimPhone &p, const QJsonObject &m) { return p.sendDismissal(m); });
        });
    router->addRoute(
        "POST", u"/_sim/phone/clip"_s, [sim](const SimHttpRequest &r, const QStringList &) {
            SimJsonBody body = SimJsonBody::orEmpty(r.body);
            const QString text = body.requireString(u"body"_s);
            const std::optional<QString> device = body.optionalString(u"device"_s);
            if (!body.ok())
                return body.error();
            SimPhone phone(sim->account(), device.value_or(QString()));
            if (phone.deviceIden().isEmpty())
                return SimHttpResponse::error(400, QStringLiteral("The account has no phone"));
            return SimHttpResponse::json(QJsonObject{{u"push"_s, phone.sendClip(text)}});
        });
}
