/*
 * Turns the program's arguments into a CommandLine value that holds an action with its fields, a
 * help text or an error. parse() chooses by the first argument: send takes its content nearly as
 * it stands, while sign-in, sign-out and the scripting commands describe their options in a
 * Grammar and let scan() split the rest. Two further functions rewrite raw argument lists rather
 * than parsed ones, for relative paths and for standard input, so their idea of the syntax has to
 * stay in step with the parser's. The closing predicates sort actions by what they need.
 */
#include "CommandLine.h"

#include "ShareRouter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <initializer_list>

namespace {

const QString kSend = QStringLiteral("send");
const QString kSignIn = QStringLiteral("sign-in");
const QString kPrintUrl = QStringLiteral("--print-url");
const QString kSignOut = QStringLiteral("--sign-out");
// Counts only directly after send. parse() removes it and takes the rest as text, and
// resolvedForForwarding() leaves such a list untouched.
const QString kText = QStringLiteral("--text");

// One command's options: those that take a value, the flags, and whether values repeat.
struct Grammar {
    // Names in all three sets are written without dashes. A name in repeated must also be in
    // values to be accepted at all.
    QSet<QString> values;
    QSet<QString> flags;
    QSet<QString> repeated;
};

// The options and positional arguments after a command name, or the first thing wrong.
struct Scanned {
    QHash<QString, QStringList> options; // name without dashes -> values ("" for a flag)
    QStringList positional;
    bool help = false;
    QString error;

    // Gives the first value, or a null string when the option is absent. An option given as --to=
    // looks the same as a missing one here; has() tells them apart.
    QString value(const QString &name) const { return options.value(name).value(0); }
    bool has(const QString &name) const { return options.contains(name); }
};

// Walks the arguments once, and stops at the first error. Help does not stop it, and callers test
// help before error, so --help followed by a bad option still shows the help, while a bad option
// in front of --help is reported.
Scanned scan(const QStringList &arguments, const Grammar &grammar)
{
    Scanned s;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // A lone dash is an ordinary argument. Anything else that starts with a dash, such as the
        // text -5, is taken for an option unless -- came before it.
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            s.positional.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            s.help = true;
            continue;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // For --limit=5 the equals sign is at 7, so five characters from 2 on give limit. Without
        // a sign, the length -1 takes everything after the dashes.
        const QString name = a.mid(2, eq < 0 ? -1 : eq - 2);
        // The prefix is tested as well because mid(2) would otherwise read -xjson as json.
        if (!a.startsWith(QLatin1String("--")) ||
            (!grammar.values.contains(name) && !grammar.flags.contains(name))) {
            s.error = QCoreApplication::translate("CommandLine", "unknown option %1")
                          .arg(eq < 0 ? a : a.left(eq));
            return s;
        }
        // Without this check a second --to would be stored but ignored, as value() reads the first
        // one.
        if (s.has(name) && !grammar.repeated.contains(name)) {
            s.error = QCoreApplication::translate("CommandLine", "--%1 given twice").arg(name);
            return s;
        }
        if (grammar.flags.contains(name)) {
            if (eq >= 0) {
                s.error =
                    QCoreApplication::translate("CommandLine", "--%1 takes no value").arg(name);
                return s;
            }
            // The empty entry creates the key, which is what has() looks for.
            s.options[name].append(QString());
        } else if (eq >= 0) {
            // Cuts at the first equals sign only, so --url=a?b=c keeps a?b=c.
            s.options[name].append(a.mid(eq + 1));
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like: in --title --help, the title becomes
            // --help and no help is shown.
            s.options[name].append(arguments.at(++i));
        } else {
            s.error = QCoreApplication::translate("CommandLine", "--%1 needs a value").arg(name);
            return s;
        }
    }
    return s;
}

QSet<QString> names(std::initializer_list<const char *> list)
{
    QSet<QString> out;
    for (const char *n : list)
        out.insert(QString::fromLatin1(n));
    return out;
}

// The words that may directly follow push. The kind list is unrelated to the command list, which
// shows stored pushes.
const QStringList kPushKinds = {QStringLiteral("note"), QStringLiteral("link"),
                                QStringLiteral("list"), QStringLiteral("address"),
                                QStringLiteral("file")};

// Also serves as the table of known commands: parse() takes an empty result to mean that the name
// is unknown. A scripting command without an entry here would never reach parseScripting(). The
// table is built on each call, so the texts use the translators installed by then.
QString usageOf(const QString &command)
{
    const QHash<QString, QString> usage = {
        {QStringLiteral("targets"),
         QCoreApplication::translate(
             "CommandLine", "Usage: lumrik targets [--json]\n"
                            "Lists where pushes can go: kind, name and target identifier.\n")},
        {QStringLiteral("push"),
         QCoreApplication::translate(
             "CommandLine",
             "Usage: lumrik push note --to TARGET [--title TEXT] [--body TEXT]\n"
             "       lumrik push link --to TARGET [--title TEXT] [--url URL]\n"
             "       lumrik push list --to TARGET [--title TEXT] [--item TEXT]...\n"
             "       lumrik push address --to TARGET [--name TEXT] [--address TEXT]\n"
             "       lumrik push file --to TARGET PATH\n"
             "Sends a push. TARGET is a target identifier or name (see lumrik targets).\n"
             "Files must be smaller than 20 MB.\n")},
        {QStringLiteral("list"),
         QCoreApplication::translate(
             "CommandLine", "Usage: lumrik list [--to TARGET | --from NAME] [--search TEXT] "
                            "[--limit N] [--json]\n"
                            "Lists the stored pushes, newest first.\n")},
        {QStringLiteral("watch"),
         QCoreApplication::translate(
             "CommandLine", "Usage: lumrik watch [--json]\n"
                            "Prints each new push and each phone notification as it arrives, "
                            "until interrupted.\n")},
        {QStringLiteral("sms"),
         QCoreApplication::translate(
             "CommandLine", "Usage: lumrik sms --phone NAME --to NUMBER TEXT\n"
                            "Sends a text message through one of the account's phones.\n")},
        {QStringLiteral("status"),
         QCoreApplication::translate(
             "CommandLine",
             "Usage: lumrik status\n"
             "Shows the sign-in, the stream connection and what the store holds.\n")},
        {QStringLiteral("sign-in"),
         QCoreApplication::translate("CommandLine",
                                     "Usage: lumrik sign-in [--print-url]\n"
                                     "Opens the sign-in page, or prints its address.\n")},
        {QStringLiteral("sign-out"),
         QCoreApplication::translate("CommandLine", "Usage: lumrik sign-out\n"
                                                    "Signs out of the account.\n")},
        {QStringLiteral("send"),
         QCoreApplication::translate(
             "CommandLine", "Usage: lumrik send FILE|URL|TEXT...\n"
                            "       lumrik send -\n"
                            "Opens the panel with the files, address or text (- reads standard "
                            "input).\n")},
    };
    return usage.value(command);
}

CommandLine usageError(const QString &command, const QString &error)
{
    CommandLine c;
    c.action = CommandLine::Action::Unknown;
    // The two-argument arg() fills both places in one pass, so a %1 in the user's own words within
    // error is not replaced.
    c.error = QCoreApplication::translate("CommandLine", "lumrik %1: %2 (see lumrik %1 --help)")
                  .arg(command, error);
    return c;
}

CommandLine helpFor(const QString &command)
{
    CommandLine c;
    c.action = CommandLine::Action::Help;
    c.help = usageOf(command);
    return c;
}

// Handles the commands that go to the running instance. It first builds the grammar for this
// command, then scans, and then checks what a grammar cannot express, such as required options and
// how many positional arguments there are. The command must be one that parse() has matched
// against usageOf(); whatever is not named in a branch ends up in the push part at the end.
CommandLine parseScripting(const QString &command, const QStringList &rest)
{
    const bool isPush = command == QLatin1String("push");
    // Empty when nothing follows push; value() does not fail on an empty list.
    const QString kind = isPush ? rest.value(0) : QString();
    Grammar g;
    if (command == QLatin1String("targets") || command == QLatin1String("watch")) {
        g.flags = names({"json"});
    } else if (command == QLatin1String("list")) {
        g.values = names({"to", "from", "search", "limit"});
        g.flags = names({"json"});
    } else if (command == QLatin1String("sms")) {
        g.values = names({"phone", "to"});
    } else if (isPush) {
        // Only the options of the given kind are added, so push note --url is refused as an
        // unknown option instead of being dropped silently.
        g.values = names({"to"});
        if (kind == QLatin1String("note"))
            g.values += names({"title", "body"});
        else if (kind == QLatin1String("link"))
            g.values += names({"title", "url"});
        else if (kind == QLatin1String("list"))
            g.values += names({"title", "item"});
        else if (kind == QLatin1String("address"))
            g.values += names({"name", "address"});
        // Harmless for the other kinds, since a name must be in values before its repetition
        // matters.
        g.repeated = names({"item"});
    }
    // A known kind is removed before scanning, or it would count as a positional argument.
    // Anything else stays in, so push --help reaches the help before the kind is checked.
    const Scanned s = scan(isPush && kPushKinds.contains(kind) ? rest.mid(1) : rest, g);
    if (s.help)
        return helpFor(command);
    if (!s.error.isEmpty())
        return usageError(command, s.error);

    CommandLine c;
    c.json = s.has(QStringLiteral("json"));
    if (command == QLatin1String("targets") || command == QLatin1String("watch") ||
        command == QLatin1String("status")) {
        if (!s.positional.isEmpty())
            return usageError(command,
                              QCoreApplication::translate("CommandLine", "unexpected argument %1")
                                  .arg(s.positional.first()));
        c.action = command == QLatin1String("targets") ? CommandLine::Action::Targets
                   : command == QLatin1String("watch") ? CommandLine::Action::Watch
                                                       : CommandLine::Action::Status;
        return c;
    }
    if (command == QLatin1String("list")) {
        if (!s.positional.isEmpty())
            return usageError(command,
                              QCoreApplication::translate("CommandLine", "unexpected argument %1")
                                  .arg(s.positional.first()));
        if (s.has(QStringLiteral("to")) && s.has(QStringLiteral("from")))
            return usageError(command, QCoreApplication::translate(
                                           "CommandLine", "--to and --from exclude each other"));
        if (s.has(QStringLiteral("limit"))) {
            bool ok = false;
            // toInt() also fails on an empty value and on numbers beyond int, so those end in the
            // same error as 0 or -3. Without --limit, the field keeps its default.
            c.limit = s.value(QStringLiteral("limit")).toInt(&ok);
            if (!ok || c.limit <= 0)
                return usageError(command, QCoreApplication::translate(
                                               "CommandLine", "--limit needs a positive number"));
        }
        c.action = CommandLine::Action::List;
        c.to = s.value(QStringLiteral("to"));
        c.from = s.value(QStringLiteral("from"));
        c.search = s.value(QStringLiteral("search"));
        return c;
    }
    if (command == QLatin1String("sms")) {
        for (const char *required : {"phone", "to"}) {
            // Tests for an empty value rather than a missing key, so --phone= is refused too.
            if (s.value(QLatin1String(required)).isEmpty())
                return usageError(command,
                                  QCoreApplication::translate("CommandLine", "--%1 is required")
                                      .arg(QLatin1String(required)));
        }
        if (s.positional.isEmpty())
            return usageError(
                command, QCoreApplication::translate("CommandLine", "the message text is missing"));
        c.action = CommandLine::Action::Sms;
        c.phone = s.value(QStringLiteral("phone"));
        c.to = s.value(QStringLiteral("to"));
        // Unquoted words are joined again: the arguments see you make the text "see you".
        c.text = s.positional.join(QLatin1Char(' '));
        return c;
    }
    // push
    if (!kPushKinds.contains(kind))
        return usageError(
            command, kind.isEmpty()
                         ? QCoreApplication::translate("CommandLine", "the kind of push is missing")
                         : QCoreApplication::translate("CommandLine", "unknown kind %1").arg(kind));
    if (s.value(QStringLiteral("to")).isEmpty())
        return usageError(command, QCoreApplication::translate("CommandLine", "--to is required"));
    const int positional = kind == QLatin1String("file") ? 1 : 0;
    // If no positional argument is allowed, a mismatch means that there is at least one, which
    // makes first() below valid.
    if (s.positional.size() != positional)
        return usageError(
            command, positional
                         ? QCoreApplication::translate("CommandLine", "one file path is required")
                         : QCoreApplication::translate("CommandLine", "unexpected argument %1")
                               .arg(s.positional.first()));
    c.action = CommandLine::Action::Push;
    c.kind = kind;
    c.to = s.value(QStringLiteral("to"));
    // Fields that do not belong to this kind come out empty, as the scan would have refused their
    // options.
    c.title = s.value(QStringLiteral("title"));
    c.body = s.value(QStringLiteral("body"));
    c.link = s.value(QStringLiteral("url"));
    // Reads the whole list, not value(), so that each --item is kept in the order given.
    c.items = s.options.value(QStringLiteral("item"));
    c.name = s.value(QStringLiteral("name"));
    c.address = s.value(QStringLiteral("address"));
    c.file = s.positional.value(0);
    return c;
}

} // namespace

// The order of the branches matters. Sign-in, sign-out and send with content are taken before the
// usageOf() test, which knows these names too, and send without content falls through to its own
// error near the end. An empty list returns a CommandLine with its default action.
CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine c;
    if (arguments.isEmpty())
        return c;
    const QString &first = arguments.first();
    const QStringList rest = arguments.mid(1);
    // URL schemes ignore case, so the callback address is recognised in any spelling and is kept
    // whole.
    if (first.startsWith(QLatin1String("lumrik:"), Qt::CaseInsensitive)) {
        c.action = Action::AuthorizationCallback;
        // Help is shown only if the option is the sole argument. With more behind it, as in send
        // --help me, the words are content.
        c.url = first;
    } else if (first == kSend && (rest == QStringList{QStringLiteral("--help")} ||
                                  rest == QStringList{QStringLiteral("-h")})) {
        return helpFor(first);
    } else if (first == kSend && arguments.size() > 1) {
        // The arguments are not scanned, so content may start with dashes. For send --text a b,
        // textOnly is set and the items are a and b; send --text alone leaves no items and is an
        // error.
        c.action = Action::Send;
        c.textOnly = arguments.at(1) == kText;
        c.items = arguments.mid(c.textOnly ? 2 : 1);
        if (c.items.isEmpty())
            return usageError(first, QCoreApplication::translate("CommandLine", "nothing to send"));
    } else if (first == kSignIn || first == QLatin1String("sign-out") || first == kSignOut) {
        const bool signIn = first == kSignIn;
        // The --sign-out spelling has no usage entry, so help and errors use the plain name.
        const QString name = signIn ? kSignIn : QStringLiteral("sign-out");
        Grammar g;
        if (signIn)
            g.flags = names({"print-url"});
        const Scanned s = scan(rest, g);
        if (s.help)
            return helpFor(name);
        if (!s.error.isEmpty())
            return usageError(name, s.error);
        if (!s.positional.isEmpty())
            return usageError(name,
                              QCoreApplication::translate("CommandLine", "unexpected argument %1")
                                  .arg(s.positional.first()));
        c.action = signIn ? Action::SignIn : Action::SignOut;
        c.printUrl = s.has(QStringLiteral("print-url"));
    } else if (!usageOf(first).isEmpty() && first != kSend) {
        return parseScripting(first, rest);
    } else if (first == QLatin1String("help") && rest.size() == 1 &&
               !usageOf(rest.first()).isEmpty()) {
        return helpFor(rest.first());
    } else if (first == kSend) {
        return usageError(first, QCoreApplication::translate("CommandLine", "nothing to send"));
    } else {
        c.action = Action::Unknown;
        c.error = QCoreApplication::translate("CommandLine",
                                              "lumrik: unknown command %1 (see lumrik --help)")
                      .arg(first);
    }
    return c;
}

// Makes file arguments absolute against cwd, the caller's folder, before they are passed on. Only
// the content of send and the path of push file are touched; other lists, and those where --text
// follows send, come back unchanged.
QStringList CommandLine::resolvedForForwarding(const QStringList &arguments, const QString &cwd)
{
    // Names of the caller's folder, and relative paths even when missing, so that the running
    // instance never looks them up in its own folder.
    const auto absolute = [&cwd](const QString &item) {
        // With cwd /tmp/work and an existing ../a.txt, the result is /tmp/a.txt. A word that names
        // no file there and does not look like a path stays as typed, since it may be text.
        const QFileInfo file(QDir(cwd), item);
        const bool relative = QFileInfo(item).isRelative() &&
                              !item.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
        return relative && (file.exists() || ShareRouter::looksLikePath(item))
                   ? QDir::cleanPath(file.absoluteFilePath())
                   : item;
    };
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("push") &&
        arguments.at(1) == QLatin1String("file")) {
        // The one positional argument is the path; options here all take a value.
        QStringList out = arguments.mid(0, 2);
        bool optionsEnd = false;
        for (qsizetype i = 2; i < arguments.size(); ++i) {
            const QString &a = arguments.at(i);
            // Follows the same rule as scan(): after -- even an argument with dashes is a path.
            if (!optionsEnd && a == QLatin1String("--")) {
                optionsEnd = true;
                out.append(a);
            } else if (!optionsEnd && a.startsWith(QLatin1String("--"))) {
                out.append(a);
                // The value is copied as it is. Otherwise --to work would become a path whenever
                // the caller's folder holds something named work.
                if (!a.contains(QLatin1Char('=')) && a != QLatin1String("--help") &&
                    i + 1 < arguments.size())
                    out.append(arguments.at(++i));
            } else {
                out.append(absolute(a));
            }
        }
        return out;
    }
    if (arguments.size() < 2 || arguments.first() != kSend || arguments.at(1) == kText)
        return arguments;
    QStringList out{kSend};
    for (const QString &item : arguments.mid(1))
        out.append(absolute(item));
    return out;
}

// Replaces the exact command send - by one --text item with the input, so that input which looks
// like an address or a path is still taken as text. With any further argument, the dash is left
// alone.
QStringList CommandLine::withStandardInput(const QStringList &arguments, const QString &input)
{
    if (arguments != QStringList{kSend, QStringLiteral("-")})
        return arguments;
    return {kSend, kText, input};
}

// Written out separately from usageOf(), so a change to a command's options has to be made in
// both.
QString CommandLine::commandsHelp()
{
    return QCoreApplication::translate(
        "CommandLine", "Commands:\n"
                       "  targets [--json]                  where pushes can go\n"
                       "  push note|link|list|address|file  send a push (lumrik push --help)\n"
                       "  list [--to T|--from N] [--search TEXT] [--limit N] [--json]\n"
                       "                                    the stored pushes, newest first\n"
                       "  watch [--json]                    new pushes and phone notifications\n"
                       "  sms --phone NAME --to NUMBER TEXT send a text message through a phone\n"
                       "  status                            sign-in, stream and store\n"
                       "  send FILE|URL|TEXT... | send -    open the panel with this content\n"
                       "  sign-in [--print-url]             sign in\n"
                       "  sign-out                          sign out\n"
                       "Each command takes --help.");
}

// New actions fall into the default branch and count as not scripting until they are listed here,
// which also decides the two predicates below.
bool CommandLine::isScripting() const
{
    switch (action) {
    case Action::Targets:
    case Action::Push:
    case Action::List:
    case Action::Watch:
    case Action::Sms:
    case Action::Status:
        return true;
    default:
        return false;
    }
}

bool CommandLine::needsInstance() const
{
    return isScripting() || action == Action::SignOut;
}

// Status is left out because it reports on the sign-in itself and so has to work without one.
bool CommandLine::needsAccount() const
{
    return isScripting() && action != Action::Status;
}
