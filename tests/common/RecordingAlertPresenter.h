#pragma once

#include "AlertPresenter.h"

#include <QList>

class RecordingAlertPresenter : public AlertPresenter
{
public:
    void showAlert(const Alert &alert, QWidget *) override { alerts.append(alert); }
    QList<Alert> alerts;
};
