// What `lumrik send` or a drop hands over: sorted into a file, an address or text.

#include "FuzzSupport.h"
#include "ShareRouter.h"

#include <QFileInfo>
#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString argument = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const ShareRouter::Item item = ShareRouter::classify(argument);
    switch (item.kind) {
    case ShareRouter::Kind::File:
        FUZZ_CHECK(QFileInfo(item.value).isFile());
        break;
    case ShareRouter::Kind::URL: {
        const QString scheme = QUrl(item.value).scheme().toLower();
        FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                   scheme == QLatin1String("mailto"));
        break;
    }
    case ShareRouter::Kind::Text:
    case ShareRouter::Kind::MissingFile:
        break;
    }
    return 0;
}
