#pragma once

#include "DeviceModel.h"

#include <QString>

// What the records list shows of a device, friend, grant or subscription: pure functions of
// the record.
namespace RecordTexts {
QString name(const DeviceModel &record);
QString description(const DeviceModel &record);
QString iconName(const DeviceModel &record);
// Only devices and friends can be renamed.
bool isNameEditable(const DeviceModel &record);
// Manufacturer, a space, model; "Undefined" when both are empty.
QString deviceDescription(const QString &manufacturer, const QString &model);
QString deviceIconName(const QString &kind, const QString &model);

// The first row of the list.
QString everythingName();
QString everythingDescription();
QString everythingIconName();
} // namespace RecordTexts
