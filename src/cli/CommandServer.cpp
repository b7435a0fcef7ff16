/*
 * Dispatches parsed commands to the desktop callback, to the reports, or to the work that outlives
 * the call: pushes, text messages and watching. Commands that arrive before launchFinished() wait
 * in `held`; later ones run at once. A command that can be answered immediately finishes its
 * session here, while a started transfer or a watcher is handed the session and keeps the
 * conversation open. Store and client are fetched anew for each command, so no pointer to them is
 * kept in the server between commands.
 */
#include "CommandServer.h"

#include "AgeText.h"
#include "Alert.h"
#include "CommandReports.h"
#include "CommandSession.h"
#include "CommandTexts.h"
#include "ComposerFile.h"
#include "FileUploader.h"
#include "LocalStore.h"
#include "Preferences.h"
#include "PushComposer.h"
#include "PushTargetList.h"
#include "ServiceRequestJob.h"
#include "SmsSender.h"
#include "WatchCommand.h"

#include <QJsonObject>
#include <utility>

namespace {

constexpr qsizetype PrintPiece = 256 * 1024; // characters

// Looks the kind up among the composer's own tabs, ignoring case, so that the command and the
// panel share one set of names. The result is -1 when no tab has that kind.
int tabOf(const QString &kind)
{
    for (int tab = 0; tab < PushComposer::TabCount; ++tab) {
        if (PushComposer::kindOf(tab).compare(kind, Qt::CaseInsensitive) == 0)
            return tab;
    }
    return -1;
}

// A push prints the identifier of the push the service made.
QString printedIden(const QJsonValue &reply)
{
    // A reply that is no object or has no iden gives an empty string here, and then nothing is
    // printed rather than a blank line.
    const QString iden = reply.toObject().value(QLatin1String("iden")).toString();
    return iden.isEmpty() ? QString() : iden + QLatin1Char('\n');
}

} // namespace

CommandServer::CommandServer(Instance i, QObject *parent) : QObject(parent), instance(std::move(i))
{}

CommandServer::~CommandServer() = default;

// Parsing happens on arrival even when the command must wait. A waiting session is held by a
// QPointer, since it can be destroyed before the launch is over.
void CommandServer::handle(const QStringList &arguments, CommandSession *session)
{
    const CommandLine command = CommandLine::parse(arguments);
    if (launched)
        run(command, session);
    else
        held.append({command, session});
}

void CommandServer::launchFinished()
{
    // Set before the loop, so a command that arrives while one of these runs is carried out
    // directly instead of joining a list that is not walked again.
    launched = true;
    const auto waiting = std::exchange(held, {});
    for (const auto &[command, session] : waiting) {
        if (session)
            run(command, session);
    }
}

// The order of the checks matters: help and usage errors need nothing from the instance, desktop
// commands go through the application, and status must answer while signed out too. Only what
// remains requires an account.
void CommandServer::run(const CommandLine &command, CommandSession *session)
{
    if (command.action == CommandLine::Action::Help) {
        session->finish(command.help, 0);
        return;
    }
    if (command.action == CommandLine::Action::Unknown) {
        session->finish(command.error + QLatin1Char('\n'), 2);
        return;
    }
    if (!command.isScripting()) {
        const CommandReports::Report result = instance.desktop(command);
        session->finish(result.output, result.status);
        return;
    }
    LocalStore *store = instance.store();
    if (command.action == CommandLine::Action::Status) {
        const CommandReports::Report r = CommandReports::status(
            store, instance.signedIn(), instance.preferences->userEmail(), instance.connected());
        session->finish(r.output, r.status);
        return;
    }
    // From here on store and client are not null, which the branches below and push(), sms() and
    // watch() rely on when they dereference them.
    if (!instance.signedIn() || !instance.api() || !store) {
        session->finish(tr("Not signed in to Lumrik.\n"), 1);
        return;
    }
    switch (command.action) {
    case CommandLine::Action::Targets: {
        const CommandReports::Report r = CommandReports::targets(*store, command.json);
        session->finish(r.output, r.status);
        break;
    }
    case CommandLine::Action::List: {
        const CommandReports::Report r = CommandReports::list(
            *store, command, instance.preferences->userIden(), AgeText::systemClock()());
        // A name that matched nothing is sent whole with its status, so that it reaches standard
        // error; print() would put it on standard output.
        if (r.status != 0) {
            session->finish(r.output, r.status);
            break;
        }
        // A long history goes in pieces, each far inside what one message may carry, whatever
        // the lines hold: cut anywhere but inside a surrogate pair.
        for (qsizetype at = 0; at < r.output.size();) {
            // If the unit at 262143 is a high surrogate, the first piece ends at 262143 instead of
            // 262144 and the second begins with the whole pair. Cutting between the halves would
            // garble the character when each piece is encoded.
            qsizetype end = qMin(at + PrintPiece, r.output.size());
            if (end < r.output.size() && r.output.at(end - 1).isHighSurrogate())
                --end;
            session->print(r.output.mid(at, end - at));
            at = end;
        }
        // The text has already been printed, so the end carries only the status.
        session->finish(QString(), 0);
        break;
    }
    case CommandLine::Action::Push:
        push(command, session);
        break;
    case CommandLine::Action::Sms:
        sms(command, session);
        break;
    case CommandLine::Action::Watch:
        watch(command, session);
        break;
    // An answer is still needed here, or the start would wait on an open conversation.
    default:
        session->finish(QString(), 0);
    }
}

void CommandServer::push(const CommandLine &command, CommandSession *session)
{
    const QList<TargetMatch::Entry> entries = CommandReports::pushTargets(*instance.store());
    const TargetMatch match = TargetMatch::find(entries, command.to);
    if (!match.found()) {
        session->finish(match.errorText(command.to), 2);
        return;
    }
    // Loaded a second time because a match entry lacks the full PushTarget that sending needs. The
    // index carries over only while both loads give the same order.
    const QList<PushTarget> targets = PushTargetList::loadDevices(*instance.store());
    const PushTarget target = targets.value(match.index);
    OrvendelAPI &api = *instance.api();
    // Once a transfer is started, this method no longer finishes the session; that is left to the
    // job's callback. The early return for a file failure therefore has to finish it itself.
    auto *job = new ServiceRequestJob(session, &printedIden);

    const int tab = tabOf(command.kind);
    if (tab == PushComposer::File) {
        // The panel's rules for a chosen file: a regular file under 20 MB.
        ComposerFile file;
        std::optional<Alert> failure = file.setFileURL(QUrl::fromLocalFile(command.file));
        std::optional<ComposerFile::Content> content;
        if (!failure)
            content = file.panelContent(&failure);
        // Empty both when the file was refused and when reading it failed; readError() fills in
        // when neither step left an alert. The status is 1, against 2 for a target that was not
        // found.
        if (!content) {
            session->finish(CommandTexts::alertLine(failure.value_or(ComposerFile::readError())),
                            1);
            return;
        }
        job->setTransfer(api.pushFile(target.iden, target.type, content->name, content->type,
                                      content->file, job->resultCallback(),
                                      job->progressHandler()));
        return;
    }
    ComposerFields fields;
    // The title is filled in for each kind that has one, and `tab` tells startPush which kind to
    // make.
    fields.noteTitle = fields.linkTitle = fields.listTitle = command.title;
    fields.noteBody = command.body;
    fields.linkUrl = command.link;
    fields.listItems = command.items;
    fields.addressName = command.name;
    fields.address = command.address;
    job->setTransfer(PushComposer::startPush(api, tab, target, fields, job->resultCallback()));
}

// Two different destinations are involved: `phone` names the device that sends, matched among the
// account's phones, and `to` is the number that receives. Entries parallel `phones`, so the index
// of the match selects the sending device.
void CommandServer::sms(const CommandLine &command, CommandSession *session)
{
    const QList<SmsSender::Phone> phones = SmsSender::phones(*instance.store());
    QList<TargetMatch::Entry> entries;
    for (const SmsSender::Phone &p : phones)
        entries.append({CommandTexts::kindName(p.type), p.name, p.iden});
    const TargetMatch match = TargetMatch::find(entries, command.phone);
    if (!match.found()) {
        session->finish(match.errorText(command.phone), 2);
        return;
    }
    auto *job = new ServiceRequestJob(session);
    job->setTransfer(SmsSender::send(*instance.api(), *instance.preferences,
                                     phones.at(match.index).iden, command.to, command.text,
                                     job->resultCallback()));
}

void CommandServer::watch(const CommandLine &command, CommandSession *session)
{
    auto *watcher = new WatchCommand(*instance.store(), *instance.preferences, *instance.hub,
                                     command.json, session);
    // Each watcher gets its own connection, so several watches can run side by side; Qt drops the
    // connection when its watcher is destroyed.
    connect(this, &CommandServer::mirrorReceived, watcher, &WatchCommand::showMirror);
}

#include "moc_CommandServer.cpp"
