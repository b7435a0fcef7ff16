#pragma once

#include <QString>

class SimRouter;

// Pictures of people, client applications and channels that account files name by path
// ("image_url": "/images/avatars/3.png"):
//   GET /images/FOLDER/NAME.png   a 128 x 128 PNG, a figure on a colour made from the path.
class SimPictures
{
public:
    static constexpr int Side = 128;

    // "/images/<folder>/<name, percent-encoded>.png"
    static QString path(const QString &folder, const QString &name);
    static void install(SimRouter *router);
};
