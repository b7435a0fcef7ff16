#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;

// The framing of messages between Lumrik processes on the single-instance socket: a 4-byte
// big-endian length, then that many bytes of JSON. Anything over MaxSize is refused whole,
// before it is read.
namespace LocalMessage {

constexpr quint32 MaxSize = 16 * 1024 * 1024;

QByteArray frame(const QByteArray &payload);

enum class Read { Incomplete, Complete, Oversized };
// Takes one whole message from the device when it has arrived.
Read take(QIODevice *device, QByteArray *payload);

// A start's arguments: a JSON array of strings. False for anything else.
bool parseArguments(const QByteArray &payload, QStringList *arguments);
QByteArray arguments(const QStringList &arguments);

} // namespace LocalMessage
