#pragma once

#include "ServiceTransfer.h"
#include "TransferProgress.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QTemporaryFile;
class QTimer;

// Fetches the file of a file push into the downloads folder under a free name and reports the
// saved file's location. The body goes to a temporary file beside the target as it arrives,
// so memory stays flat whatever the size. Follows the outcome contract of ServiceTransfer.
class FileDownloader : public ServiceTransfer
{
    Q_OBJECT
public:
    // Gives the folder to save into, asked when the reply's head has arrived.
    using FolderSource = std::function<QString()>;

    // The most a download may bring. The file's address and its announced size both come from
    // whoever sent the push, so neither bounds it; other clients send files far above our own
    // 20 MiB send limit, hence a generous fixed cap.
    static constexpr qint64 DefaultSizeLimit = 4LL * 1024 * 1024 * 1024;
    // A download that moves less than this in a window fails as stalled: the transfer time-out
    // alone restarts with every byte, so a server sending a byte now and then would hold a
    // download slot for ever.
    static constexpr qint64 StallMinimum = 1024;
    static constexpr int DefaultStallWindowMs = 30 * 1000;

    FileDownloader(QNetworkAccessManager *network, const QString &url, const QString &filename,
                   ResultCallback rc, ProgressHandler progress, FolderSource downloadsFolder,
                   qint64 sizeLimit = DefaultSizeLimit);
    // Self-owned from here: deleted once its outcome has been reported or after cancel().
    void start();
    ~FileDownloader() override;
    void setStallWindow(int milliseconds);

    // The name's last path component, or null when it has none usable ("", ".", "..").
    static QString lastComponent(const QString &name);
    // The name a pushed file is saved under: its last component, with control characters and
    // backslashes made "_" and a leading dot too (a hidden ".profile" or ".gitconfig" would
    // act on the user's behalf unseen); "download" when the name has no usable component.
    static QString savedName(const QString &name);
    // Where automatic downloads go when `folder` is the downloads folder: never the home folder
    // itself, whose dotfiles shells and tools read, but its "Downloads" folder instead.
    static QString automaticFolder(const QString &folder);
    // The first name at which nothing exists in `folder`: the name itself, else
    // "stem (N).extension" for N = 1, 2, ...
    static QString freeName(const QString &folder, const QString &name);
    // Removes the temporary files that downloads cut short by a killed run left in `folder`.
    static void removeLeftovers(const QString &folder);

private:
    void responseHead();
    void dataReceived();
    void connectionDidFinishLoading();
    // Opens the temporary file in the downloads folder; false when the file cannot be saved.
    bool openTemporary();
    // Appends what the reply holds to the temporary file; false once the download has failed.
    bool takeAvailable();
    // Gives the complete temporary file a free name; the saved path, or null when that failed.
    QString commitFile();

    void fail(const QJsonValue &envelope);
    void failWriting();
    void failTooLarge();
    void checkMoving();
    // The temporary file goes.
    void cancelled() override;

    ProgressHandler onProgress;
    const QString address;
    QString file_name;
    qint64 received = 0;
    qint64 totalSize = 0;
    QString mimetype;
    FolderSource downloadsFolder;
    const qint64 sizeLimit;
    QString folder;
    std::unique_ptr<QTemporaryFile> temporary;
    bool headSeen = false;
    QTimer *stallCheck;
    qint64 receivedAtCheck = 0;
};
