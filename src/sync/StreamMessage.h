#pragma once

#include <QByteArray>

class PushRunnerListener;

// One text message of the event stream, read and handed to the listener: a "tickle" names the
// collection that changed, a "push" carries an ephemeral. Anything that is not a JSON object,
// or of another type, calls nothing.
namespace StreamMessage {
void dispatch(const QByteArray &utf8, PushRunnerListener *listener);
} // namespace StreamMessage
