#include "ServiceTransfer.h"

#include "NetworkAccess.h"
#include "ServiceLog.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

ServiceTransfer::ServiceTransfer(QNetworkAccessManager *network, const QString &name,
                                 ResultCallback rc)
    : QObject(network), result(std::move(rc)), manager(network), operation(name)
{}

bool ServiceTransfer::canStart(const QUrl &url) const
{
    return manager && NetworkAccess::canStart(url);
}

void ServiceTransfer::failToStart()
{
    qCWarning(lcService).noquote() << operation << "could not start";
    QTimer::singleShot(0, this, [this] {
        if (ended)
            return;
        reportStartFailure(QJsonObject{
            {QStringLiteral("error"),
             QJsonObject{{QStringLiteral("message"), tr("Could not start a connection")}}}});
    });
}

ServiceTransfer::~ServiceTransfer()
{
    dropConnection();
}

void ServiceTransfer::setConnection(QNetworkReply *connection)
{
    reply = connection;
}

void ServiceTransfer::dropConnection()
{
    NetworkAccess::drop(reply, this);
    reply = nullptr;
}

void ServiceTransfer::cancel()
{
    if (ended)
        return;
    cancelled();
    dropConnection();
    end();
}

void ServiceTransfer::finishWithReply(const QJsonValue &value)
{
    if (ended)
        return;
    dropConnection();
    end();
    callIfAlive(result.onSuccess, result.context, value);
}

void ServiceTransfer::finishWithError(const ServiceError &error)
{
    if (ended)
        return;
    if (error.kind == ServiceErrorKind::Http)
        qCWarning(lcService).noquote()
            << operation << "failed:" << serviceErrorKindName(error.kind) << error.httpStatus;
    else
        qCWarning(lcService).noquote()
            << operation << "failed:" << serviceErrorKindName(error.kind);
    dropConnection();
    end();
    callIfAlive(result.onError, result.context, error);
}

void ServiceTransfer::end()
{
    if (ended)
        return;
    ended = true;
    deleteLater();
}

#include "moc_ServiceTransfer.cpp"
