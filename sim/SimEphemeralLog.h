#pragma once

class OrvendelSim;
class SimRouter;

// Control route for what the account's devices sent each other (loopback only):
//   GET /_sim/ephemerals[?type=T][&source_device_iden=D]
//       {"ephemerals": [the relayed "push" objects, oldest first]}, for tests to check the
//       replies, dismissals and clips a client sent. A text message sent through the phone
//       is a reply: ?type=messaging_extension_reply lists them, with "conversation_iden" the
//       recipient's number and "message" the text.
class SimEphemeralLog
{
public:
    static void install(SimRouter *router, OrvendelSim *sim);
};
