#include "OrvendelSim.h"

#include "SimAccountGenerator.h"
#include "SimAuthorizePage.h"
#include "SimChaos.h"
#include "SimChaosControl.h"
#include "SimControlApi.h"
#include "SimEphemeralLog.h"
#include "SimHttpServer.h"
#include "SimMaps.h"
#include "SimPictures.h"
#include "SimStreamControl.h"
#include "SimStreamServer.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const char kClientId[] = "LumrikLocalSimClient00000000000a";
static_assert(sizeof(kClientId) == 33, "client ids are 32 characters");

} // namespace

OrvendelSim::OrvendelSim(QObject *parent)
    : QObject(parent), m_account(new SimAccount(this)), m_http(new SimHttpServer(this)),
      m_stream(new SimStreamServer(
          [this](const QString &token) { return m_account->isValidToken(token); }, this)),
      m_chaos(new SimChaos(m_stream, this)), m_pushes(m_account),
      m_urls([this] { return webUrl(); }), m_rest(m_account, &m_pushes, &m_urls),
      m_control(std::make_unique<SimControlApi>(this)), m_storage([this] { return webUrl(); })
{
    loadAccount(SimAccountGenerator::demoAccount());
    m_rest.install(&m_router);
    m_control->install(&m_router);
    SimStreamControl::install(&m_router, this);
    SimChaosControl::install(&m_router, this);
    SimEphemeralLog::install(&m_router, this);
    m_storage.install(&m_router);
    SimAuthorizePage::install(&m_router, m_account, clientId());
    SimMaps::install(&m_router);
    SimPictures::install(&m_router);
    m_router.addRoute("GET", u"/"_s, [](const SimHttpRequest &, const QStringList &) {
        SimHttpResponse page;
        page.contentType = "text/html; charset=utf-8";
        page.body = "<!DOCTYPE html>\n<html><head><title>Orvendel</title></head>"
                    "<body><h1>Orvendel (local service)</h1></body></html>\n";
        return page;
    });
    m_http->setHandler([this](const SimHttpRequest &request) { return handle(request); });
    connect(m_http, &SimHttpServer::heldReplyEnded, this, &OrvendelSim::heldReplyEnded);

    connect(m_account, &SimAccount::changed, this,
            [this](SimAccount::Kind kind) { m_stream->tickle(SimAccount::tickleSubtype(kind)); });
    connect(m_account, &SimAccount::ephemeralReceived, this, [this](const QJsonObject &body) {
        m_stream->relayEphemeral(body.value(QLatin1String("push")).toObject());
    });
}

OrvendelSim::~OrvendelSim() = default;

bool OrvendelSim::start(quint16 port, quint16 streamPort)
{
    if (!m_http->listen(QHostAddress::LocalHost, port))
        return false;
    if (!m_stream->listen(streamPort)) {
        m_http->close();
        return false;
    }
    return true;
}

bool OrvendelSim::isRunning() const
{
    return m_http->isListening();
}

quint16 OrvendelSim::port() const
{
    return m_http->port();
}

quint16 OrvendelSim::streamPort() const
{
    return m_stream->port();
}

QString OrvendelSim::webUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString OrvendelSim::apiUrl() const
{
    return webUrl() + u"/v2"_s;
}

QString OrvendelSim::streamUrl() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(streamPort());
}

QString OrvendelSim::clientId() const
{
    return QString::fromLatin1(kClientId);
}

QString OrvendelSim::mapSearchUrl() const
{
    return webUrl() + SimMaps::searchPath();
}

QString OrvendelSim::staticMapUrl() const
{
    return webUrl() + SimMaps::staticMapPrefix();
}

QStringList OrvendelSim::environmentLines() const
{
    return QStringList{
        u"LUMRIK_API_URL="_s + apiUrl(),
        u"LUMRIK_WEB_URL="_s + webUrl(),
        u"LUMRIK_STREAM_URL="_s + streamUrl(),
        u"LUMRIK_CLIENT_ID="_s + clientId(),
        u"LUMRIK_MAP_SEARCH_URL="_s + mapSearchUrl(),
        u"LUMRIK_STATIC_MAP_URL="_s + staticMapUrl(),
    };
}

bool OrvendelSim::loadAccount(const QJsonObject &file, QString *error)
{
    if (!m_account->load(file, error))
        return false;
    m_initialAccount = file;
    return true;
}

bool OrvendelSim::loadAccountFile(const QString &path, QString *error)
{
    if (!m_account->loadFile(path, error))
        return false;
    m_initialAccount = m_account->toJson();
    return true;
}

void OrvendelSim::reset()
{
    m_account->load(m_initialAccount);
    m_faults.clear();
    m_chaos->stop();
    m_log.clear();
    m_storage.reset();
}

QJsonObject OrvendelSim::createPushAs(const QString &sender, const QJsonObject &push)
{
    const SimPushFactory::Result result = m_pushes.createAs(sender, push);
    if (result.error)
        return QJsonDocument::fromJson(result.error->body).object();
    return m_urls.resolve(result.push);
}

int OrvendelSim::injectFault(const SimFault &fault)
{
    return m_faults.add(fault);
}

void OrvendelSim::removeFault(int id)
{
    m_faults.remove(id);
}

void OrvendelSim::clearFaults()
{
    m_faults.clear();
}

void OrvendelSim::setMaxBodySize(qint64 bytes)
{
    m_http->setMaxBodySize(bytes);
}

SimHttpResponse OrvendelSim::handle(const SimHttpRequest &request)
{
    const QStringList segments = request.segments();
    if (!segments.isEmpty() && segments.first() == QLatin1String("_sim"))
        return m_router.route(request);

    m_log.append(request);
    emit requestReceived(request);
    std::optional<SimFault> fault = m_faults.take(request);
    if (!fault)
        fault = m_chaos->pick(request);
    if (!fault)
        return m_router.route(request);
    return SimFaults::apply(*fault, [this, &request] { return m_router.route(request); });
}

#include "moc_OrvendelSim.cpp"
