#pragma once

#include <QByteArray>

class PushRunner;

// One text message of the event stream, read and announced by the runner's signals: a "tickle"
// names the collection that changed, a "push" carries an ephemeral. Anything that is not a JSON
// object, or of another type, announces nothing.
namespace StreamMessage {
void dispatch(const QByteArray &utf8, PushRunner &runner);
} // namespace StreamMessage
