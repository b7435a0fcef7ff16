#include "FileDownloader.h"

#include "NetworkAccess.h"
#include "ServiceLog.h"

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
#include <QUrl>
#include <sys/stat.h>

namespace {

// Temporary files beside the target, which take the target's name when complete.
const QString kTemporaryPrefix = QStringLiteral(".lumrik-download-");

mode_t userUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 208;
}

bool isRedirectStatus(int status)
{
    return status >= 300 && status <= 399;
}

QJsonObject envelope(const char *message)
{
    return QJsonObject{{s("error"), QJsonObject{{s("message"), s(message)}}}};
}

bool somethingAt(const QString &path)
{
    // A dangling symbolic link counts as taken too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

FileDownloader::FileDownloader(QNetworkAccessManager *network, const QString &filename,
                               ResultCallback rc, ProgressHandler progress, FolderSource folder)
    : ServiceTransfer(network, QStringLiteral("file download"), std::move(rc)),
      progressback(std::move(progress)), file_name(filename), downloadsFolder(std::move(folder))
{}

QPointer<FileDownloader>
FileDownloader::initWithURLString(QNetworkAccessManager *network, const QString &url,
                                  const QString &filename, ResultCallback rc,
                                  ProgressHandler progress, FolderSource downloadsFolder)
{
    // Self-owned: deleted once its outcome has been reported or after cancel().
    auto *downloader = new FileDownloader(network, filename, std::move(rc), std::move(progress),
                                          std::move(downloadsFolder));
    downloader->startConnection(url);
    return downloader;
}

QString FileDownloader::lastComponent(const QString &name)
{
    const QString normalised = QDir::fromNativeSeparators(name);
    const QString last = normalised.mid(normalised.lastIndexOf(u'/') + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") ||
        last.contains(u'\0'))
        return QString();
    return last;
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

void FileDownloader::startConnection(const QString &urlText)
{
    const QUrl url(urlText);
    if (!canStart(url)) {
        failToStart();
        return;
    }
    const QNetworkRequest request = NetworkAccess::request(url);
    filedata = QByteArray();
    QNetworkReply *reply = network()->get(request);
    setConnection(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::responseHead);
    connect(reply, &QNetworkReply::readyRead, this, &FileDownloader::dataReceived);
    connect(reply, &QNetworkReply::finished, this, &FileDownloader::connectionDidFinishLoading);
}

void FileDownloader::responseHead()
{
    QNetworkReply *reply = connection();
    if (!reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isRedirectStatus(status.toInt()))
        return;
    if (!isSuccessStatus(status.toInt())) {
        fail(envelope("Could not download file."));
        return;
    }
    headSeen = true;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    totalSize = length.isValid() ? length.toLongLong() : 0;
    // The MIME type without its parameters ("text/plain; charset=utf-8" gives text/plain).
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    mimetype = contentType.section(u';', 0, 0).trimmed();
    if (mimetype.isEmpty())
        mimetype = s("application/octet-stream");
    filedata.clear();
    if (totalSize > 0)
        filedata.reserve(totalSize);
}

void FileDownloader::dataReceived()
{
    if (!connection())
        return;
    if (!headSeen)
        responseHead();
    if (!connection())
        return;
    filedata += connection()->readAll();
    if (progressback && result.sender)
        progressback(filedata.size(), totalSize, mimetype);
}

void FileDownloader::connectionDidFinishLoading()
{
    QNetworkReply *reply = connection();
    if (!reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isSuccessStatus(status.toInt())) {
        fail(envelope("Could not download file."));
        return;
    }
    if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
        filedata = QByteArray();
        finishWithError(NetworkAccess::errorOf(reply));
        return;
    }
    if (!headSeen)
        responseHead();
    filedata += reply->readAll();
    dropConnection();

    const QString folder = downloadsFolder ? downloadsFolder() : QString();
    const QString path = writeFile(folder);
    filedata = QByteArray();
    if (path.isNull()) {
        QJsonObject error{{s("message"), s("Could not save file.")},
                          {s("title"), s("Write error")}};
        finishWithReply(QJsonObject{{s("error"), error}});
        return;
    }
    finishWithReply(QJsonObject{
        {s("file_path"), path}, {s("dir"), folder}, {s("name"), QFileInfo(path).fileName()}});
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

QString FileDownloader::writeFile(const QString &folder)
{
    const QString name = lastComponent(file_name);
    if (name.isNull() || folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    const QDir dir(folder);
    // The bytes go into a temporary file beside the target, which takes the free name only
    // when complete. The rename never replaces a file: when a name is taken in the meantime,
    // the search goes on.
    QTemporaryFile temporary(dir.filePath(kTemporaryPrefix + QStringLiteral("XXXXXX")));
    if (!temporary.open() || temporary.write(filedata) != filedata.size() || !temporary.flush())
        return QString();
    ::fchmod(temporary.handle(), 0666 & ~userUmask()); // as any new file of the user
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = dir.filePath(freeName(folder, name));
        if (temporary.rename(path)) {
            temporary.setAutoRemove(false);
            return path;
        }
        if (!somethingAt(path))
            return QString(); // failed for another reason than a taken name
    }
    return QString();
}

void FileDownloader::fail(const QJsonValue &failure)
{
    filedata = QByteArray();
    finishWithReply(failure);
}

void FileDownloader::cancelled()
{
    filedata = QByteArray();
}
