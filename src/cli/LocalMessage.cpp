/*
 * Encodes and decodes what a start and the running instance say to each other: compact JSON, with
 * a 4-byte big-endian length in front of it on the socket. Requests carry a version and the
 * argument list, and replies are told apart by their keys. Framing is separate from content:
 * frame() and take() handle bytes, while the request and reply functions handle payloads.
 * readRequest() does both steps for bytes already in memory.
 */
#include "LocalMessage.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace LocalMessage {

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// `out` is written only when every element is a string, so a rejected list leaves it untouched. An
// empty array is accepted.
bool stringsOf(const QJsonArray &array, QStringList *out)
{
    QStringList strings;
    for (const QJsonValue &v : array) {
        if (!v.isString())
            return false;
        strings.append(v.toString());
    }
    *out = strings;
    return true;
}

} // namespace

QByteArray frame(const QByteArray &payload)
{
    // A payload of 300 bytes is preceded by 00 00 01 2C; the length does not count these four
    // bytes.
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

Read take(QIODevice *device, QByteArray *payload)
{
    if (device->bytesAvailable() < 4)
        return Read::Incomplete;
    // Peeked rather than read, so an incomplete message stays whole in the device and the call can
    // be repeated when more bytes arrive. An oversized one is refused from its length alone,
    // without waiting for its content.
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

QString Request::errorText() const
{
    switch (error) {
    // Incomplete has no text because it is not a failure yet: the rest may still arrive.
    case Error::None:
    case Error::Incomplete:
        return QString();
    case Error::Oversized:
        return QCoreApplication::translate("LocalMessage", "lumrik: the request is too large.");
    case Error::Malformed:
        return QCoreApplication::translate("LocalMessage", "lumrik: the request is malformed.");
    case Error::OtherVersion:
        return QCoreApplication::translate(
                   "LocalMessage", "lumrik: the running Lumrik speaks request version %1, this "
                                   "command version %2; restart Lumrik or use the same version.")
            .arg(Version)
            .arg(version);
    }
    return QString();
}

QByteArray request(const QStringList &arguments)
{
    return compact(
        QJsonObject{{QStringLiteral("version"), Version},
                    {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}});
}

Request parseRequest(QByteArrayView payload)
{
    Request r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        r.error = Request::Error::Malformed;
        return r;
    }
    if (doc.isArray()) {
        // What starts spoke before requests carried a version.
        r.error = Request::Error::OtherVersion;
        r.version = 0;
        return r;
    }
    const QJsonObject object = doc.object();
    const QJsonValue version = object.value(QLatin1String("version"));
    // toInt() gives 0 for a number that is not whole, so a version of 1.5 compares as 1.5 against
    // 0 and is malformed rather than rounded to a version that might match.
    if (!doc.isObject() || !version.isDouble() || version.toDouble() != version.toInt()) {
        r.error = Request::Error::Malformed;
        return r;
    }
    // Checked before the arguments, so a request from a version with another layout is reported as
    // a version mismatch and not as malformed.
    if (version.toInt() != Version) {
        r.error = Request::Error::OtherVersion;
        r.version = version.toInt();
        return r;
    }
    if (!object.value(QLatin1String("arguments")).isArray() ||
        !stringsOf(object.value(QLatin1String("arguments")).toArray(), &r.arguments))
        r.error = Request::Error::Malformed;
    return r;
}

Request readRequest(QByteArrayView bytes)
{
    Request r;
    if (bytes.size() < 4) {
        r.error = Request::Error::Incomplete;
        return r;
    }
    const quint32 size = qFromBigEndian<quint32>(bytes.data());
    if (size > MaxSize) {
        r.error = Request::Error::Oversized;
        return r;
    }
    if (bytes.size() - 4 < qsizetype(size)) {
        r.error = Request::Error::Incomplete;
        return r;
    }
    r = parseRequest(bytes.sliced(4, size));
    // Set after parseRequest(), whose result replaces all of `r`. It is set for a malformed
    // request too, so the caller knows where the frame ends: 304 for a payload of 300 bytes.
    r.consumed = 4 + qsizetype(size);
    return r;
}

// Reads the bare array that arguments() writes, which has no version around it. A false result
// leaves `arguments` unchanged.
bool parseArguments(const QByteArray &payload, QStringList *arguments)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    return stringsOf(doc.array(), arguments);
}

QByteArray arguments(const QStringList &arguments)
{
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
}

QByteArray printReply(const QString &text)
{
    return compact(QJsonObject{{QStringLiteral("print"), text}});
}

QByteArray noteReply(const QString &text)
{
    return compact(QJsonObject{{QStringLiteral("note"), text}});
}

QByteArray progressReply(qint64 done, qint64 total)
{
    // JSON numbers are doubles, which hold byte counts exactly up to 2^53.
    return compact(QJsonObject{{QStringLiteral("progress"), double(done)},
                               {QStringLiteral("total"), double(total)}});
}

QByteArray finalReply(const QString &output, int status)
{
    return compact(
        QJsonObject{{QStringLiteral("output"), output}, {QStringLiteral("status"), status}});
}

QJsonObject parseReply(const QByteArray &payload)
{
    // Anything that is not a JSON object gives an empty object, so the reader finds none of the
    // known keys instead of getting an error.
    return QJsonDocument::fromJson(payload).object();
}

} // namespace LocalMessage
