/*
 * Builds the complete answers of the scripting commands that only read the local store, as text
 * plus an exit status. Nothing here writes to a session: each function returns a Report by value
 * and the caller sends it on. The name given to `list` is resolved with TargetMatch over entries
 * built in the same order as their source list, so a match's index can be used on that list
 * directly. The text itself is formatted by CommandTexts.
 */
#include "CommandReports.h"

#include "CommandLine.h"
#include "CommandTexts.h"
#include "DeviceIndex.h"
#include "LocalStore.h"
#include "PushTargetList.h"
#include "RecordKind.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace CommandReports {

// One entry for each target, in the order of loadDevices. CommandServer::push uses the index of a
// match here on its own loadDevices list, so skipping or sorting entries would send a push to a
// different target.
QList<TargetMatch::Entry> pushTargets(LocalStore &store)
{
    QList<TargetMatch::Entry> entries;
    for (const PushTarget &t : PushTargetList::loadDevices(store))
        entries.append({CommandTexts::kindName(t.type), t.name, t.iden});
    return entries;
}

Report targets(LocalStore &store, bool json)
{
    Report r;
    for (const TargetMatch::Entry &e : pushTargets(store)) {
        r.output += json ? CommandTexts::jsonLine(QJsonObject{{QStringLiteral("kind"), e.kind},
                                                              {QStringLiteral("name"), e.name},
                                                              {QStringLiteral("iden"), e.iden}})
                         : CommandTexts::line({e.kind, e.name, e.iden});
    }
    return r;
}

Report list(LocalStore &store, const CommandLine &command, const QString &userIden, double now)
{
    // --to and --from name one of the records the main window filters by.
    std::optional<DeviceModel> record;
    // `to` wins when both are set; when both are empty, `record` stays unset and only the search
    // text filters.
    const QString wanted = command.to.isEmpty() ? command.from : command.to;
    if (!wanted.isEmpty()) {
        const QList<DeviceModel> records = store.listedRecords();
        QList<TargetMatch::Entry> entries;
        // A contact is identified by its email address, other records by their iden. Each record
        // gives exactly one entry, which keeps match.index valid for `records`.
        for (const DeviceModel &d : records)
            entries.append({CommandTexts::kindName(d.lumrikDType.value_or(-1)), d.displayName(),
                            d.lumrikDType.value_or(-1) == RecordKindContact ? d.email : d.iden});
        const TargetMatch match = TargetMatch::find(entries, wanted);
        if (!match.found())
            return {match.errorText(wanted), 2};
        record = records.at(match.index);
    }
    const PushList pushes = store.filteredPushes(command.search, record);
    const DeviceIndex records(store.allDeviceRecords());
    // The limit applies after filtering, so it counts matching pushes: a limit of 5 with 3 matches
    // prints 3, and a limit of 0 prints them all.
    const qsizetype count =
        command.limit > 0 ? qMin<qsizetype>(command.limit, pushes.size()) : pushes.size();
    Report r;
    for (qsizetype i = 0; i < count; ++i) {
        const PushModel push = pushes.at(i);
        const CommandTexts::PushRow row = CommandTexts::rowOf(push, records, userIden, now);
        r.output += command.json ? CommandTexts::jsonLine(CommandTexts::pushJson(push, row))
                                 : CommandTexts::pushLine(push, row);
    }
    return r;
}

// A null store ends the report after the sign-in and stream lines. The exit status stays 0 in
// every case, signed out or not connected included.
Report status(LocalStore *store, bool signedIn, const QString &email, bool connected)
{
    Report r;
    r.output = signedIn ? QCoreApplication::translate("CommandReports", "Signed in as %1\n")
                              .arg(CommandTexts::visible(email))
                        : QCoreApplication::translate("CommandReports", "Not signed in\n");
    r.output += connected
                    ? QCoreApplication::translate("CommandReports", "Stream: connected\n")
                    : QCoreApplication::translate("CommandReports", "Stream: not connected\n");
    if (!store)
        return r;
    // One slot for each kind from 0 to RecordKindChannel. A record without a kind reads as -1 and
    // is left out of every count, as is a kind above the last slot.
    int counts[RecordKindChannel + 1] = {};
    for (const DeviceModel &d : store->allDeviceRecords()) {
        const int kind = d.lumrikDType.value_or(-1);
        if (kind >= 0 && kind <= RecordKindChannel)
            ++counts[kind];
    }
    const int pushes = int(store->filteredPushes(QString(), std::nullopt).size());
    const struct {
        const char *text;
        int count;
    } counted[] = {
        {QT_TRANSLATE_N_NOOP("CommandReports", "%n pushes"), pushes},
        {QT_TRANSLATE_N_NOOP("CommandReports", "%n devices"), counts[RecordKindDevice]},
        {QT_TRANSLATE_N_NOOP("CommandReports", "%n contacts"), counts[RecordKindContact]},
        {QT_TRANSLATE_N_NOOP("CommandReports", "%n grants"), counts[RecordKindGrant]},
        {QT_TRANSLATE_N_NOOP("CommandReports", "%n subscriptions"), counts[RecordKindSubscription]},
        {QT_TRANSLATE_N_NOOP("CommandReports", "%n channels"), counts[RecordKindChannel]},
    };
    QStringList held;
    // The texts above are only marked for translation; the count passed here replaces %n and
    // selects the plural form.
    for (const auto &c : counted)
        held << QCoreApplication::translate("CommandReports", c.text, nullptr, c.count);
    r.output += QCoreApplication::translate("CommandReports", "Store: %1\n")
                    .arg(held.join(QStringLiteral(", ")));
    return r;
}

} // namespace CommandReports
