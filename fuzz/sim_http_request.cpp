// Bytes a client sends to the local service: requests one after another on one connection, each
// a head and a Content-Length body, as the connection reads them.

#include "FuzzSupport.h"
#include "SimHttpHead.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray buffer = FuzzSupport::bytes(data, size);
    while (true) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        const SimHttpHead head = SimHttpHead::parse(buffer.left(end));
        buffer.remove(0, end + 4);
        if (!head.isValid()) {
            FUZZ_CHECK(head.errorStatus >= 400 && !head.errorMessage.isEmpty());
            break;
        }
        FUZZ_CHECK(head.contentLength >= 0);
        FUZZ_CHECK(head.request.target.startsWith('/'));

        // What the router and the handlers read of a request.
        SimHttpRequest request = head.request;
        const qint64 length = qMin<qint64>(head.contentLength, buffer.size());
        request.body = buffer.left(qsizetype(length));
        buffer.remove(0, qsizetype(length));
        request.segments();
        request.path();
        request.queryValue(QStringLiteral("modified_after"));
        request.hasQueryValue(QStringLiteral("cursor"));
        request.header("Authorization");
        if (!head.keepAlive)
            break;
    }
    return 0;
}
