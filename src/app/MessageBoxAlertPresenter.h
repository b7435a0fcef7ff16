#pragma once

#include "AlertPresenter.h"

// Alerts as QMessageBox windows, opened without a nested event loop.
class MessageBoxAlertPresenter : public AlertPresenter
{
public:
    void showAlert(const Alert &alert, QWidget *parent) override;
};
