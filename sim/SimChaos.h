#pragma once

#include "SimFault.h"
#include "SimHttpRequest.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QRandomGenerator>
#include <optional>

class QTimer;
class SimStreamServer;

// Chaos mode: faults picked at random instead of queued one by one. Each REST request ("/v2/") is
// hit with probability `rate` by one of an error status, a reply cut short, a dropped connection or
// a delay; every stream tick, with probability `streamRate`, the stream is dropped or stalled for a
// while. The choices come from one generator seeded with `randomState`, so a run can be repeated
// (timing aside: the sequence of choices is the same, which request gets which one depends on when
// they arrive).
class SimChaos : public QObject
{
    Q_OBJECT
public:
    struct Settings {
        double rate = 0.3;
        quint32 randomState = 1;
        int maxDelayMs = 2000;
        double streamRate = 0.2;
        int streamTickMs = 1000;
        int maxStallMs = 5000;
    };

    explicit SimChaos(SimStreamServer *stream, QObject *parent = nullptr);
    ~SimChaos() override;

    // Starts over with a fresh generator and zero counts.
    void start(const Settings &settings);
    // Stops picking faults and ends a stall at once; faults already handed out run their course.
    void stop();
    bool isOn() const { return on; }

    // The fault for one REST request, if chaos picks one for it.
    std::optional<SimFault> pick(const SimHttpRequest &request);

    // {"on", "rate", "random_state", "max_delay_ms", "stream_rate", "stream_tick_ms",
    //  "max_stall_ms", "faults": {kind: count}}
    QJsonObject toJson() const;
    // Members absent from json keep the defaults.
    static bool settingsFromJson(const QJsonObject &json, Settings *settings, QString *error);

private:
    void streamTick();
    void count(const QString &kind) { ++counts[kind]; }

    SimStreamServer *stream;
    QTimer *streamTimer;
    QTimer *stallTimer;
    Settings current;
    QRandomGenerator random;
    QHash<QString, int> counts;
    bool on = false;
};
