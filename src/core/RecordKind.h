#pragma once

// Record kinds of DeviceModel::lumrikDType; the numbers are stored and queried.
enum RecordKind : int {
    RecordKindDevice = 0,
    RecordKindContact = 1,
    RecordKindGrant = 2,
    RecordKindSubscription = 3,
    RecordKindChannel = 4,
};
