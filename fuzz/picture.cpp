// A picture from outside (a pushed file, a mirrored icon, an account picture) decoded by the
// one picture loader.

#include "FuzzSupport.h"
#include "PictureLoader.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage image = PictureLoader::fromData(FuzzSupport::bytes(data, size));
    FUZZ_CHECK(image.isNull() ||
               qint64(image.width()) * image.height() * 4 <= PictureLoader::MaxDecodedBytes);
    return 0;
}
