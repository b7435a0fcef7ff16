// An upload to the local service's file storage. The input's first line is the Content-Type
// header's value, the rest the body.

#include "FuzzSupport.h"
#include "SimMultipart.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? input : input.left(newline);
    const QByteArray body = newline < 0 ? QByteArray() : input.mid(newline + 1);

    SimMultipart multipart;
    if (!multipart.parse(body, SimMultipart::boundaryOf(contentType))) {
        FUZZ_CHECK(multipart.parts().isEmpty() && !multipart.error().isEmpty());
        return 0;
    }
    // The storage cuts each part's bytes out of the body by these: they must lie inside it,
    // in order, without overlapping.
    FUZZ_CHECK(!multipart.parts().isEmpty());
    qsizetype previousEnd = 0;
    for (const SimMultipart::Part &part : multipart.parts()) {
        FUZZ_CHECK(part.offset >= previousEnd && part.length >= 0);
        FUZZ_CHECK(part.offset + part.length <= body.size());
        previousEnd = part.offset + part.length;
    }
    return 0;
}
