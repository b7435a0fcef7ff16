// A phone book reply from the service, as the SMS window takes its entries from it.

#include "ComposeSmsDialog.h"
#include "FuzzSupport.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument reply = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    const auto entries = ComposeSmsDialog::phonebookFrom(
        reply.isArray() ? QJsonValue(reply.array()) : QJsonValue(reply.object()));
    // Sorted by their shown text, case-insensitively.
    for (qsizetype i = 1; i < entries.size(); ++i)
        FUZZ_CHECK(entries.at(i - 1).name.compare(entries.at(i).name, Qt::CaseInsensitive) <= 0);
    return 0;
}
