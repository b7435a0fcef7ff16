#include "SimRouter.h"

namespace {

QStringList splitPattern(const QString &pattern)
{
    return pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

void SimRouter::addRoute(const QByteArray &method, const QString &pattern, Handler handler)
{
    m_routes.append({method, splitPattern(pattern), std::move(handler)});
}

void SimRouter::addGuard(const QString &prefix, Guard guard)
{
    m_guards.append({splitPattern(prefix), std::move(guard)});
}

bool SimRouter::match(const QStringList &pattern, const QStringList &segments,
                      QStringList *captures)
{
    if (pattern.size() != segments.size())
        return false;
    QStringList found;
    for (int i = 0; i < pattern.size(); ++i) {
        const QString &p = pattern.at(i);
        const QString &s = segments.at(i);
        if (p == QLatin1String("*")) {
            found << s;
        } else if (p.endsWith(QLatin1Char('*'))) {
            const QString prefix = p.chopped(1);
            if (!s.startsWith(prefix))
                return false;
            found << s.mid(prefix.size());
        } else if (p != s) {
            return false;
        }
    }
    *captures = found;
    return true;
}

SimHttpResponse SimRouter::route(const SimHttpRequest &request) const
{
    const QStringList segments = request.segments();
    for (const PrefixGuard &g : m_guards) {
        if (segments.mid(0, g.prefix.size()) != g.prefix)
            continue;
        if (std::optional<SimHttpResponse> answer = g.guard(request))
            return *answer;
    }
    QByteArrayList allowed;
    for (const Route &r : m_routes) {
        QStringList captures;
        if (!match(r.pattern, segments, &captures))
            continue;
        if (r.method == request.method)
            return r.handler(request, captures);
        allowed << r.method;
    }
    if (!allowed.isEmpty()) {
        SimHttpResponse response =
            SimHttpResponse::error(405, QStringLiteral("Method not allowed"));
        response.headers.append({"Allow", allowed.join(", ")});
        return response;
    }
    return SimHttpResponse::error(404, QStringLiteral("Not found"));
}
