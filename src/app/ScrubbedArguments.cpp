#include "ScrubbedArguments.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

bool isCallback(const char *arg)
{
    return arg && ::strncasecmp(arg, "lumrik:", 7) == 0;
}

// What the earliest scrub took: an argument's place in argv and a copy of it.
std::vector<std::pair<const char *, std::string>> &takenAtLoad()
{
    static std::vector<std::pair<const char *, std::string>> taken;
    return taken;
}

// Runs before any shared library's initialisation (Qt's static initialisers included), as soon
// as the dynamic loader has done its work: the token is readable only until then. Only plain
// C and the standard library here: nothing else is initialised yet.
void scrubAtLoad(int argc, char **argv, char **)
{
    for (int i = 1; i < argc; ++i) {
        if (!isCallback(argv[i]))
            continue;
        takenAtLoad().emplace_back(argv[i], std::string(argv[i]));
        std::memset(argv[i], 0, std::strlen(argv[i]));
    }
}

// The executable's .preinit_array, which glibc calls with (argc, argv, envp) before the
// libraries' own initialisers. This file is linked into the lumrik executable by main's use of
// ScrubbedArguments.
__attribute__((section(".preinit_array"),
               used)) void (*const scrubAtLoadEntry)(int, char **, char **) = &scrubAtLoad;

} // namespace

ScrubbedArguments ScrubbedArguments::scrub(int argc, char **argv)
{
    ScrubbedArguments result;
    for (const auto &[where, original] : takenAtLoad())
        result.taken.emplace_back(where, QString::fromLocal8Bit(original.c_str()));
    takenAtLoad().clear();
    // Whatever the early scrub did not see (a program that calls main itself, as tests do).
    for (int i = 1; i < argc; ++i) {
        char *arg = argv[i];
        if (!isCallback(arg))
            continue;
        result.taken.emplace_back(arg, QString::fromLocal8Bit(arg));
        std::memset(arg, 0, std::strlen(arg));
    }
    return result;
}

QStringList ScrubbedArguments::restore(int argc, char **argv) const
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        QString text = QString::fromLocal8Bit(argv[i]);
        // The pointer tells a scrubbed argument apart from one that was empty from the start.
        for (const auto &[where, original] : taken) {
            if (where == argv[i])
                text = original;
        }
        arguments.append(text);
    }
    return arguments;
}
