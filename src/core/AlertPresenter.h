#pragma once

#include "Alert.h"

class QWidget;

// Shows alerts; tests install one that records them.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    // parent may be null; the alert is then application-modal.
    virtual void showAlert(const Alert &alert, QWidget *parent) = 0;
};
