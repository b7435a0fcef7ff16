#include "SimChaos.h"

#include "SimStreamServer.h"

#include <QTimer>

using namespace Qt::StringLiterals;

SimChaos::SimChaos(SimStreamServer *streamServer, QObject *parent)
    : QObject(parent), stream(streamServer), streamTimer(new QTimer(this)),
      stallTimer(new QTimer(this))
{
    connect(streamTimer, &QTimer::timeout, this, &SimChaos::streamTick);
    stallTimer->setSingleShot(true);
    connect(stallTimer, &QTimer::timeout, this, [this] { stream->setStalled(false); });
}

SimChaos::~SimChaos() = default;

void SimChaos::start(const Settings &settings)
{
    stop();
    current = settings;
    random.seed(settings.randomState);
    counts.clear();
    on = true;
    if (settings.streamRate > 0 && settings.streamTickMs > 0)
        streamTimer->start(settings.streamTickMs);
}

void SimChaos::stop()
{
    on = false;
    streamTimer->stop();
    if (stallTimer->isActive()) {
        stallTimer->stop();
        stream->setStalled(false);
    }
}

std::optional<SimFault> SimChaos::pick(const SimHttpRequest &request)
{
    // The REST API only: sign-in pages, stored files and pictures are left alone.
    if (!on || !request.path().startsWith(QLatin1String("/v2/")) ||
        random.generateDouble() >= current.rate)
        return std::nullopt;
    SimFault fault;
    switch (random.bounded(4)) {
    case 0:
        fault = SimFault::error(QByteArray(), QString(), 500, u"Chaos"_s);
        count(u"status"_s);
        break;
    case 1:
        fault = SimFault::make(SimFault::Kind::CloseMidReply, QByteArray(), QString());
        count(u"close"_s);
        break;
    case 2:
        fault = SimFault::make(SimFault::Kind::Drop, QByteArray(), QString());
        count(u"drop"_s);
        break;
    default:
        fault = SimFault::delay(QByteArray(), QString(),
                                1 + int(random.bounded(qMax(1, current.maxDelayMs))));
        count(u"delay"_s);
        break;
    }
    return fault;
}

void SimChaos::streamTick()
{
    // A stalled stream is left to end its stall before anything else happens to it.
    if (stallTimer->isActive() || random.generateDouble() >= current.streamRate)
        return;
    if (random.bounded(2) == 0) {
        stream->dropAll();
        count(u"stream_drop"_s);
        return;
    }
    stream->setStalled(true);
    stallTimer->start(1 + int(random.bounded(qMax(1, current.maxStallMs))));
    count(u"stream_stall"_s);
}

QJsonObject SimChaos::toJson() const
{
    QJsonObject faults;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        faults.insert(it.key(), it.value());
    return QJsonObject{
        {u"on"_s, on},
        {u"rate"_s, current.rate},
        {u"random_state"_s, double(current.randomState)},
        {u"max_delay_ms"_s, current.maxDelayMs},
        {u"stream_rate"_s, current.streamRate},
        {u"stream_tick_ms"_s, current.streamTickMs},
        {u"max_stall_ms"_s, current.maxStallMs},
        {u"faults"_s, faults},
    };
}

bool SimChaos::settingsFromJson(const QJsonObject &json, Settings *settings, QString *error)
{
    Settings read;
    read.rate = json.value(u"rate"_s).toDouble(read.rate);
    const double state = json.value(u"random_state"_s).toDouble(read.randomState);
    read.maxDelayMs = json.value(u"max_delay_ms"_s).toInt(read.maxDelayMs);
    read.streamRate = json.value(u"stream_rate"_s).toDouble(read.streamRate);
    read.streamTickMs = json.value(u"stream_tick_ms"_s).toInt(read.streamTickMs);
    read.maxStallMs = json.value(u"max_stall_ms"_s).toInt(read.maxStallMs);
    if (!(read.rate >= 0 && read.rate <= 1) || !(read.streamRate >= 0 && read.streamRate <= 1) ||
        !(state >= 0 && state <= 4294967295.0) || state != double(quint32(state)) ||
        read.maxDelayMs < 0 || read.maxDelayMs > 60000 || read.streamTickMs < 10 ||
        read.maxStallMs < 0 || read.maxStallMs > 600000) {
        *error = u"Invalid chaos settings"_s;
        return false;
    }
    read.randomState = quint32(state);
    *settings = read;
    return true;
}

#include "moc_SimChaos.cpp"
