#pragma once

#include "OrvendelAPI.h"
#include "RequestSheet.h"

#include <QPointer>

class QLineEdit;

// Adds a friend by name and e-mail address, sent as typed: the service judges them. A
// failure is shown over the sheet, which stays open with what was typed.
class AddContactDialog : public RequestSheet
{
    Q_OBJECT
public:
    AddContactDialog(OrvendelAPI *api, AlertPresenter *alerts, QWidget *parent);

    QLineEdit *userNameField() const { return nameField; }
    QLineEdit *userEmailField() const { return emailField; }
    QString userName() const;
    QString userEmail() const;

    void doAdd();

protected:
    bool canAct() const override;

private:
    QPointer<OrvendelAPI> api;
    QLineEdit *nameField;
    QLineEdit *emailField;
};
