#include "MessageBoxAlertPresenter.h"

#include <QLabel>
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
    // Informative texts carry the service's messages: shown as they are, never as markup.
    // QMessageBox::setTextFormat() leaves the informative label alone, so every label is set.
    box->setTextFormat(Qt::PlainText);
    for (QLabel *label : box->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
