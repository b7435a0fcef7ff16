#pragma once

#include <QString>
#include <QStringList>

// What the arguments of a `lumrik` start ask the running instance to do.
struct CommandLine {
    enum class Action { Reopen, AuthorizationCallback, Send, SignIn, SignOut, Unknown };

    Action action = Action::Reopen;
    QString url;           // AuthorizationCallback
    QStringList items;     // Send: files (absolute paths), addresses or text
    bool textOnly = false; // Send: the items are text whatever they look like (standard input)
    bool printUrl = false; // SignIn: print the authorization address instead of opening it

    // arguments without the program name and without options.
    static CommandLine parse(const QStringList &arguments);
    // Makes relative file arguments of `send` absolute against the starting folder, so the
    // running instance (elsewhere) finds them.
    static QStringList resolvedForForwarding(const QStringList &arguments, const QString &cwd);
    // `send -` becomes `send --text CONTENT` with what standard input gave.
    static QStringList withStandardInput(const QStringList &arguments, const QString &input);
};
