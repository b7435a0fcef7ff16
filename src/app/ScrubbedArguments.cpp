#include "ScrubbedArguments.h"

#include <cstring>
#include <strings.h>

ScrubbedArguments ScrubbedArguments::scrub(int argc, char **argv)
{
    ScrubbedArguments result;
    for (int i = 1; i < argc; ++i) {
        char *arg = argv[i];
        if (!arg || ::strncasecmp(arg, "lumrik:", 7) != 0)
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
