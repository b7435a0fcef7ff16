#pragma once

class OrvendelSim;
class SimRouter;

// Control routes for chaos runs (loopback only, like every "/_sim/" route):
//   GET  /_sim/chaos            SimChaos::toJson
//   POST /_sim/chaos            {"on": bool, default true, and the SimChaos settings}
//   GET  /_sim/friend/pushes    SimFriendPushes::toJson
//   POST /_sim/friend/pushes    {"sender": a friend's e-mail, "count": n, "interval_ms": ms}
//   DELETE /_sim/friend/pushes  stops the friend
class SimChaosControl
{
public:
    static void install(SimRouter *router, OrvendelSim *sim);
};
