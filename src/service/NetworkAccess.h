#pragma once

class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;

// The application's one network access manager, owned by the application object, and the
// rules every transfer of ours shares.
namespace NetworkAccess {
QNetworkAccessManager *manager();
// Whether a transfer can be started for the address: a valid http(s) URL with a host, and a
// manager to carry it.
bool canStart(const QUrl &url);
// A request that always goes to the network, follows redirects that stay as safe, gives up
// after 30 s without progress and names the client.
QNetworkRequest request(const QUrl &url);
} // namespace NetworkAccess
