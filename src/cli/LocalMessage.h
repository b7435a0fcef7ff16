#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QIODevice;

// The framing of messages between Lumrik processes on the single-instance socket: a 4-byte
// big-endian length, then that many bytes of JSON. Anything over MaxSize is refused whole,
// before it is read.
//
// A start sends one request, {"version": Version, "arguments": [...]}. The instance answers
// with any number of replies on the same connection, then a final one that carries "status":
//   {"print": text}                  text for the start's standard output
//   {"note": text}                   text for its standard error
//   {"progress": done, "total": n}   an upload's progress
//   {"output": text, "status": n}    the end: text (on standard error when n is not 0), exit n
namespace LocalMessage {

// Room for the 20 MB of text that `send -` takes.
constexpr quint32 MaxSize = 32 * 1024 * 1024;
// The request format this build speaks. A bare JSON array (the arguments alone) is version 0.
constexpr int Version = 1;

QByteArray frame(const QByteArray &payload);

enum class Read { Incomplete, Complete, Oversized };
// Takes one whole message from the device when it has arrived.
Read take(QIODevice *device, QByteArray *payload);

// What reading a request gave: the arguments, or why there are none.
struct Request {
    enum class Error { None, Incomplete, Oversized, Malformed, OtherVersion };
    Error error = Error::None;
    QStringList arguments;
    int version = Version;  // the version the start spoke (OtherVersion)
    qsizetype consumed = 0; // bytes of the frame (readRequest, Complete only)

    bool ok() const { return error == Error::None; }
    // The one-line answer for a request that cannot be carried out.
    QString errorText() const;
};

QByteArray request(const QStringList &arguments);
// One request payload (the JSON after the length).
Request parseRequest(QByteArrayView payload);
// One framed request at the front of `bytes`: a pure function over untrusted input.
Request readRequest(QByteArrayView bytes);

// A start's arguments: a JSON array of strings. False for anything else.
bool parseArguments(const QByteArray &payload, QStringList *arguments);
QByteArray arguments(const QStringList &arguments);

// Reply payloads.
QByteArray printReply(const QString &text);
QByteArray noteReply(const QString &text);
QByteArray progressReply(qint64 done, qint64 total);
QByteArray finalReply(const QString &output, int status);
// A reply payload as an object; empty for anything that is not one.
QJsonObject parseReply(const QByteArray &payload);

} // namespace LocalMessage
