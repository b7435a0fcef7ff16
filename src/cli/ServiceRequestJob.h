#pragma once

#include "ResultCallback.h"
#include "TransferProgress.h"

#include <QObject>
#include <QPointer>
#include <functional>

class CommandSession;
class ServiceTransfer;

// Waits for one request of a command (a push, an upload, a text message) and ends the command's
// session with its outcome: on success the text that `printed` makes of the reply, else the
// failure alert on one line. A start that goes away cancels the request.
class ServiceRequestJob : public QObject
{
    Q_OBJECT
public:
    using Printed = std::function<QString(const QJsonValue &reply)>;

    // Lives as long as the session (its parent).
    ServiceRequestJob(CommandSession *session, Printed printed = {});

    ResultCallback resultCallback();
    ProgressHandler progressHandler();
    // The request to cancel when the start goes away; null: it could not start.
    void setTransfer(ServiceTransfer *transfer);

private:
    void finished(const QJsonValue &reply);
    void failed(const ServiceError &error);

    QPointer<CommandSession> session;
    QPointer<ServiceTransfer> transfer;
    Printed printed;
};
