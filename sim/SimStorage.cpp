#include "SimStorage.h"

#include "SimJsonBody.h"
#include "SimMultipart.h"
#include "SimRouter.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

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
        "POST", u"/v2/upload-request"_s,
        [this](const SimHttpRequest &r, const QStringList &) { return uploadRequest(r); });
    router->addRoute(
        "POST", u"/storage/*"_s,
        [this](const SimHttpRequest &r, const QStringList &c) { return upload(r, c.at(0)); });
    router->addRoute("GET", u"/files/*/*"_s, [this](const SimHttpRequest &, const QStringList &c) {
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
    return u"/files/"_s + id + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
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
    const QString fileName = body.requireString(u"file_name"_s);
    const QString fileType = body.requireString(u"file_type"_s);
    if (!body.ok())
        return body.error();

    const QString id = QString::number(m_nextId++);
    const QString fileUrl = fileUrlFor(id, fileName);
    // Form fields as a storage service signs them; numbers and text both occur.
    QJsonObject data{
        {u"acl"_s, u"public-read"_s},  {u"key"_s, id + u'/' + fileName},
        {u"expires"_s, 1700000000},    {u"signature"_s, u"c2ltLXNpZ25hdHVyZS0"_s + id},
        {u"content-type"_s, fileType},
    };
    if (m_customFields)
        data = m_formFields;
    m_slots.insert(id, Slot{data, fileName, fileUrl});
    return SimHttpResponse::json(QJsonObject{
        {u"file_name"_s, fileName},
        {u"file_type"_s, fileType},
        {u"file_url"_s, fileUrl},
        {u"upload_url"_s, m_webUrl() + u"/storage/"_s + id},
        {u"data"_s, data},
    });
}

SimHttpResponse SimStorage::upload(const SimHttpRequest &request, const QString &slotId)
{
    const auto slot = m_slots.constFind(slotId);
    if (slot == m_slots.constEnd())
        return SimHttpResponse::error(404, u"No such upload slot."_s);
    if (request.hasHeader("Authorization"))
        return badUpload(u"storage requests carry no Authorization"_s);

    SimMultipart form;
    if (!form.parse(request.body, SimMultipart::boundaryOf(request.header("Content-Type"))))
        return badUpload(form.error());

    const QJsonObject &data = slot->data;
    const QList<SimMultipart::Part> &parts = form.parts();
    if (parts.size() != data.size() + 1)
        return badUpload(u"expected %1 fields and the file"_s.arg(data.size()));
    QStringList seen;
    for (int i = 0; i < parts.size() - 1; ++i) {
        const SimMultipart::Part &field = parts.at(i);
        if (!field.fileName.isNull() || !field.contentType.isNull())
            return badUpload(u"field %1 is not a plain field"_s.arg(field.name));
        if (!data.contains(field.name) || seen.contains(field.name))
            return badUpload(u"unexpected field %1"_s.arg(field.name));
        seen.append(field.name);
        const QString value = QString::fromUtf8(request.body.mid(field.offset, field.length));
        if (value != fieldText(data.value(field.name)))
            return badUpload(u"field %1 does not match the slot"_s.arg(field.name));
    }
    const SimMultipart::Part &file = parts.constLast();
    if (file.name != QLatin1String("file") || file.fileName.isNull())
        return badUpload(u"the last part must be the file"_s);
    if (file.contentType != data.value(u"content-type"_s).toString().toUtf8())
        return badUpload(u"file Content-Type differs from the slot's content-type"_s);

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
        return SimHttpResponse::error(404, u"No such file."_s);
    }
    response.omitContentLength = m_withoutLength;
    return response;
}
