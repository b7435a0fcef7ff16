#include "FileDownloader.h"

#include "HttpStatus.h"
#include "NetworkAccess.h"
#include "ServiceLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMimeType>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Temporary files beside the target, which take the target's name when complete.
const QString kTemporaryPrefix = QStringLiteral(".lumrik-download-");
// What the network thread may hold unread, and what is moved to the file at a time.
constexpr qint64 kReadBufferSize = 1024 * 1024;
constexpr qint64 kPieceSize = 256 * 1024;

// umask() can only be read by setting it, which races with other threads creating files: it is
// read from /proc, else taken once during static initialisation, before any thread runs.
const mode_t kStartupUmask = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}();

mode_t userUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            bool ok = false;
            const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
            if (ok)
                return mode_t(mask);
        }
    }
    return kStartupUmask;
}

QJsonObject envelope(const char *message)
{
    return QJsonObject{{u"error"_s, QJsonObject{{u"message"_s, QString::fromLatin1(message)}}}};
}

bool somethingAt(const QString &path)
{
    // A dangling symbolic link counts as taken too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "4 GB", "256 KB": the limit in the largest unit that divides it.
QString limitText(qint64 bytes)
{
    const struct {
        qint64 size;
        const char *unit;
    } units[] = {{1LL << 30, QT_TRANSLATE_NOOP("FileDownloader", "%1 GB")},
                 {1LL << 20, QT_TRANSLATE_NOOP("FileDownloader", "%1 MB")},
                 {1LL << 10, QT_TRANSLATE_NOOP("FileDownloader", "%1 KB")}};
    for (const auto &u : units) {
        if (bytes >= u.size && bytes % u.size == 0)
            return QCoreApplication::translate("FileDownloader", u.unit).arg(bytes / u.size);
    }
    return QCoreApplication::translate("FileDownloader", "%n bytes", nullptr, int(bytes));
}

} // namespace

FileDownloader::FileDownloader(QNetworkAccessManager *network, const QString &url,
                               const QString &filename, ResultCallback rc, ProgressHandler progress,
                               FolderSource folder, qint64 limit)
    : ServiceTransfer(network, QStringLiteral("file download"), std::move(rc)),
      onProgress(std::move(progress)), address(url), file_name(filename),
      downloadsFolder(std::move(folder)), sizeLimit(limit), stallCheck(new QTimer(this))
{
    connect(stallCheck, &QTimer::timeout, this, &FileDownloader::checkMoving);
    stallCheck->start(DefaultStallWindowMs);
}

void FileDownloader::setStallWindow(int milliseconds)
{
    stallCheck->start(milliseconds);
}

void FileDownloader::checkMoving()
{
    if (received - receivedAtCheck < StallMinimum) {
        qCWarning(lcService) << "file download stalled:" << received - receivedAtCheck << "bytes in"
                             << stallCheck->interval() << "ms";
        fail(envelope("Download stalled"));
        return;
    }
    receivedAtCheck = received;
}

FileDownloader::~FileDownloader() = default;

QString FileDownloader::lastComponent(const QString &name)
{
    const QString normalised = QDir::fromNativeSeparators(name);
    const QString last = normalised.mid(normalised.lastIndexOf(u'/') + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QString();
    return last;
}

QString FileDownloader::savedName(const QString &name)
{
    QString saved = lastComponent(name);
    if (saved.isNull())
        return QStringLiteral("download");
    for (QChar &c : saved) {
        if (c.category() == QChar::Other_Control || c == u'\\')
            c = u'_';
    }
    if (saved.startsWith(u'.'))
        saved[0] = u'_';
    return saved;
}

QString FileDownloader::automaticFolder(const QString &folder)
{
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (home.isEmpty() || QFileInfo(folder).canonicalFilePath() != home)
        return folder;
    return QDir(home).filePath(QStringLiteral("Downloads"));
}

QString FileDownloader::freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!somethingAt(dir.filePath(name)))
        return name;
    const int dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    for (qint64 n = 1;; ++n) {
        const QString candidate =
            QStringLiteral("%1 (%2).%3").arg(stem, QString::number(n), extension);
        if (!somethingAt(dir.filePath(candidate)))
            return candidate;
    }
}

void FileDownloader::start()
{
    const QUrl url(address);
    if (!canStart(url)) {
        failToStart();
        return;
    }
    const QNetworkRequest request = NetworkAccess::request(url);
    QNetworkReply *reply = network()->get(request);
    // The network thread waits while this much is unread, so a disk slower than the network
    // does not pile the body up in memory.
    reply->setReadBufferSize(kReadBufferSize);
    setConnection(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::responseHead);
    connect(reply, &QNetworkReply::readyRead, this, &FileDownloader::dataReceived);
    connect(reply, &QNetworkReply::finished, this, &FileDownloader::connectionDidFinishLoading);
}

void FileDownloader::responseHead()
{
    QNetworkReply *reply = connection();
    if (!reply || headSeen)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || HttpStatus::isRedirect(status.toInt()))
        return;
    if (!HttpStatus::isSuccess(status.toInt())) {
        fail(envelope("Could not download file."));
        return;
    }
    headSeen = true;
    // The announced length only feeds the progress report: nothing is sized from it.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    totalSize = length.isValid() ? qMax<qint64>(length.toLongLong(), 0) : 0;
    // The MIME type without its parameters ("text/plain; charset=utf-8" gives text/plain).
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    mimetype = contentType.section(u';', 0, 0).trimmed();
    if (mimetype.isEmpty())
        mimetype = u"application/octet-stream"_s;
    if (totalSize > sizeLimit) {
        failTooLarge();
        return;
    }
    if (!openTemporary())
        failWriting();
}

void FileDownloader::dataReceived()
{
    if (!connection())
        return;
    responseHead();
    // Before a usable head the bytes belong to a redirect or a failure.
    if (!connection() || !headSeen || !takeAvailable())
        return;
    if (onProgress && result.context)
        onProgress(received, totalSize, mimetype);
}

void FileDownloader::connectionDidFinishLoading()
{
    QNetworkReply *reply = connection();
    if (!reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !HttpStatus::isSuccess(status.toInt())) {
        fail(envelope("Could not download file."));
        return;
    }
    if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
        temporary.reset();
        finishWithError(NetworkAccess::errorOf(reply));
        return;
    }
    responseHead();
    if (!connection() || !takeAvailable())
        return;
    dropConnection();

    const QString path = commitFile();
    if (path.isNull()) {
        failWriting();
        return;
    }
    finishWithReply(QJsonObject{
        {u"file_path"_s, path}, {u"dir"_s, folder}, {u"name"_s, QFileInfo(path).fileName()}});
}

void FileDownloader::removeLeftovers(const QString &folder)
{
    // A file still being written is touched at least every transfer time-out; these are not.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-120);
    const QFileInfoList files = QDir(folder).entryInfoList(
        {kTemporaryPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (file.lastModified().toUTC() < before && QFile::remove(file.filePath()))
            qCInfo(lcService) << "removed a download left unfinished:" << file.fileName();
    }
}

bool FileDownloader::openTemporary()
{
    folder = downloadsFolder ? downloadsFolder() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Beside the target, so that the complete file takes its name in one rename.
    temporary = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(kTemporaryPrefix + QStringLiteral("XXXXXX")));
    return temporary->open();
}

bool FileDownloader::takeAvailable()
{
    QNetworkReply *reply = connection();
    while (reply && reply->bytesAvailable() > 0) {
        const QByteArray piece = reply->read(kPieceSize);
        if (piece.isEmpty())
            break;
        if (piece.size() > sizeLimit - received) {
            failTooLarge();
            return false;
        }
        // Flushed piece by piece, so that a full disk shows at the write that hit it.
        if (!temporary || temporary->write(piece) != piece.size() || !temporary->flush()) {
            failWriting();
            return false;
        }
        received += piece.size();
    }
    return true;
}

QString FileDownloader::commitFile()
{
    const QString name = savedName(file_name);
    if (!temporary)
        return QString();
    // On disk before it takes its name: a crash then leaves the complete file or none.
    if (!temporary->flush() || ::fsync(temporary->handle()) != 0)
        return QString();
    ::fchmod(temporary->handle(), 0666 & ~userUmask()); // as any new file of the user
    // The rename never replaces a file: when a name is taken in the meantime, the search
    // goes on.
    const QDir dir(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = dir.filePath(freeName(folder, name));
        if (temporary->rename(path)) {
            temporary->setAutoRemove(false);
            temporary.reset();
            return path;
        }
        if (!somethingAt(path))
            return QString(); // failed for another reason than a taken name
    }
    return QString();
}

void FileDownloader::fail(const QJsonValue &failure)
{
    temporary.reset();
    finishWithReply(failure);
}

void FileDownloader::failWriting()
{
    if (temporary && temporary->error() != QFileDevice::NoError)
        qCWarning(lcService).noquote()
            << "file download could not be saved:" << temporary->errorString();
    fail(QJsonObject{{u"error"_s, QJsonObject{{u"message"_s, tr("Could not save file.")},
                                              {u"title"_s, tr("Write error")}}}});
}

void FileDownloader::failTooLarge()
{
    qCWarning(lcService).noquote()
        << "file download stopped: the file is larger than the limit of" << sizeLimit << "bytes";
    const QString message =
        tr("The file is larger than %1, the most Lumrik downloads.").arg(limitText(sizeLimit));
    fail(QJsonObject{
        {u"error"_s, QJsonObject{{u"message"_s, message}, {u"title"_s, tr("File too large")}}}});
}

void FileDownloader::cancelled()
{
    temporary.reset();
}

#include "moc_FileDownloader.cpp"
