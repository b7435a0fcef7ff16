#pragma once

#include "ResultCallback.h"
#include "TransferProgress.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkReply;

// Fetches the file of a file push into the downloads folder under a free name and reports the
// saved file's location. Starts when made and owns itself until its outcome has been reported
// or it was cancelled.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    // Gives the folder to save into, asked when the file is complete.
    using FolderSource = std::function<QString()>;

    static QPointer<FileDownloader> initWithURLString(const QString &url, const QString &filename,
                                                      ResultCallback rc, ProgressHandler progress,
                                                      FolderSource downloadsFolder);

    // Stops the transfer and drops the received bytes; no handler is called afterwards.
    void cancel();

    // The name's last path component, or null when it has none usable ("", ".", "..").
    static QString lastComponent(const QString &name);
    // The first name at which nothing exists in `folder`: the name itself, else
    // "stem (N).extension" for N = 1, 2, ...
    static QString freeName(const QString &folder, const QString &name);

private:
    FileDownloader(const QString &filename, ResultCallback rc, ProgressHandler progress,
                   FolderSource downloadsFolder);
    void startConnection(const QString &url);
    void reportStartFailure();
    void responseHead();
    void dataReceived();
    void connectionDidFinishLoading();
    // Writes filedata into the folder; the saved path, or null when the write failed.
    QString writeFile(const QString &folder);

    void reportReply(const QJsonValue &reply);
    void dropConnection();
    void end();

    ProgressHandler progressback;
    QString file_name;
    QByteArray filedata;
    qint64 totalSize = 0;
    QString mimetype;
    QPointer<QNetworkReply> connection;
    ResultCallback result;
    FolderSource downloadsFolder;
    bool headSeen = false;
    bool startFailurePending = false;
    bool ended = false;
};
