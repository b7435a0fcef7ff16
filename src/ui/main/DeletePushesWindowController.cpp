#include "DeletePushesWindowController.h"

#include "Alert.h"

#include <QLabel>
#include <QPushButton>

DeletePushesWindowController::DeletePushesWindowController(const QStringList &idens,
                                                           OrvendelAPI *api, AlertPresenter *alerts,
                                                           QWidget *parent)
    : RequestSheet(alerts, parent), api(api), deleting(idens)
{
    setWindowTitle(QStringLiteral("Delete"));
    titleLabel()->setText(deleting.size() >= 2
                              ? QStringLiteral("Are you sure you want to delete these items?")
                              : QStringLiteral("Are you sure you want to delete this item?"));
    descriptionLabel()->setText(QStringLiteral("This operation cannot be undone"));
    descriptionLabel()->show();
    setActionText(QStringLiteral("Delete"));
    connect(actionButton(), &QPushButton::clicked, this, &DeletePushesWindowController::doDelete);
    refreshAction();
}

bool DeletePushesWindowController::canAct() const
{
    return !pushWorker && !deleting.isEmpty() && api;
}

void DeletePushesWindowController::doDelete()
{
    if (!canAct())
        return;
    deleteFirst();
}

void DeletePushesWindowController::deleteFirst()
{
    pushWorker = api->deletePush(deleting.first(),
                                 ResultCallback(
                                     this, [this](const QJsonValue &reply) { callback(reply); },
                                     [this](const ServiceError &error) { errback(error); }));
    setBusy(true);
    refreshAction();
}

void DeletePushesWindowController::callback(const QJsonValue &reply)
{
    pushWorker.clear();
    if (Alert::isErrorEnvelope(reply)) {
        setBusy(false);
        closeSheet();
        showFailure(reply);
        return;
    }
    deleting.removeFirst();
    if (!deleting.isEmpty() && api) {
        deleteFirst();
        return;
    }
    setBusy(false);
    accept();
}

void DeletePushesWindowController::errback(const ServiceError &error)
{
    pushWorker.clear();
    setBusy(false);
    closeSheet();
    showError(error);
}

void DeletePushesWindowController::cancel()
{
    if (pushWorker) {
        pushWorker->cancel();
        pushWorker.clear();
    }
    setBusy(false);
    closeSheet();
}
