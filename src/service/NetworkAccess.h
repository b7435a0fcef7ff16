#pragma once

#include "ServiceError.h"

class QNetworkReply;
class QObject;
class QNetworkRequest;
class QUrl;

// The rules every transfer of ours shares.
namespace NetworkAccess {
// Whether a transfer can be started for the address: a valid http(s) URL with a host.
bool canStart(const QUrl &url);
// A request that always goes to the network, follows redirects that stay as safe, gives up
// after 30 s without progress and names the client.
QNetworkRequest request(const QUrl &url);
// request() carrying the "Authorization" header. Qt copies that header into a redirected
// request, so these follow redirects only within the same scheme, host and port.
QNetworkRequest authorizedRequest(const QUrl &url, const QByteArray &authorization);
// Stops listening to a transfer on the receiver's behalf and abandons it. The abort runs from
// the event loop, since the reply may be inside one of its own signals. Null is ignored.
void drop(QNetworkReply *reply, QObject *receiver);
// The failure of a finished reply, in the client's terms, with a readable description.
ServiceError errorOf(QNetworkReply *reply);
} // namespace NetworkAccess
