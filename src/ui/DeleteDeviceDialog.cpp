/*
 * Builds the confirmation sheet for one record and sends its removal request. The record's kind
 * decides both halves: textsFor picks the wording and doDelete picks the service call. canAct ties
 * them together, since a kind without texts cannot be acted on.
 */
#include "DeleteDeviceDialog.h"

#include "RecordKind.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace {

struct DeleteTexts {
    QString title;
    QString description;
    QString action;
};

// The texts of the kinds that can be deleted here; other kinds get none.
std::optional<DeleteTexts> textsFor(const DeviceModel &record)
{
    // Returning no texts is also how canAct learns that a kind cannot be deleted, so a new kind
    // needs a case here and one in doDelete.
    switch (record.lumrikDType.value_or(-1)) {
    case RecordKindDevice:
        return DeleteTexts{
            QCoreApplication::translate("DeleteDeviceDialog", "Are you sure you want to delete %1?")
                .arg(record.nickname),
            QCoreApplication::translate(
                "DeleteDeviceDialog",
                "You will no longer be able to push to this device. This operation "
                "cannot be undone"),
            QCoreApplication::translate("DeleteDeviceDialog", "Delete")};
    case RecordKindContact:
        return DeleteTexts{
            QCoreApplication::translate("DeleteDeviceDialog", "Are you sure you want to delete %1?")
                .arg(record.name),
            QCoreApplication::translate(
                "DeleteDeviceDialog",
                "You will no longer be able to push to this friend. This operation "
                "cannot be undone"),
            QCoreApplication::translate("DeleteDeviceDialog", "Delete")};
    case RecordKindSubscription:
        return DeleteTexts{
            QCoreApplication::translate("DeleteDeviceDialog",
                                        "Are you sure you want to unsubscribe from %1?")
                .arg(record.name),
            QCoreApplication::translate(
                "DeleteDeviceDialog",
                "You will no longer receive updates from this channel. This operation "
                "cannot be undone"),
            QCoreApplication::translate("DeleteDeviceDialog", "Unsubscribe")};
    default:
        return std::nullopt;
    }
}

} // namespace

DeleteDeviceDialog::DeleteDeviceDialog(const DeviceModel &record, OrvendelAPI *api,
                                       AlertPresenter *alerts, QWidget *parent)
    : RequestSheet(alerts, parent), api(api), record(record)
{
    setWindowTitle(tr("Delete"));
    // Kinds without texts still get a readable sheet: the refusal as its title, an empty
    // description that is hidden below, and an action that canAct refuses.
    const DeleteTexts texts = textsFor(record).value_or(
        DeleteTexts{tr("This item cannot be deleted here."), QString(), tr("Delete")});
    titleLabel()->setText(texts.title);
    descriptionLabel()->setText(texts.description);
    descriptionLabel()->setVisible(!texts.description.isEmpty());
    setActionText(texts.action);
    connect(actionButton(), &QPushButton::clicked, this, &DeleteDeviceDialog::doDelete);
    refreshAction();
}

// Refuses while a request is running, so a second click cannot send the deletion twice, and when
// the client is gone: api is a QPointer and turns null if the client is destroyed.
bool DeleteDeviceDialog::canAct() const
{
    return !isRequesting() && api && textsFor(record);
}

void DeleteDeviceDialog::doDelete()
{
    if (!canAct())
        return;
    // The three service calls share one signature, so the switch only chooses a member pointer and
    // the sending code is written once.
    OrvendelAPI::Worker (OrvendelAPI::*remove)(const QString &, ResultCallback) = nullptr;
    switch (record.lumrikDType.value_or(-1)) {
    case RecordKindDevice:
        remove = &OrvendelAPI::deleteDevice;
        break;
    case RecordKindContact:
        remove = &OrvendelAPI::deleteContact;
        break;
    case RecordKindSubscription:
        remove = &OrvendelAPI::unsubscribeFrom;
        break;
    default:
        return;
    }
    // The sheet is accepted in the success handler, not when the request is sent.
    sendRequest([this, remove](ResultCallback rc) { return (api->*remove)(record.iden, rc); },
                [this](const QJsonValue &) { accept(); });
}

#include "moc_DeleteDeviceDialog.cpp"
