#pragma once

#include <QJsonObject>
#include <QString>

// Makes account files (the shape SimAccount::load reads) with plausible content: devices of
// several kinds, friends, grants, subscriptions, channels and pushes of every type with varied
// text. Files and pictures are named by their path on the service (sample files and pictures
// it serves itself); link targets are on reserved example domains. The same options and
// random state give the same account; times end shortly before `now`.
class SimAccountGenerator
{
public:
    struct Options {
        quint32 randomState = 1; // starts the generator's random sequence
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
    // laptop, a tablet and a browser, three friends, a grant, a subscription, a channel, a few
    // hundred pushes and, newest, one push of each kind (SimDemoPushes).
    static QJsonObject demoAccount();
    // Just the user and an access token.
    static QJsonObject minimalAccount();
    // The account's profile "N:M[:FRIENDS[:GRANTS[:SUBSCRIPTIONS[:CHANNELS]]]]": N pushes and M
    // devices, then the other counts. Leaves the fields not named as they were.
    static bool parseProfile(const QString &profile, Options *options);
};
