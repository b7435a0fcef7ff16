#pragma once

#include <QString>
#include <QStringList>

// What the arguments of a `lumrik` start ask the running instance to do.
struct CommandLine {
    enum class Action {
        Reopen,
        AuthorizationCallback,
        Send,
        SignIn,
        SignOut,
        Targets,
        Push,
        List,
        Watch,
        Sms,
        Status,
        Help,   // `help`: print the text and exit 0
        Unknown // a usage error: `error` says what is wrong
    };

    Action action = Action::Reopen;
    QString url;           // AuthorizationCallback
    QStringList items;     // Send: files (absolute paths), addresses or text; Push list: items
    bool textOnly = false; // Send: the items are text whatever they look like (standard input)
    bool printUrl = false; // SignIn: print the authorization address instead of opening it

    bool json = false; // Targets, List, Watch: one JSON object per line
    QString kind;      // Push: note, link, list, address or file
    QString to;        // Push, List: a target; Sms: the number
    QString from;      // List: a sender
    QString search;    // List
    int limit = 0;     // List: at most this many pushes; 0: all
    QString title;     // Push note, link, list
    QString body;      // Push note
    QString link;      // Push link: the address
    QString name;      // Push address
    QString address;   // Push address
    QString file;      // Push file: the path
    QString phone;     // Sms
    QString text;      // Sms
    QString help;      // Help
    QString error;     // Unknown

    // arguments without the program name and without the global options.
    static CommandLine parse(const QStringList &arguments);
    // Makes relative file arguments of `send` and `push file` absolute against the starting
    // folder, so the running instance (elsewhere) finds them.
    static QStringList resolvedForForwarding(const QStringList &arguments, const QString &cwd);
    // `send -` becomes `send --text CONTENT` with what standard input gave.
    static QStringList withStandardInput(const QStringList &arguments, const QString &input);
    // The overview of every command, for `lumrik --help`.
    static QString commandsHelp();

    // The scripting commands: the start stays connected until the instance has answered and
    // never becomes the instance itself.
    bool isScripting() const;
    // Commands whose start only talks to an instance, starting Lumrik first when none runs:
    // the scripting commands and sign-out.
    bool needsInstance() const;
    // Commands that print "Not signed in to Lumrik." while signed out.
    bool needsAccount() const;
};
