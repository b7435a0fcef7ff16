#pragma once

#include "OrvendelAPI.h"

#include <QDialog>
#include <QJsonValue>
#include <functional>

class AlertPresenter;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct ServiceError;

// A sheet: a window-modal dialog on the window that opened it, whose main button sends a
// request to the service. Lays out a bold title, a description, the sheet's own controls and
// a button row with a busy indicator, Cancel (Escape) and the main button (Return).
class RequestSheet : public QDialog
{
    Q_OBJECT
public:
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }
    QPushButton *actionButton() const { return m_action; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isBusy() const;

    // The cancel button: stops what is in flight and closes the sheet.
    virtual void cancel();
    // Escape and the window's close button cancel too.
    void reject() override;

protected:
    RequestSheet(AlertPresenter *alerts, QWidget *parent);

    // Where a sheet puts its own controls, between the texts and the buttons.
    QVBoxLayout *body() const { return m_body; }
    void setActionText(const QString &text);
    void setBusy(bool busy);
    // Whether the main button may send now; asked by refreshAction().
    virtual bool canAct() const = 0;
    void refreshAction();
    // Ends the sheet without cancelling anything.
    void closeSheet();

    // Sends one request with the busy bar on. A reply that is not an error envelope goes to
    // `replied`; an error envelope or a transport error is shown as an alert. The sheet stays
    // open after a failure unless setClosesOnFailure(true).
    using Request = std::function<OrvendelAPI::Worker(ResultCallback)>;
    void sendRequest(const Request &request, SuccessHandler replied);
    bool isRequesting() const { return !m_request.isNull(); }
    void cancelRequest();
    void setClosesOnFailure(bool closes) { closesOnFailure = closes; }
    // "Communication failure" for an error envelope, the standard alert for a transport
    // error; over the sheet while it is open, else over the window that opened it.
    void showFailure(const QJsonValue &envelope);
    void showError(const ServiceError &error);

    void showEvent(QShowEvent *event) override;

private:
    void orderFocus();
    void requestEnded(bool failed);
    QWidget *alertParent();

    AlertPresenter *const alerts;
    QLabel *m_title;
    QLabel *m_description;
    QVBoxLayout *m_body;
    QProgressBar *m_busy;
    QPushButton *m_cancel;
    QPushButton *m_action;
    OrvendelAPI::Worker m_request;
    bool focusOrdered = false;
    bool closesOnFailure = false;
};
