// Bytes arriving on the single-instance socket: framed messages, each read as a start's
// arguments.

#include "FuzzSupport.h"
#include "LocalMessage.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray received = FuzzSupport::bytes(data, size);
    QBuffer socket(&received);
    socket.open(QIODevice::ReadOnly);
    QByteArray payload;
    while (LocalMessage::take(&socket, &payload) == LocalMessage::Read::Complete) {
        FUZZ_CHECK(quint32(payload.size()) <= LocalMessage::MaxSize);
        QStringList arguments;
        LocalMessage::parseArguments(payload, &arguments);
    }
    return 0;
}
