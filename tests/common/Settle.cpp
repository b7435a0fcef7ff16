#include "Settle.h"

#include "OrvendelAPI.h"
#include "OrvendelSim.h"

#include <QTest>

bool settle(OrvendelSim &sim, OrvendelAPI &api)
{
    const qsizetype before = sim.requests().size();
    api.getUserInfo(ResultCallback());
    return QTest::qWaitFor([&] { return sim.requests().size() > before; });
}
