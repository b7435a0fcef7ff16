#include "SimChaosControl.h"

#include "OrvendelSim.h"
#include "SimChaos.h"
#include "SimFriendPushes.h"
#include "SimJsonBody.h"
#include "SimRouter.h"

using namespace Qt::StringLiterals;

void SimChaosControl::install(SimRouter *router, OrvendelSim *sim)
{
    SimChaos *chaos = sim->chaos();
    auto *friendPushes = new SimFriendPushes(sim, sim);

    router->addRoute("GET", u"/_sim/chaos"_s, [chaos](const SimHttpRequest &, const QStringList &) {
        return SimHttpResponse::json(chaos->toJson());
    });
    router->addRoute("POST", u"/_sim/chaos"_s,
                     [chaos](const SimHttpRequest &r, const QStringList &) {
                         SimJsonBody body = SimJsonBody::orEmpty(r.body);
                         const std::optional<bool> on = body.optionalBool(u"on"_s);
                         if (!body.ok())
                             return body.error();
                         if (!on.value_or(true)) {
                             chaos->stop();
                             return SimHttpResponse::json(chaos->toJson());
                         }
                         SimChaos::Settings settings;
                         QString error;
                         if (!SimChaos::settingsFromJson(body.object(), &settings, &error))
                             return SimHttpResponse::error(400, error);
                         chaos->start(settings);
                         return SimHttpResponse::json(chaos->toJson());
                     });

    router->addRoute("GET", u"/_sim/friend/pushes"_s,
                     [friendPushes](const SimHttpRequest &, const QStringList &) {
                         return SimHttpResponse::json(friendPushes->toJson());
                     });
    router->addRoute("POST", u"/_sim/friend/pushes"_s,
                     [friendPushes](const SimHttpRequest &r, const QStringList &) {
                         SimJsonBody body = SimJsonBody::orEmpty(r.body);
                         const QString sender = body.requireString(u"sender"_s);
                         const std::optional<double> count = body.optionalNumber(u"count"_s);
                         const std::optional<double> interval =
                             body.optionalNumber(u"interval_ms"_s);
                         if (!body.ok())
                             return body.error();
                         QString error;
                         if (!friendPushes->start(sender, int(count.value_or(1)),
                                                  int(interval.value_or(0)), &error))
                             return SimHttpResponse::error(400, error);
                         return SimHttpResponse::json(friendPushes->toJson());
                     });
    router->addRoute("DELETE", u"/_sim/friend/pushes"_s,
                     [friendPushes](const SimHttpRequest &, const QStringList &) {
                         friendPushes->stop();
                         return SimHttpResponse::json(friendPushes->toJson());
                     });
}
