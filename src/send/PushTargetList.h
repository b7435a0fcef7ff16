#pragma once

#include "PushTarget.h"

#include <QList>

class DeviceModel;
class LocalStore;

// The targets a push can go to, from the store's devices, contacts and channels.
namespace PushTargetList {
// The entries of the store's push targets, in the store's order.
QList<PushTarget> loadDevices(LocalStore &store);
// iden for a device, tag for a channel, email for a contact, "unknown" otherwise.
QString idenForType(const DeviceModel &device);
// Where `selected` is in `targets` now: its position, else 0, or -1 for an empty list.
int indexKeeping(const QList<PushTarget> &targets, const PushTarget &selected);
} // namespace PushTargetList
