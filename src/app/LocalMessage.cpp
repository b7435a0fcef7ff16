#include "LocalMessage.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace LocalMessage {

QByteArray frame(const QByteArray &payload)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

Read take(QIODevice *device, QByteArray *payload)
{
    if (device->bytesAvailable() < 4)
        return Read::Incomplete;
    const QByteArray head = device->peek(4);
    const quint32 size = qFromBigEndian<quint32>(head.constData());
    if (size > MaxSize)
        return Read::Oversized;
    if (device->bytesAvailable() < 4 + qint64(size))
        return Read::Incomplete;
    device->skip(4);
    *payload = device->read(size);
    return Read::Complete;
}

bool parseArguments(const QByteArray &payload, QStringList *arguments)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    QStringList out;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isString())
            return false;
        out.append(v.toString());
    }
    *arguments = out;
    return true;
}

QByteArray arguments(const QStringList &arguments)
{
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
}

} // namespace LocalMessage
