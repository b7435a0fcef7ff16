#include "ServiceRequestJob.h"

#include "Alert.h"
#include "CommandSession.h"
#include "CommandTexts.h"
#include "ErrorText.h"
#include "ServiceTransfer.h"

ServiceRequestJob::ServiceRequestJob(CommandSession *s, Printed p)
    : QObject(s), session(s), printed(std::move(p))
{
    connect(s, &CommandSession::closed, this, [this] {
        if (transfer)
            transfer->cancel();
    });
}

ResultCallback ServiceRequestJob::resultCallback()
{
    return ResultCallback(
        this, [this](const QJsonValue &reply) { finished(reply); },
        [this](const ServiceError &error) { failed(error); });
}

ProgressHandler ServiceRequestJob::progressHandler()
{
    QPointer<ServiceRequestJob> self(this);
    return [self](qint64 done, qint64 total, const QString &) {
        if (self && self->session)
            self->session->progress(done, total);
    };
}

void ServiceRequestJob::setTransfer(ServiceTransfer *t)
{
    transfer = t;
    if (!t && session)
        session->finish(tr("lumrik: the request could not be started.\n"), 1);
}

void ServiceRequestJob::finished(const QJsonValue &reply)
{
    if (!session)
        return;
    if (Alert::isErrorEnvelope(reply))
        session->finish(CommandTexts::alertLine(Alert::failure(reply)), 1);
    else
        session->finish(printed ? printed(reply) : QString(), 0);
}

void ServiceRequestJob::failed(const ServiceError &error)
{
    if (session)
        session->finish(CommandTexts::alertLine(ErrorText::alertFor(error)), 1);
}

#include "moc_ServiceRequestJob.cpp"
