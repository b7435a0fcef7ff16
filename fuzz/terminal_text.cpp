// Text from outside (a friend's note, a phone's notification) on its way to a terminal: the
// fields of one line are separated by NUL bytes.

#include "CommandTexts.h"
#include "FuzzSupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList fields =
        QString::fromUtf8(FuzzSupport::bytes(data, size)).split(QChar(u'\0'));
    const QString line = CommandTexts::line(fields);
    // One line, a tab between fields, and no other control character a terminal would act on.
    FUZZ_CHECK(line.endsWith(QLatin1Char('\n')));
    FUZZ_CHECK(line.count(QLatin1Char('\n')) == 1);
    FUZZ_CHECK(line.count(QLatin1Char('\t')) == fields.size() - 1);
    for (const QChar c : line)
        FUZZ_CHECK(c.category() != QChar::Other_Control || c == u'\t' || c == u'\n');
    for (const QChar c : CommandTexts::visible(fields.constFirst()))
        FUZZ_CHECK(c.category() != QChar::Other_Control);
    return 0;
}
