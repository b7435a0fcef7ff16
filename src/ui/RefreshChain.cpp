#include "RefreshChain.h"

#include "Alert.h"
#include "AlertPresenter.h"
#include "ErrorText.h"
#include "OrvendelAPI.h"
#include "UiMainLog.h"

namespace {

// devices, contacts, grants, subscriptions, pushes
constexpr int StepCount = 5;

} // namespace

RefreshChain::RefreshChain(ApiSource source, AlertPresenter *presenter, QWidget *alertWindow,
                           QObject *parent)
    : QObject(parent), api(std::move(source)), alerts(presenter), window(alertWindow)
{}

void RefreshChain::refresh()
{
    if (running) {
        if (pushWorker)
            pushWorker->cancel();
        setPushWorker(nullptr);
        qCInfo(lcUiMain) << "refresh stopped";
        return;
    }
    startStep(0);
}

void RefreshChain::startStep(int index)
{
    OrvendelAPI *client = api ? api() : nullptr;
    if (!client) {
        setPushWorker(nullptr);
        return;
    }
    const ResultCallback rc(
        this, [this, index](const QJsonValue &reply) { stepDone(index, reply); },
        [this](const ServiceError &error) { failed(error); });
    ListingIterator *worker = nullptr;
    switch (index) {
    case 0:
        worker = client->getDevicesListing(rc);
        break;
    case 1:
        worker = client->getContactsListing(rc);
        break;
    case 2:
        worker = client->getGrantsListing(rc);
        break;
    case 3:
        worker = client->getSubscriptionsListing(rc);
        break;
    default:
        // Every push, dismissed ones included.
        worker = client->getPushes(QString(), false, 0.0, rc);
        break;
    }
    setPushWorker(worker);
}

void RefreshChain::stepDone(int index, const QJsonValue &reply)
{
    setPushWorker(nullptr);
    if (!checkForErrorAndWarn(reply))
        return;
    if (index + 1 < StepCount)
        startStep(index + 1);
    else
        qCInfo(lcUiMain) << "refresh complete";
}

void RefreshChain::failed(const ServiceError &error)
{
    setPushWorker(nullptr);
    if (alerts)
        alerts->showAlert(ErrorText::alertFor(error), window);
}

bool RefreshChain::checkForErrorAndWarn(const QJsonValue &reply)
{
    if (!Alert::isErrorEnvelope(reply))
        return true;
    setPushWorker(nullptr);
    if (alerts)
        alerts->showAlert(Alert::failure(reply), window);
    return false;
}

void RefreshChain::setPushWorker(ListingIterator *worker)
{
    pushWorker = worker;
    const bool now = worker != nullptr;
    if (now == running)
        return;
    running = now;
    emit runningChanged(running);
}

#include "moc_RefreshChain.cpp"
