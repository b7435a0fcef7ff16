#pragma once

#include <QString>
#include <functional>

// Progress of an upload or a download: bytes done, bytes in total (0 when unknown) and the
// MIME type of the content (null for uploads).
using ProgressHandler = std::function<void(qint64 done, qint64 total, const QString &type)>;
