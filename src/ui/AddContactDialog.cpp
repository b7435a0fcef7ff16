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
    setWindowTitle(QStringLiteral("Add a friend"));
    titleLabel()->setText(QStringLiteral("Add a friend"));
    descriptionLabel()->setText(
        QStringLiteral("Your friend can push to you and you can push to your friend."));
    descriptionLabel()->show();

    nameField->setAccessibleName(QStringLiteral("Name"));
    emailField->setAccessibleName(QStringLiteral("Email"));
    emailField->setPlaceholderText(QStringLiteral("name@example.com"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), nameField);
    form->addRow(QStringLiteral("&Email:"), emailField);
    body()->addLayout(form);

    setActionText(QStringLiteral("Add"));
    connect(actionButton(), &QPushButton::clicked, this, &AddContactDialog::doAdd);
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
    return !isRequesting() && api;
}

void AddContactDialog::doAdd()
{
    if (!canAct())
        return;
    sendRequest(
        [this](ResultCallback rc) { return api->createContact(userName(), userEmail(), rc); },
        [this](const QJsonValue &) { accept(); });
}
