#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace NetworkAccess {

QNetworkAccessManager *manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared && QCoreApplication::instance())
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

} // namespace NetworkAccess
