#pragma once

class OrvendelSim;
class SimRouter;

// Control routes under "/_sim/" for the demo and for tests that run the executable. They need
// no token but answer only loopback clients.
//   POST   /_sim/pushes     {"sender": email, device iden or channel tag, "push": {...}}
//   GET    /_sim/faults     POST /_sim/faults {SimFault::fromJson}   DELETE /_sim/faults[/ID]
//   GET    /_sim/requests   DELETE /_sim/requests
//   GET    /_sim/account    the account file of the current state
//   POST   /_sim/tokens     a new access token for the account
//   POST   /_sim/reset
class SimControlApi
{
public:
    explicit SimControlApi(OrvendelSim *sim) : m_sim(sim) {}
    void install(SimRouter *router);

private:
    OrvendelSim *m_sim;
};
