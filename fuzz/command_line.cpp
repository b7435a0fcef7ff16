// A command line as a start of `lumrik` receives it: arguments separated by NUL bytes. Parsed,
// resolved for forwarding (paths made absolute) and parsed again, as the instance does.

#include "CommandLine.h"
#include "FuzzSupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList arguments =
        QString::fromUtf8(FuzzSupport::bytes(data, size)).split(QChar(u'\0'));
    const CommandLine first = CommandLine::parse(arguments);
    const QStringList forwarded =
        CommandLine::resolvedForForwarding(arguments, QStringLiteral("/home/user/work"));
    const CommandLine second = CommandLine::parse(forwarded);
    // Resolving changes where files are, never which command it is.
    FUZZ_CHECK(first.action == second.action);
    // Resolved arguments stay resolved.
    FUZZ_CHECK(CommandLine::resolvedForForwarding(forwarded, QStringLiteral("/elsewhere")) ==
               forwarded);
    CommandLine::parse(CommandLine::withStandardInput(forwarded, arguments.value(0)));
    return 0;
}
