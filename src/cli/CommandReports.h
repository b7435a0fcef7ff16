#pragma once

#include "TargetMatch.h"

#include <QList>
#include <QString>

class LocalStore;
struct CommandLine;

// The scripting commands that only read the store: their whole output, and the exit status.
namespace CommandReports {

struct Report {
    QString output;
    int status = 0;
};

// The entries a push can go to, as the composer lists them.
QList<TargetMatch::Entry> pushTargets(LocalStore &store);

Report targets(LocalStore &store, bool json);
// `userIden`: the signed-in account; `now`: seconds since the epoch, for the ages.
Report list(LocalStore &store, const CommandLine &command, const QString &userIden, double now);
Report status(LocalStore *store, bool signedIn, const QString &email, bool connected);

} // namespace CommandReports
