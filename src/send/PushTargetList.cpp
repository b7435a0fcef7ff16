#include "PushTargetList.h"

#include "DeviceModel.h"
#include "LocalStore.h"

QList<PushTarget> PushTargetList::loadDevices(LocalStore &store)
{
    QList<PushTarget> targets;
    for (const DeviceModel &record : store.pushTargets())
        targets.append(
            {record.displayName(), record.lumrikDType.value_or(-1), idenForType(record)});
    return targets;
}

QString PushTargetList::idenForType(const DeviceModel &device)
{
    return device.targetIdentifier();
}

int PushTargetList::indexKeeping(const QList<PushTarget> &targets, const PushTarget &selected)
{
    if (targets.isEmpty())
        return -1;
    const int at = int(targets.indexOf(selected));
    return at < 0 ? 0 : at;
}
