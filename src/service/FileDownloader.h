#pragma once

#include "ServiceTransfer.h"
#include "TransferProgress.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;

// Fetches the file of a file push into the downloads folder under a free name and reports the
// saved file's location. Follows the outcome contract of ServiceTransfer.
class FileDownloader : public ServiceTransfer
{
    Q_OBJECT
public:
    // Gives the folder to save into, asked when the file is complete.
    using FolderSource = std::function<QString()>;

    static QPointer<FileDownloader> initWithURLString(QNetworkAccessManager *network,
                                                      const QString &url, const QString &filename,
                                                      ResultCallback rc, ProgressHandler progress,
                                                      FolderSource downloadsFolder);

    // The name's last path component, or null when it has none usable ("", ".", "..").
    static QString lastComponent(const QString &name);
    // The first name at which nothing exists in `folder`: the name itself, else
    // "stem (N).extension" for N = 1, 2, ...
    static QString freeName(const QString &folder, const QString &name);
    // Removes the temporary files that downloads cut short by a killed run left in `folder`.
    static void removeLeftovers(const QString &folder);

private:
    FileDownloader(QNetworkAccessManager *network, const QString &filename, ResultCallback rc,
                   ProgressHandler progress, FolderSource downloadsFolder);
    void startConnection(const QString &url);
    void responseHead();
    void dataReceived();
    void connectionDidFinishLoading();
    // Writes filedata into the folder; the saved path, or null when the write failed.
    QString writeFile(const QString &folder);

    void fail(const QJsonValue &envelope);
    // The received bytes are dropped.
    void cancelled() override;

    ProgressHandler progressback;
    QString file_name;
    QByteArray filedata;
    qint64 totalSize = 0;
    QString mimetype;
    FolderSource downloadsFolder;
    bool headSeen = false;
};
