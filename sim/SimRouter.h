#pragma once

#include "SimHttpRequest.h"
#include "SimHttpResponse.h"

#include <QList>
#include <functional>
#include <optional>

// Maps method and path to a handler. Patterns are "/"-separated segments where "*" matches one
// whole segment and "prefix*" one segment starting with the prefix; the matched parts (the text
// after the prefix) are passed to the handler in order.
class SimRouter
{
public:
    using Handler =
        std::function<SimHttpResponse(const SimHttpRequest &, const QStringList &captures)>;
    // Returns a reply to answer with instead of the route (authorization), or nothing.
    using Guard = std::function<std::optional<SimHttpResponse>(const SimHttpRequest &)>;

    void addRoute(const QByteArray &method, const QString &pattern, Handler handler);
    // Runs before every route whose path starts with the prefix, and before the 404 answer.
    void addGuard(const QString &prefix, Guard guard);

    SimHttpResponse route(const SimHttpRequest &request) const;

private:
    struct Route {
        QByteArray method;
        QStringList pattern;
        Handler handler;
    };
    struct PrefixGuard {
        QStringList prefix;
        Guard guard;
    };

    static bool match(const QStringList &pattern, const QStringList &segments,
                      QStringList *captures);

    QList<Route> m_routes;
    QList<PrefixGuard> m_guards;
};
