#include "SimStorage.h"

#include "SimJsonBody.h"
#include "SimMultipart.h"
#include "SimRouter.h"

#include <QUrl>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

SimHttpResponse badUpload(const QString &message)
{
    SimHttpResponse response;
    response.status = 400;
    response.contentType = "text/plain; charset=utf-8";
    response.body = message.toUtf8() + '\n';
    return response;
}

QString fieldText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return QString();
}

} // namespace

void SimStorage::install(SimRouter *router)
{
    router->addRoute(
        "POST", s("/v2/upload-request"),
        [this](const SimHttpRequest &r, const QStringList &) { return uploadRequest(r); });
    router->addRoute(
        "POST", s("/storage/*"),
        [this](const SimHttpRequest &r, const QStringList &c) { return upload(r, c.at(0)); });
    router->addRoute("GET", s("/files/*/*"), [this](const SimHttpRequest &, const QStringList &c) {
        return download(c.at(0));
    });
}

void SimStorage::reset()
{
    m_slots.clear();
    m_files.clear();
    m_uploadStatus = 204;
    m_withoutLength = false;
    m_formFields = QJsonObject();
    m_customFields = false;
}

QString SimStorage::filePath(const QString &id, const QString &fileName)
{
    return s("/files/") + id + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

QString SimStorage::fileUrlFor(const QString &id, const QString &fileName) const
{
    return m_webUrl() + filePath(id, fileName);
}

QString SimStorage::putFile(const QString &fileName, const QByteArray &content,
                            const QByteArray &contentType)
{
    const QString id = QString::number(m_nextId++);
    m_files.insert(id, StoredFile{content, contentType, fileName});
    return fileUrlFor(id, fileName);
}

const SimStorage::StoredFile *SimStorage::fileAt(const QString &fileUrl) const
{
    const QStringList segments = QUrl(fileUrl).path().split(u'/');
    if (segments.size() != 4)
        return nullptr;
    const auto it = m_files.constFind(segments.at(2));
    return it == m_files.constEnd() ? nullptr : &it.value();
}

SimHttpResponse SimStorage::uploadRequest(const SimHttpRequest &request)
{
    SimJsonBody body(request.body);
    const QString fileName = body.requireString(s("file_name"));
    const QString fileType = body.requireString(s("file_type"));
    if (!body.ok())
        return body.error();

    const QString id = QString::number(m_nextId++);
    const QString fileUrl = fileUrlFor(id, fileName);
    // Form fields as a storage service signs them; numbers and text both occur.
    QJsonObject data{
        {s("acl"), s("public-read")},  {s("key"), id + u'/' + fileName},
        {s("expires"), 1700000000},    {s("signature"), s("c2ltLXNpZ25hdHVyZS0") + id},
        {s("content-type"), fileType},
    };
    if (m_customFields)
        data = m_formFields;
    m_slots.insert(id, Slot{data, fileName, fileUrl});
    return SimHttpResponse::json(QJsonObject{
        {s("file_name"), fileName},
        {s("file_type"), fileType},
        {s("file_url"), fileUrl},
        {s("upload_url"), m_webUrl() + s("/storage/") + id},
        {s("data"), data},
    });
}

SimHttpResponse SimStorage::upload(const SimHttpRequest &request, const QString &slotId)
{
    const auto slot = m_slots.constFind(slotId);
    if (slot == m_slots.constEnd())
        return SimHttpResponse::error(404, s("No such upload slot."));
    if (request.hasHeader("Authorization"))
        return badUpload(s("storage requests carry no Authorization"));

    SimMultipart form;
    if (!form.parse(request.body, SimMultipart::boundaryOf(request.header("Content-Type"))))
        return badUpload(form.error());

    const QJsonObject &data = slot->data;
    const QList<SimMultipart::Part> &parts = form.parts();
    if (parts.size() != data.size() + 1)
        return badUpload(s("expected %1 fields and the file").arg(data.size()));
    QStringList seen;
    for (int i = 0; i < parts.size() - 1; ++i) {
        const SimMultipart::Part &field = parts.at(i);
        if (!field.fileName.isNull() || !field.contentType.isNull())
            return badUpload(s("field %1 is not a plain field").arg(field.name));
        if (!data.contains(field.name) || seen.contains(field.name))
            return badUpload(s("unexpected field %1").arg(field.name));
        seen.append(field.name);
        const QString value = QString::fromUtf8(request.body.mid(field.offset, field.length));
        if (value != fieldText(data.value(field.name)))
            return badUpload(s("field %1 does not match the slot").arg(field.name));
    }
    const SimMultipart::Part &file = parts.constLast();
    if (file.name != QLatin1String("file") || file.fileName.isNull())
        return badUpload(s("the last part must be the file"));
    if (file.contentType != data.value(s("content-type")).toString().toUtf8())
        return badUpload(s("file Content-Type differs from the slot's content-type"));

    m_files.insert(slotId, StoredFile{request.body.mid(file.offset, file.length), file.contentType,
                                      file.fileName});
    m_slots.remove(slotId);

    SimHttpResponse response;
    response.status = m_uploadStatus;
    response.contentType.clear();
    return response;
}

SimHttpResponse SimStorage::download(const QString &id)
{
    SimHttpResponse response;
    const auto it = m_files.constFind(id);
    if (it != m_files.constEnd()) {
        response.contentType = it->contentType;
        response.body = it->content;
    } else if (const std::optional<SimSampleFiles::Sample> sample = m_samples.sample(id)) {
        response.contentType = sample->contentType;
        response.body = sample->content;
    } else {
        return SimHttpResponse::error(404, s("No such file."));
    }
    response.omitContentLength = m_withoutLength;
    return response;
}
