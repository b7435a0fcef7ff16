#include "AddSubscriptionWindowController.h"

#include "Alert.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AddSubscriptionWindowController::AddSubscriptionWindowController(OrvendelAPI *api,
                                                                 AlertPresenter *alerts,
                                                                 QWidget *parent)
    : RequestSheet(alerts, parent), api(api), tagField(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Add a subscription"));
    titleLabel()->setText(QStringLiteral("Subscribe to a channel"));
    descriptionLabel()->setText(
        QStringLiteral("Enter the tag of a channel to receive its pushes."));
    descriptionLabel()->show();

    tagField->setAccessibleName(QStringLiteral("Channel tag"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Channel &tag:"), tagField);
    body()->addLayout(form);

    setActionText(QStringLiteral("Subscribe"));
    connect(actionButton(), &QPushButton::clicked, this, &AddSubscriptionWindowController::doAdd);
    refreshAction();
}

QString AddSubscriptionWindowController::channelTag() const
{
    return tagField->text();
}

bool AddSubscriptionWindowController::canAct() const
{
    return !pushWorker && api;
}

ResultCallback AddSubscriptionWindowController::resultCallback(
    void (AddSubscriptionWindowController::*done)(const QJsonValue &))
{
    return ResultCallback(
        this, [this, done](const QJsonValue &reply) { (this->*done)(reply); },
        [this](const ServiceError &error) { errback(error); });
}

void AddSubscriptionWindowController::doAdd()
{
    if (!canAct())
        return;
    sendingTag = channelTag();
    started(api->getChannelInfo(sendingTag,
                                resultCallback(&AddSubscriptionWindowController::infoCallback)));
}

void AddSubscriptionWindowController::started(OrvendelAPI::Worker worker)
{
    pushWorker = worker;
    setBusy(true);
    refreshAction();
}

void AddSubscriptionWindowController::finished()
{
    pushWorker.clear();
    setBusy(false);
    refreshAction();
}

void AddSubscriptionWindowController::infoCallback(const QJsonValue &reply)
{
    finished();
    if (!checkForErrorAndWarn(reply) || !api)
        return;
    // What the service tells about the channel is not needed: it exists.
    started(api->subscribeChannel(sendingTag,
                                  resultCallback(&AddSubscriptionWindowController::callback)));
}

void AddSubscriptionWindowController::callback(const QJsonValue &reply)
{
    finished();
    if (checkForErrorAndWarn(reply))
        accept();
}

void AddSubscriptionWindowController::errback(const ServiceError &error)
{
    finished();
    showError(error);
}

bool AddSubscriptionWindowController::checkForErrorAndWarn(const QJsonValue &reply)
{
    if (!Alert::isErrorEnvelope(reply))
        return true;
    showFailure(reply);
    return false;
}

void AddSubscriptionWindowController::cancel()
{
    if (pushWorker) {
        pushWorker->cancel();
        pushWorker.clear();
    }
    setBusy(false);
    closeSheet();
}
