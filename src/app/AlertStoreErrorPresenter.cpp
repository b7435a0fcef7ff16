#include "AlertStoreErrorPresenter.h"

#include "AlertPresenter.h"
#include "AppLog.h"

void AlertStoreErrorPresenter::presentError(const StoreError &error)
{
    qCWarning(lcApp).noquote() << "store error" << error.domain << error.code << error.description
                               << error.failureReason;
    if (!alerts)
        return;
    Alert alert;
    alert.style = Alert::Style::Critical;
    alert.messageText = error.description;
    alert.informativeText = error.failureReason;
    alert.hasInformativeText = !error.failureReason.isEmpty();
    alerts->showAlert(alert, nullptr);
}
