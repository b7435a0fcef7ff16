#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The browser starts `lumrik lumrik://oauth#access_token=...`, and every local user can read a
// process's arguments in /proc/PID/cmdline. scrub() takes each lumrik: argument out of the
// process's argument memory at once; restore() gives the parser the arguments back.
class ScrubbedArguments
{
public:
    // Keeps a copy of every argument that starts with "lumrik:" and overwrites it in argv with
    // NUL bytes.
    static ScrubbedArguments scrub(int argc, char **argv);
    // The arguments left in argv (QApplication may have taken its own out since), with the
    // scrubbed ones put back.
    QStringList restore(int argc, char **argv) const;

private:
    std::vector<std::pair<const char *, QString>> taken;
};
