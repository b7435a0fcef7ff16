#pragma once

#include "OrvendelAPI.h"
#include "RequestSheet.h"

#include <QPointer>

class QLineEdit;

// Subscribes to a channel by its tag: first asks the service about the channel, then, when it
// exists, subscribes with the same tag. A failure is shown over the sheet, which stays open.
class AddSubscriptionDialog : public RequestSheet
{
    Q_OBJECT
public:
    AddSubscriptionDialog(OrvendelAPI *api, AlertPresenter *alerts, QWidget *parent);

    QLineEdit *channelTagField() const { return tagField; }
    QString channelTag() const;

    void doAdd();

protected:
    bool canAct() const override;

private:
    void subscribe();

    QPointer<OrvendelAPI> api;
    QLineEdit *tagField;
    QString sendingTag; // the tag of the request in flight, subscribed to after its check
};
