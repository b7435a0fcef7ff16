// Addresses from pushes on their way to the system's URL handler, and the static map address
// built from a pushed street address.

#include "DetailsPane.h"
#include "FuzzSupport.h"
#include "OpenableUrl.h"

#include <QUrlQuery>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    OpenableUrl::escaped(text);
    const QUrl url = OpenableUrl::forClick(text);
    if (url.isValid()) {
        // One click opens a web page or a message to write, nothing else.
        const QString scheme = url.scheme().toLower();
        FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                   scheme == QLatin1String("mailto"));
        if (scheme == QLatin1String("mailto")) {
            for (const auto &item : QUrlQuery(url).queryItems()) {
                const QString field = item.first.toLower();
                FUZZ_CHECK(field == QLatin1String("subject") || field == QLatin1String("body") ||
                           field == QLatin1String("cc"));
            }
        }
    }
    // The address is one query value: it cannot end the query or start a fragment.
    const QUrl map(DetailsPane::staticMapAddress(QStringLiteral("https://maps.test"), text));
    FUZZ_CHECK(map.host() == QLatin1String("maps.test"));
    FUZZ_CHECK(!map.hasFragment());
    return 0;
}
