// Bytes arriving on the single-instance socket: framed requests from a start, and framed
// replies read back by the start.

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
    const QByteArray received = FuzzSupport::bytes(data, size);
    QByteArrayView rest(received);
    for (;;) {
        const LocalMessage::Request r = LocalMessage::readRequest(rest);
        if (r.error == LocalMessage::Request::Error::Incomplete ||
            r.error == LocalMessage::Request::Error::Oversized)
            break;
        FUZZ_CHECK(r.consumed >= 4 && r.consumed <= rest.size());
        FUZZ_CHECK(r.ok() || !r.errorText().isEmpty());
        rest = rest.sliced(r.consumed);
    }
    // What a start reads back from the instance goes through the same framing.
    QBuffer socket;
    socket.setData(received);
    socket.open(QIODevice::ReadOnly);
    QByteArray payload;
    while (LocalMessage::take(&socket, &payload) == LocalMessage::Read::Complete) {
        FUZZ_CHECK(quint32(payload.size()) <= LocalMessage::MaxSize);
        LocalMessage::parseReply(payload);
    }
    return 0;
}
