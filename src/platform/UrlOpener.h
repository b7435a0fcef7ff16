#pragma once

#include <QUrl>

// Opens an address in the user's browser; tests install one that records it.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};
