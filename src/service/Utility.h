#pragma once

#include <QObject>
#include <functional>

class Utility
{
public:
    // Calls handler(object) when both the target and the handler exist. The argument is
    // copied first so it stays alive even if the handler drops the caller's copy.
    template <typename Handler, typename Arg>
    static void callIfAlive(const Handler &handler, const QObject *target, const Arg &object)
    {
        if (!target || !handler)
            return;
        const Arg kept = object;
        handler(kept);
    }
};
