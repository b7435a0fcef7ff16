// A listing reply from the service: its cursor read, and the next page's address built from it.

#include "FuzzSupport.h"
#include "ListingPage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject reply = QJsonDocument::fromJson(FuzzSupport::bytes(data, size)).object();
    const QString cursor = ListingPage::cursorOf(reply);
    ListingPage::isActive(reply);
    const double modified = reply.value(QLatin1String("modified")).toDouble();
    const QString address = ListingPage::address(QStringLiteral("http://127.0.0.1:1/v2"),
                                                 QStringLiteral("/pushes"), 500, cursor, modified);
    // The cursor comes from the service: it can add no query item of its own to the address.
    const QUrlQuery query{QUrl(address)};
    FUZZ_CHECK(query.allQueryItemValues(QStringLiteral("limit")).size() == 1);
    FUZZ_CHECK(query.allQueryItemValues(QStringLiteral("modified_after")).size() == 1);
    FUZZ_CHECK(query.allQueryItemValues(QStringLiteral("cursor")).size() ==
               (cursor.isNull() ? 0 : 1));
    return 0;
}
