#pragma once

#include "StoreErrorPresenter.h"

class AlertPresenter;

// Shows the store's errors as application-modal alerts that do not block the event loop.
class AlertStoreErrorPresenter : public StoreErrorPresenter
{
public:
    // alerts may be null: the errors are then only logged by the store's default.
    explicit AlertStoreErrorPresenter(AlertPresenter *alerts) : alerts(alerts) {}
    void presentError(const StoreError &error) override;

private:
    AlertPresenter *alerts;
};
