#pragma once

#include <QString>
#include <QUrl>

// Addresses of the service. Build defaults point at the real service; each one can be
// overridden by an environment variable (LUMRIK_API_URL, ...) or by the same key in an
// INI file named by LUMRIK_CONFIG, so tests and the demo can use a local service.
struct ServiceConfig {
    QString apiUrl;       // REST base, path ends in "/v2"
    QString webUrl;       // web site (authorization page, push links)
    QString streamUrl;    // ws/wss; "/websocket/" + token is appended
    QString clientId;     // OAuth client id, 32 alphanumerics
    QString mapSearchUrl; // web map search page, query key "q"
    QString staticMapUrl; // static map image service host

    static ServiceConfig defaults();
    // Defaults, then the file named by LUMRIK_CONFIG (if any), then the environment.
    static ServiceConfig fromEnvironment();
    // The stream address for a token: streamUrl + "/websocket/" + token.
    static QUrl streamAddress(const QString &streamUrl, const QString &token);
};
