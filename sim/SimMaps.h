#pragma once

#include "SimHttpRequest.h"
#include "SimHttpResponse.h"

#include <QString>

class SimRouter;

// Stands in for the two public map services that address pushes lead to, on the service's own
// port under "/maps/":
//   GET /maps/static/maps/api/staticmap?center=..&size=WxH&scale=S&markers=color:C|..
//       (also /maps/api/staticmap) a PNG of W*S by H*S pixels: a plain street pattern made
//       from the centre text, with a marker of colour C in the middle.
//   GET /maps/search?q=ADDRESS (also /maps/search/) a small HTML page about the address.
// The requests land in the request log like any other, their target byte for byte.
class SimMaps
{
public:
    // Path prefixes that go in front of the services' own paths.
    static QString staticMapPrefix() { return QStringLiteral("/maps/static"); }
    static QString searchPath() { return QStringLiteral("/maps/search"); }
    // Largest picture side in pixels, after scaling.
    static constexpr int MaxSide = 2048;

    static void install(SimRouter *router);

private:
    static SimHttpResponse staticMap(const SimHttpRequest &request);
    static SimHttpResponse searchPage(const SimHttpRequest &request);
};
