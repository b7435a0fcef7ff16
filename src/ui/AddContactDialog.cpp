/*
 * Builds a sheet with a name and an address field and sends both in one createContact request. The
 * button leads to doAdd, which hands the request to the base class's sendRequest and closes the
 * sheet through accept when the result arrives.
 */
#include "AddContactDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AddContactDialog::AddContactDialog(OrvendelAPI *api, AlertPresenter *alerts, QWidget *parent)
    : RequestSheet(alerts, parent), api(api), nameField(new QLineEdit(this)),
      emailField(new QLineEdit(this))
{
    setWindowTitle(tr("Add a friend"));
    titleLabel()->setText(tr("Add a friend"));
    descriptionLabel()->setText(tr("Your friend can push to you and you can push to your friend."));
    descriptionLabel()->show();

    nameField->setAccessibleName(tr("Name"));
    emailField->setAccessibleName(tr("Email"));
    emailField->setPlaceholderText(QStringLiteral("name@example.com"));
    auto *form = new QFormLayout;
    form->addRow(tr("&Name:"), nameField);
    form->addRow(tr("&Email:"), emailField);
    body()->addLayout(form);

    setActionText(tr("Add"));
    connect(actionButton(), &QPushButton::clicked, this, &AddContactDialog::doAdd);
    // By now the fields exist and canAct reaches this class's override, which a virtual call from
    // the base constructor would not.
    refreshAction();
}

QString AddContactDialog::userName() const
{
    return nameField->text();
}

QString AddContactDialog::userEmail() const
{
    return emailField->text();
}

bool AddContactDialog::canAct() const
{
    // The API is held by a QPointer, so it tests as null after being destroyed while the sheet is
    // open.
    return !isRequesting() && api;
}

void AddContactDialog::doAdd()
{
    // doAdd is public and can be called without the button, so the condition is tested here too;
    // it also stops a second request while one is running.
    if (!canAct())
        return;
    sendRequest(
        [this](ResultCallback rc) { return api->createContact(userName(), userEmail(), rc); },
        [this](const QJsonValue &) { accept(); });
}

#include "moc_AddContactDialog.cpp"
