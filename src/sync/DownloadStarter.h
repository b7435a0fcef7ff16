#pragma once

#include <QString>

// Starts the download of a pushed file; the layer that shows transfer windows implements it.
class DownloadStarter
{
public:
    virtual ~DownloadStarter() = default;
    // An automatic download was not asked for by a click: it never takes the focus and never
    // lands in the home folder itself.
    virtual void startDownload(const QString &url, const QString &fileName,
                               bool automatic = false) = 0;
};
