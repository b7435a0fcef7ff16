#include "MessageBoxAlertPresenter.h"

#include "PlainMessageBox.h"

#include <QMessageBox>

void MessageBoxAlertPresenter::showAlert(const Alert &alert, QWidget *parent)
{
    QMessageBox::Icon icon = QMessageBox::Critical;
    if (alert.style == Alert::Style::Warning)
        icon = QMessageBox::Warning;
    else if (alert.style == Alert::Style::Informational)
        icon = QMessageBox::Information;
    auto *box =
        new QMessageBox(icon, QStringLiteral("Lumrik"), alert.messageText, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (alert.hasInformativeText)
        box->setInformativeText(alert.informativeText);
    PlainMessageBox::makePlain(box);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
