#pragma once

#include "SimHttpRequest.h"
#include "SimHttpResponse.h"
#include "SimSampleFiles.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <functional>

class SimRouter;

// The upload slots and file storage of the local service: "/v2/upload-request" grants a slot,
// a multipart POST to "/storage/<slot>" stores the file (checked strictly against the slot's
// form fields), and a GET of the granted "file_url" serves it back. The sample files that
// generated accounts name (SimSampleFiles) are served from the same addresses.
class SimStorage
{
public:
    // `webUrl` gives the service's own address ("http://127.0.0.1:P") when a reply needs it.
    explicit SimStorage(std::function<QString()> webUrl) : m_webUrl(std::move(webUrl)) {}

    void install(SimRouter *router);

    struct StoredFile {
        QByteArray content;
        QByteArray contentType; // empty: served without a Content-Type
        QString fileName;
    };

    // The path of a stored file: "/files/<id>/<file name, percent-encoded>".
    static QString filePath(const QString &id, const QString &fileName);

    // Puts a file into storage directly; returns its address.
    QString putFile(const QString &fileName, const QByteArray &content,
                    const QByteArray &contentType);
    // The file stored under that address, if any.
    const StoredFile *fileAt(const QString &fileUrl) const;
    int fileCount() const { return int(m_files.size()); }

    // Slots grant exactly these form fields instead of the usual ones.
    void setFormFields(const QJsonObject &fields)
    {
        m_formFields = fields;
        m_customFields = true;
    }
    // The status a successful storage upload answers with (204 by default).
    void setUploadStatus(int status) { m_uploadStatus = status; }
    // Files are served without a Content-Length (the body ends when the connection closes).
    void setServeWithoutLength(bool on) { m_withoutLength = on; }
    void reset();

private:
    struct Slot {
        QJsonObject data;
        QString fileName;
        QString fileUrl;
    };

    SimHttpResponse uploadRequest(const SimHttpRequest &request);
    SimHttpResponse upload(const SimHttpRequest &request, const QString &slotId);
    SimHttpResponse download(const QString &id);
    QString fileUrlFor(const QString &id, const QString &fileName) const;

    std::function<QString()> m_webUrl;
    QHash<QString, Slot> m_slots;
    QHash<QString, StoredFile> m_files; // by file id
    SimSampleFiles m_samples;
    int m_nextId = 1;
    int m_uploadStatus = 204;
    bool m_withoutLength = false;
    QJsonObject m_formFields;
    bool m_customFields = false;
};
