#pragma once

class OrvendelSim;
class SimRouter;

// Control routes for the event stream and the account's phones (loopback only, like every
// "/_sim/" route):
//   GET  /_sim/stream             {"connections": n, "stalled": bool}
//   POST /_sim/stream/drop        closes every open stream
//   POST /_sim/stream/stall       {"stalled": bool, default true}: streams stay open but silent;
//                                 what was held back arrives when the stall ends
//   POST /_sim/phone/mirror       members of the mirror; "device" picks the phone
//   POST /_sim/phone/dismissal    members of the dismissal; "device" picks the phone
//   POST /_sim/phone/clip         {"body": text, "device": optional}
// The phone routes answer {"push": the relayed ephemeral}.
class SimStreamControl
{
public:
    static void install(SimRouter *router, OrvendelSim *sim);
};
