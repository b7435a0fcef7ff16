#include "SimControlApi.h"

#include "OrvendelSim.h"
#include "SimJsonBody.h"
#include "SimRouter.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

void SimControlApi::install(SimRouter *router)
{
    router->addGuard(
        s("/_sim"), [](const SimHttpRequest &request) -> std::optional<SimHttpResponse> {
            if (request.peer.isLoopback())
                return std::nullopt;
            return SimHttpResponse::error(
                403, QStringLiteral("Control routes answer loopback only"), s("forbidden"));
        });

    router->addRoute(
        "POST", s("/_sim/pushes"), [this](const SimHttpRequest &r, const QStringList &) {
            SimJsonBody body(r.body);
            const QString sender = body.requireString(s("sender"));
            const std::optional<QJsonObject> push = body.optionalObject(s("push"));
            if (body.ok() && !push)
                body.fail(QStringLiteral("Missing required member \"push\""));
            if (!body.ok())
                return body.error();
            const SimPushFactory::Result result = m_sim->pushFactory()->createAs(sender, *push);
            return result.error ? *result.error
                                : SimHttpResponse::json(m_sim->serviceUrls().resolve(result.push));
        });

    router->addRoute("GET", s("/_sim/faults"), [this](const SimHttpRequest &, const QStringList &) {
        return SimHttpResponse::json(QJsonObject{{s("faults"), m_sim->faults()}});
    });
    router->addRoute(
        "POST", s("/_sim/faults"), [this](const SimHttpRequest &r, const QStringList &) {
            SimJsonBody body(r.body);
            if (!body.ok())
                return body.error();
            SimFault fault;
            QString error;
            if (!SimFault::fromJson(body.object(), &fault, &error))
                return SimHttpResponse::error(400, error);
            return SimHttpResponse::json(QJsonObject{{s("id"), m_sim->injectFault(fault)}});
        });
    router->addRoute("DELETE", s("/_sim/faults"),
                     [this](const SimHttpRequest &, const QStringList &) {
                         m_sim->clearFaults();
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute("DELETE", s("/_sim/faults/*"),
                     [this](const SimHttpRequest &, const QStringList &c) {
                         m_sim->removeFault(c.at(0).toInt());
                         return SimHttpResponse::json(QJsonObject());
                     });

    router->addRoute("GET", s("/_sim/requests"),
                     [this](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(
                             QJsonObject{{s("requests"), m_sim->requestLog().toJson()}});
                     });
    router->addRoute("DELETE", s("/_sim/requests"),
                     [this](const SimHttpRequest &, const QStringList &) {
                         m_sim->clearRequests();
                         return SimHttpResponse::json(QJsonObject());
                     });
    router->addRoute("GET", s("/_sim/account"),
                     [this](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(m_sim->account()->toJson());
                     });
    router->addRoute("POST", s("/_sim/tokens"),
                     [this](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(
                             QJsonObject{{s("access_token"), m_sim->account()->mintToken()}});
                     });
    router->addRoute("POST", s("/_sim/reset"), [this](const SimHttpRequest &, const QStringList &) {
        m_sim->reset();
        return SimHttpResponse::json(QJsonObject());
    });
}
