#pragma once

class QNetworkAccessManager;

// The application's one network access manager, owned by the application object.
namespace NetworkAccess {
QNetworkAccessManager *manager();
} // namespace NetworkAccess
