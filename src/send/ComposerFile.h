#pragma once

#include "Alert.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

// The file a send form holds: a chosen file streamed from disk when sending, or content handed over
// in memory (which wins when both exist). The panel and the send window choose files by
// slightly different rules; each rule returns the alert to show, if any, and leaves the state
// as it was when it refuses.
class ComposerFile
{
public:
    static constexpr qint64 MaxSize = 20 * 1024 * 1024;

    // What an upload sends: the file at `file`, read as it is sent, or else `bytes`.
    struct Content {
        QUrl file;
        QByteArray bytes;
        QString name;
        QString type;
        QIcon icon;
        quint64 size = 0;
    };

    static Alert readError();
    static Alert tooBig();

    // Panel: a chosen file (null: none).
    std::optional<Alert> setFileURL(const QUrl &url);
    // Panel: content handed over in memory.
    std::optional<Alert> setFileData(const QByteArray &bytes, const QString &type,
                                     const QString &name);
    // Send window: a dropped or chosen file; sets the name shown.
    std::optional<Alert> didDropFile(const QUrl &url);
    // Send window: a dropped image, sent as PNG.
    std::optional<Alert> didDropImage(const QImage &image, const QString &name);
    void clear();

    bool hasContent() const { return !fileURL.isEmpty() || isSharingData; }
    // The panel's content: name and type from the file or the in-memory content.
    std::optional<Content> panelContent(std::optional<Alert> *alert) const;
    // The send window's content, sent under `fileName`.
    std::optional<Content> windowContent(const QString &fileName,
                                         std::optional<Alert> *alert) const;

    QUrl fileURL;
    bool isSharingData = false;
    QByteArray data;
    QString type;
    QString name;
    QIcon icon;
    quint64 size = 0;

private:
    // The size of a regular file within the limit.
    std::optional<qint64> checkFile(const QUrl &url, std::optional<Alert> *alert) const;
};
