#pragma once

#include "OrvendelWorker.h"
#include "ServiceTransfer.h"
#include "TransferProgress.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QHttpMultiPart;
class QNetworkAccessManager;

// Sends one file to one target as a file push: asks the service for an upload slot, posts the
// file as a multipart form to the storage address the slot names, then creates the push.
// Follows the outcome contract of ServiceTransfer.
class FileUploader : public ServiceTransfer
{
    Q_OBJECT
public:
    static constexpr const char *Boundary = "thisisorvendelformboundary";

    FileUploader(QNetworkAccessManager *network, const QString &key, const QString &apiBase,
                 const QString &pushto, int devicetype, const QString &filename,
                 const QString &filetype, ResultCallback rc, ProgressHandler progress);

    // The content is read from `fileurl` once the slot has been granted; with deleteWhenDone
    // the file is removed when the upload ends, whatever the outcome.
    void setFile(const QUrl &fileurl, bool deleteWhenDone = false)
    {
        file_url = fileurl;
        shouldDelete = deleteWhenDone;
    }
    // The content given in memory.
    void setData(const QByteArray &filedata) { file_data = filedata; }
    // Self-owned from here: deleted once its outcome has been reported or after cancel().
    void start();

    // The file name as it may stand inside a quoted multipart header parameter.
    static QByteArray headerSafeName(const QString &name);
    // A form field's value as text: strings unchanged, numbers in plain decimal form.
    static QByteArray fieldText(const QJsonValue &value);

private:
    void requestDone(const QJsonValue &reply);
    void requestError(const ServiceError &error);
    // The multipart body reading the content from its device; null when there is no content.
    QHttpMultiPart *buildBody(const QJsonObject &data);
    void storageMetaData();
    void storageFinished();
    void pushFile();

    void cancelled() override;
    void removeFileIfAsked();
    void fail(const char *message);

    QString key;
    QString apiBase;
    QString device_iden;
    int device_type = 0;
    QString file_name;
    QString file_type;
    QUrl file_url;
    QByteArray file_data;
    QJsonObject requestResult;
    QPointer<OrvendelWorker> pushWorker;
    ProgressHandler onProgress;
    bool shouldDelete = false;
};
