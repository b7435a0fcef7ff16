#include "SimControlApi.h"

#include "OrvendelSim.h"
#include "SimJsonBody.h"
#include "SimRouter.h"

using namespace Qt::StringLiterals;

void SimControlApi::install(SimRouter *router)
{
    router->addGuard(
        u"/_sim"_s, [](const SimHttpRequest &request) -> std::optional<SimHttpResponse> {
            if (request.peer.isLoopback())
                return std::nullopt;
            return SimHttpResponse::error(
                403, QStringLiteral("Control routes answer loopback only"), u"forbidden"_s);
        });

    router->addRoute(
        "POST", u"/_sim/pushes"_s, [this](const SimHttpRequest &r, const QStringList &) {
            SimJsonBody body(r.body);
            const QString sender = body.requireString(u"sender"_s);
            const std::optional<QJsonObject> push = body.optionalObject(u"push"_s);
            if (body.ok() && !push)
                body.fail(QStringLiteral("Missing required member \"push\""));
            if (!body.ok())
                return body.error();
            const SimPushFactory::Result result = m_sim->pushFactory()->createAs(sender, *push);
            return result.error ? *result.error
                                : SimHttpResponse::json(m_sim->serviceUrls().resolve(result.push));
        });

    router->addRoute("GET", u"/_sim/faults"_s, [this](const SimHttpRequest &, const QStringList &) {
        return SimHttpResponse::json(QJsonObject{{u"faults"_s, m_sim->faults()}});
    });
    router->addRoute(
        "POST", u"/_sim/faults"_s, [this](const SimHttpRequest &r, const QStringList &) {
            SimJsonBody body(r.body);
            if (!body.ok())
                return body.error();
            SimFault fault;
            QString error;
            if (!SimFault::fromJson(body.object(), &fault, &error))
                return SimHttpResponse::error(400, error);
            return SimHttpResponse::json(QJsonObject{{u"id"_s, m_sim->injectFault(fault)}});
        });
    router->addRoute("DELETE", u"/_sim/faults"_s,
                     [this](const SimHttpRequest &, const QStringList &) {
                         m_sim->clearFaults();
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute("DELETE", u"/_sim/faults/*"_s,
                     [this](const SimHttpRequest &, const QStringList &c) {
                         m_sim->removeFault(c.at(0).toInt());
                         return SimHttpResponse::json(QJsonObject());
                     });

    router->addRoute("GET", u"/_sim/requests"_s,
                     [this](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(
                             QJsonObject{{u"requests"_s, m_sim->requestLog().toJson()}});
                     });
    router->addRoute("DELETE", u"/_sim/requests"_s,
                     [this](const SimHttpRequest &, const QStringList &) {
                         m_sim->clearRequests();
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute("GET", u"/_sim/account"_s,
                     [this](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(m_sim->account()->toJson());
                     });
    router->addRoute("POST", u"/_sim/tokens"_s,
                     [this](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(
                             QJsonObject{{u"access_token"_s, m_sim->account()->mintToken()}});
                     });
    router->addRoute("POST", u"/_sim/reset"_s, [this](const SimHttpRequest &, const QStringList &) {
        m_sim->reset();
        return SimHttpResponse::json(QJsonObject());
    });
}
