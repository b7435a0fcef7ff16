/*
 * Confirms a deletion and works through the list of pushes: deleteFirst sends the head of the
 * list, deleted drops it on success and calls deleteFirst again until the list is empty.
 */
#include "DeletePushesDialog.h"

#include <QLabel>
#include <QPushButton>

DeletePushesDialog::DeletePushesDialog(const QStringList &idens, OrvendelAPI *api,
                                       AlertPresenter *alerts, QWidget *parent)
    : RequestSheet(alerts, parent), api(api), deleting(idens)
{
    setWindowTitle(tr("Delete"));
    // An empty list also gets the singular text, but canAct then refuses.
    titleLabel()->setText(deleting.size() >= 2 ? tr("Are you sure you want to delete these items?")
                                               : tr("Are you sure you want to delete this item?"));
    descriptionLabel()->setText(tr("This operation cannot be undone"));
    descriptionLabel()->show();
    setActionText(tr("Delete"));
    connect(actionButton(), &QPushButton::clicked, this, &DeletePushesDialog::doDelete);
    // A failure ends the whole deletion; the alert shows over the window.
    setClosesOnFailure(true);
    refreshAction();
}

bool DeletePushesDialog::canAct() const
{
    return !isRequesting() && !deleting.isEmpty() && api;
}

void DeletePushesDialog::doDelete()
{
    if (!canAct())
        return;
    deleteFirst();
}

void DeletePushesDialog::deleteFirst()
{
    sendRequest([this](ResultCallback rc) { return api->deletePush(deleting.first(), rc); },
                [this](const QJsonValue &) { deleted(); });
}

void DeletePushesDialog::deleted()
{
    // Removed only after its request succeeded, so the list holds what is still to do. api is
    // tested again because the client may be destroyed between two requests.
    deleting.removeFirst();
    if (!deleting.isEmpty() && api)
        deleteFirst();
    else
        accept();
}

#include "moc_DeletePushesDialog.cpp"
