#pragma once

#include "PushModel.h"
#include "Translations.h"

#include <QJsonArray>
#include <QString>
#include <optional>

class DeviceIndex;

// What the pushes list and the details pane show of a push: pure functions of the push, the
// store's records and the signed-in account.
namespace PushTexts {
// "From ..." or "To ..." naming the push's sender or target. `userIden` is the account's.
QString targetText(const PushModel &push, const DeviceIndex &records, const QString &userIden,
                   Translations::Wording wording = Translations::Wording::User);
// The file name of a file, the name of an address, otherwise the title.
QString title(const PushModel &push);
// The address of an address, the item texts of a list, otherwise the body.
QString body(const PushModel &push);
// The item texts of a list joined by " \n"; none for no items.
QString listText(const std::optional<QJsonArray> &items);
// Links have a URL line (shown empty when there is no URL).
bool hasExtraLine(const PushModel &push);
QString extraLine(const PushModel &push);
// "note-rect", ... by type; empty for a type without icon.
QString iconName(const QString &type);
} // namespace PushTexts
