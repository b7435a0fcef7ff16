#pragma once

class OrvendelAPI;
class OrvendelSim;

// Sends one more request through the client and waits until the local service has received
// it: whatever the client sent before has arrived by then. False when it never arrived.
bool settle(OrvendelSim &sim, OrvendelAPI &api);
