#pragma once

#include <QJsonObject>
#include <QString>

// Makes account files (the shape SimAccount::load reads) with plausible content: devices of
// several kinds, friends, grants, subscriptions, channels and pushes of every type with varied
// text. The same options and seed give the same account; times end shortly before `now`.
class SimAccountGenerator
{
public:
    struct Options {
        quint32 seed = 1;
        int pushes = 300;
        int devices = 4;
        int friends = 3;
        int grants = 1;
        int subscriptions = 1;
        int channels = 1;
        double now = 0; // seconds since the epoch; 0: the current time
    };

    static QJsonObject generate(const Options &options);
    // The account used when no file is given: an Android phone that sends text messages, a
    // laptop, a tablet and a browser, three friends, a grant, a subscription, a channel and a
    // few hundred pushes.
    static QJsonObject demoAccount();
    // Just the user and an access token.
    static QJsonObject minimalAccount();
    // "N:M[:FRIENDS[:GRANTS[:SUBSCRIPTIONS[:CHANNELS[:SEED]]]]]", N pushes and M devices.
    static bool parseSpec(const QString &spec, Options *options);
};
