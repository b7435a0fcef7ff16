#pragma once

#include "DeviceModel.h"
#include "OrvendelAPI.h"
#include "RequestSheet.h"

#include <QPointer>

// Asks before deleting a device or a friend or ending a subscription, then sends the one
// request of the record's kind. A failure is shown over the sheet, which stays open.
class DeleteDeviceDialog : public RequestSheet
{
    Q_OBJECT
public:
    DeleteDeviceDialog(const DeviceModel &record, OrvendelAPI *api, AlertPresenter *alerts,
                       QWidget *parent);

    const DeviceModel &deletingDevice() const { return record; }

    void doDelete();

protected:
    bool canAct() const override;

private:
    QPointer<OrvendelAPI> api;
    const DeviceModel record;
};
