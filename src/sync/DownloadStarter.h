#pragma once

#include <QString>

// Starts the download of a pushed file; the layer that shows transfer windows implements it.
class DownloadStarter
{
public:
    virtual ~DownloadStarter() = default;
    virtual void startDownload(const QString &url, const QString &fileName) = 0;
};
