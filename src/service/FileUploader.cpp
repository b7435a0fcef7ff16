/*
 * Uploads a file and pushes it to a target in three requests, each begun once the one before has
 * succeeded. start asks the API for an upload address, requestDone posts the file there as a
 * multipart form, and pushFile creates the push with the file_url from the first reply. pushWorker
 * holds the running API request and connection() the storage one. The local file is removed, if
 * that was asked for, before each outcome reported here and before the push is sent.
 */
#include "FileUploader.h"

#include "HttpStatus.h"
#include "NetworkAccess.h"
#include "OrvendelAPI.h"
#include "StartedJob.h"

#include <QBuffer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Header text from elsewhere must not end the header line it is written into.
QByteArray withoutLineBreaks(QByteArray text)
{
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    return text;
}

} // namespace

FileUploader::FileUploader(QNetworkAccessManager *network, const QString &key,
                           const QString &apiBase, const QString &pushto, int devicetype,
                           const QString &filename, const QString &filetype, ResultCallback rc,
                           ProgressHandler progress)
    : ServiceTransfer(network, QStringLiteral("file upload"), std::move(rc)), key(key),
      apiBase(apiBase), device_iden(pushto), device_type(devicetype), file_name(filename),
      file_type(filetype), onProgress(std::move(progress))
{}

// Makes a name fit for a quoted header parameter: a"b becomes a\"b. Quotes are escaped after
// backslashes, since the other order would double the backslash just added and leave the quote
// bare.
QByteArray FileUploader::headerSafeName(const QString &name)
{
    QByteArray safe = withoutLineBreaks(name.toUtf8());
    safe.replace('\\', "\\\\"); // first: a name ending in \ would escape the closing quote
    safe.replace('"', "\\\"");
    return safe;
}

QByteArray FileUploader::fieldText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().toUtf8();
    case QJsonValue::Double:
        // Plain decimal digits, never an exponent: 1700000000, 0.25.
        return QByteArray::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    // Nested values travel as compact JSON text, as a form field can hold nothing but bytes.
    case QJsonValue::Array:
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::Object:
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // Null and undefined give an empty value; buildBody still sends the field.
    default:
        return QByteArray();
    }
}

void FileUploader::start()
{
    const QJsonObject request{{u"file_name"_s, file_name}, {u"file_type"_s, file_type}};
    auto *worker =
        new OrvendelWorker(network(), apiBase + u"/upload-request"_s, "POST", key,
                           ResultCallback(
                               this, [this](const QJsonValue &reply) { requestDone(reply); },
                               [this](const ServiceError &error) { requestError(error); }));
    worker->setBody(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    pushWorker = started(worker);
}

void FileUploader::requestDone(const QJsonValue &reply)
{
    // The worker has delivered its reply, so a later cancel must not reach for it.
    pushWorker = nullptr;
    const QJsonObject object = reply.toObject();
    // An error reported by the server goes to the caller unchanged.
    if (object.contains(u"error"_s)) {
        removeFileIfAsked();
        finishWithReply(reply);
        return;
    }
    const QJsonValue data = object.value(u"data"_s);
    const QJsonValue uploadUrl = object.value(u"upload_url"_s);
    // A reply that is not an object has become an empty one above and fails here as well.
    if (!data.isObject() || !uploadUrl.isString()) {
        fail("Unexpected response from server.");
        return;
    }
    // Held by a unique_ptr so that the return for an unusable address below frees the form and the
    // device it owns.
    std::unique_ptr<QHttpMultiPart> body(buildBody(data.toObject()));
    if (!body) {
        fail("Could not read file.");
        return;
    }
    const QUrl url(uploadUrl.toString());
    if (!canStart(url)) {
        fail("Could not start a connection.");
        return;
    }
    QNetworkRequest request(url);
    // Must name the same boundary that buildBody sets on the form, or the receiver cannot split
    // the body.
    request.setRawHeader("Content-Type", QByteArray("multipart/form-data; boundary=") + Boundary);
    // Kept for pushFile, which needs its file_url once storage has the file.
    requestResult = object;
    QNetworkReply *storage = network()->post(request, body.get());
    // The form is read while the request runs, so it must live as long as the reply and is handed
    // to it.
    body.release()->setParent(storage);
    // The buffer in the form keeps its own share of the bytes, so they are freed with the reply.
    file_data = QByteArray();
    setConnection(storage);
    connect(storage, &QNetworkReply::metaDataChanged, this, &FileUploader::storageMetaData);
    connect(storage, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // Qt gives a total of -1 when the size is unknown; such signals are dropped.
        if (total > 0 && onProgress && result.context)
            onProgress(sent, total, QString());
    });
    connect(storage, &QNetworkReply::finished, this, &FileUploader::storageFinished);
}

void FileUploader::requestError(const ServiceError &error)
{
    pushWorker = nullptr;
    removeFileIfAsked();
    finishWithError(error);
}

// Builds the form from the fields in data followed by the file, read from file_url or, when that
// is empty, from file_data. The caller owns the result, which in turn owns the content device.
// Returns null when there is no content, the URL is not local or the device does not open.
QHttpMultiPart *FileUploader::buildBody(const QJsonObject &data)
{
    QIODevice *content = nullptr;
    if (file_url.isEmpty()) {
        // Null means that no data was given; an empty array that is not null is uploaded as an
        // empty file.
        if (file_data.isNull())
            return nullptr;
        auto *buffer = new QBuffer;
        buffer->setData(file_data);
        content = buffer;
    } else {
        if (!file_url.isLocalFile())
            return nullptr;
        content = new QFile(file_url.toLocalFile());
    }
    // The network stack reads the content from the device in pieces as it sends.
    if (!content->open(QIODevice::ReadOnly)) {
        // Nothing owns the device yet, as it gets its parent further down.
        delete content;
        return nullptr;
    }

    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->setBoundary(Boundary);
    content->setParent(body);
    // A content-type entry is used twice: as a field here and as the header of the file part
    // below.
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        QHttpPart field;
        field.setRawHeader("Content-Disposition",
                           "form-data; name=\"" + headerSafeName(it.key()) + '"');
        field.setBody(fieldText(it.value()));
        body->append(field);
    }
    QHttpPart file;
    file.setRawHeader("Content-Disposition",
                      "form-data; name=\"file\"; filename=\"" + headerSafeName(file_name) + '"');
    // Never null: a null value would drop the header, and the line is sent even when empty.
    QByteArray contentType("");
    contentType += withoutLineBreaks(data.value(u"content-type"_s).toString().toUtf8());
    file.setRawHeader("Content-Type", contentType);
    file.setBodyDevice(content);
    body->append(file);
    return body;
}

void FileUploader::storageMetaData()
{
    if (!connection())
        return;
    const QVariant status = connection()->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A refusal ends the upload as soon as the head arrives, without waiting for the rest. A 403
    // fails here, while a 307 is let through because another response may follow; if it is still
    // the status at the end, storageFinished fails it.
    if (status.isValid() && !HttpStatus::isSuccess(status.toInt()) &&
        !HttpStatus::isRedirect(status.toInt()))
        fail("Unexpected response from server.");
}

void FileUploader::storageFinished()
{
    QNetworkReply *reply = connection();
    if (!reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before error(), because Qt sets an error for statuses such as 403 too, and those
    // would otherwise be reported as network errors.
    if (status.isValid() && !HttpStatus::isSuccess(status.toInt())) {
        fail("Unexpected response from server.");
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const ServiceError error = NetworkAccess::errorOf(reply);
        removeFileIfAsked();
        finishWithError(error);
        return;
    }
    pushFile();
}

void FileUploader::pushFile()
{
    QJsonObject push{{u"type"_s, u"file"_s},
                     {OrvendelAPI::targetKeyForType(device_type), device_iden},
                     {u"file_name"_s, file_name},
                     {u"file_type"_s, file_type},
                     {u"file_url"_s, requestResult.value(u"file_url"_s)},
                     {u"body"_s, u""_s}};
    dropConnection();
    // Storage has the whole file by now, so the local one goes before the push is sent, and a push
    // that fails does not bring it back.
    removeFileIfAsked();
    // The push's reply goes straight to the caller; the uploader lives on only so that it
    // can still be cancelled.
    auto *worker = new OrvendelWorker(network(), apiBase + u"/pushes"_s, "POST", key, result);
    worker->setBody(QString::fromUtf8(QJsonDocument(push).toJson(QJsonDocument::Compact)));
    pushWorker = started(worker);
    // With a worker, the uploader lasts until that is destroyed. Without one there is no signal to
    // wait for, so it ends at once.
    if (pushWorker)
        connect(pushWorker, &QObject::destroyed, this, &FileUploader::end);
    else
        end();
}

void FileUploader::cancelled()
{
    removeFileIfAsked();
    if (OrvendelWorker *worker = pushWorker) {
        pushWorker = nullptr;
        // Disconnected before the cancel, so that the worker's destruction does not call end on an
        // uploader that is already cancelled.
        disconnect(worker, nullptr, this, nullptr);
        worker->cancel();
    }
}

// Does nothing for an upload from file_data, where file_url is empty and so not a local file.
void FileUploader::removeFileIfAsked()
{
    // Failures are ignored: a file that is already gone is no error.
    if (shouldDelete && file_url.isLocalFile())
        QFile::remove(file_url.toLocalFile());
}

// Reports a local failure in the form of a server error, {"error":{"message":"Could not read
// file."}}, so it reaches the caller as a reply and not as a ServiceError.
void FileUploader::fail(const char *message)
{
    removeFileIfAsked();
    finishWithReply(
        QJsonObject{{u"error"_s, QJsonObject{{u"message"_s, QString::fromLatin1(message)}}}});
}

#include "moc_FileUploader.cpp"
