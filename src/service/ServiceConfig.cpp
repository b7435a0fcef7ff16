#include "ServiceConfig.h"

#include <QSettings>
#include <optional>

namespace {

struct Key {
    const char *name;
    QString ServiceConfig::*field;
};

const Key kKeys[] = {
    {"LUMRIK_API_URL", &ServiceConfig::apiUrl},
    {"LUMRIK_WEB_URL", &ServiceConfig::webUrl},
    {"LUMRIK_STREAM_URL", &ServiceConfig::streamUrl},
    {"LUMRIK_CLIENT_ID", &ServiceConfig::clientId},
    {"LUMRIK_MAP_SEARCH_URL", &ServiceConfig::mapSearchUrl},
    {"LUMRIK_STATIC_MAP_URL", &ServiceConfig::staticMapUrl},
};

} // namespace

ServiceConfig ServiceConfig::defaults()
{
    ServiceConfig c;
    c.apiUrl = QStringLiteral("https://api.orvendel.example/v2");
    c.webUrl = QStringLiteral("https://www.orvendel.example");
    c.streamUrl = QStringLiteral("wss://stream.orvendel.example");
    c.clientId = QStringLiteral("LumrikDesktop00000000000000Qt6a1");
    c.mapSearchUrl = QStringLiteral("https://maps.orvendel.example/");
    c.staticMapUrl = QStringLiteral("https://staticmaps.orvendel.example");
    return c;
}

ServiceConfig ServiceConfig::fromEnvironment()
{
    ServiceConfig c = defaults();
    const QString file = qEnvironmentVariable("LUMRIK_CONFIG");
    if (!file.isEmpty()) {
        QSettings settings(file, QSettings::IniFormat);
        for (const Key &key : kKeys) {
            const QString value = settings.value(QLatin1String(key.name)).toString();
            if (!value.isEmpty())
                c.*key.field = value;
        }
    }
    for (const Key &key : kKeys) {
        const QString value = qEnvironmentVariable(key.name);
        if (!value.isEmpty())
            c.*key.field = value;
    }
    return c;
}

QUrl ServiceConfig::streamAddress(const QString &streamUrl, const QString &token)
{
    QString base = streamUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/websocket/") + token);
}
