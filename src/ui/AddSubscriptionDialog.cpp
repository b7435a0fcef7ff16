/*
 * Subscribes to a channel in two requests run one after the other: doAdd looks the channel up by
 * its tag, and subscribe follows when that answer arrives. Both use the tag stored in sendingTag,
 * and the sheet closes only after the second succeeds.
 */
#include "AddSubscriptionDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AddSubscriptionDialog::AddSubscriptionDialog(OrvendelAPI *api, AlertPresenter *alerts,
                                             QWidget *parent)
    : RequestSheet(alerts, parent), api(api), tagField(new QLineEdit(this))
{
    setWindowTitle(tr("Add a subscription"));
    titleLabel()->setText(tr("Subscribe to a channel"));
    descriptionLabel()->setText(tr("Enter the tag of a channel to receive its pushes."));
    descriptionLabel()->show();

    tagField->setAccessibleName(tr("Channel tag"));
    auto *form = new QFormLayout;
    form->addRow(tr("Channel &tag:"), tagField);
    body()->addLayout(form);

    setActionText(tr("Subscribe"));
    connect(actionButton(), &QPushButton::clicked, this, &AddSubscriptionDialog::doAdd);
    refreshAction();
}

QString AddSubscriptionDialog::channelTag() const
{
    return tagField->text();
}

bool AddSubscriptionDialog::canAct() const
{
    return !isRequesting() && api;
}

void AddSubscriptionDialog::doAdd()
{
    if (!canAct())
        return;
    // Copied once so that both requests name the same channel, even if the field's text changes
    // between them.
    sendingTag = channelTag();
    // The lookup's result starts the second request instead of closing the sheet.
    sendRequest([this](ResultCallback rc) { return api->getChannelInfo(sendingTag, rc); },
                [this](const QJsonValue &) { subscribe(); });
}

// Runs some time after doAdd, when the API may have been destroyed, so the pointer is tested again
// before it is used.
void AddSubscriptionDialog::subscribe()
{
    // What the service tells about the channel is not needed: it exists.
    if (!api)
        return;
    sendRequest([this](ResultCallback rc) { return api->subscribeChannel(sendingTag, rc); },
                [this](const QJsonValue &) { accept(); });
}

#include "moc_AddSubscriptionDialog.cpp"
