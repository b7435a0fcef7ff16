#include "SimEphemeralLog.h"

#include "OrvendelSim.h"
#include "SimHttpRequest.h"
#include "SimHttpResponse.h"
#include "SimRouter.h"

#include <QJsonArray>

void SimEphemeralLog::install(SimRouter *router, OrvendelSim *sim)
{
    router->addRoute(
        "GET", QStringLiteral("/_sim/ephemerals"),
        [sim](const SimHttpRequest &request, const QStringList &) {
            const QString type = request.queryValue(QStringLiteral("type"));
            const QString source = request.queryValue(QStringLiteral("source_device_iden"));
            QJsonArray found;
            for (const QJsonValue &value : sim->account()->ephemerals()) {
                const QJsonObject push = value.toObject().value(QLatin1String("push")).toObject();
                if (!type.isNull() && push.value(QLatin1String("type")).toString() != type)
                    continue;
                if (!source.isNull() &&
                    push.value(QLatin1String("source_device_iden")).toString() != source)
                    continue;
                found.append(push);
            }
            return SimHttpResponse::json(QJsonObject{{QStringLiteral("ephemerals"), found}});
        });
}
