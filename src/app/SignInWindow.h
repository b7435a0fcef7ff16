#pragma once

#include "ResultCallback.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class LumrikApplication;
class OrvendelWorker;
class QLabel;
class QProgressBar;
class QPushButton;
class RecordIterator;
class SignInController;
struct Alert;

// The sign-in view and the sign-in flow behind it: authorization page, user information,
// device listing, this computer's device found by fingerprint or registered, then the token
// and the account's details are stored and the sign-in is announced.
class SignInWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SignInWindow(LumrikApplication &delegate, QWidget *parent = nullptr);
    ~SignInWindow() override;

    void activateSheet();
    // Starts a sign-in (or keeps the pending one) without opening the browser; the address of
    // its authorization page.
    QUrl beginAuthorization();
    // True when a sign-in of this run waits for its callback and the callback's state, if it
    // carries one, is that sign-in's.
    bool awaitsCallback(bool hasState, const QString &state) const;
    void cancelSign();
    void signWithKey(const QString &token);
    void signDenied();
    void setSigningIn(bool signing);

    bool signing() const { return running; }
    bool authorizing() const;
    QPushButton *signButton() const { return signBtn; }
    QPushButton *cancelButton() const { return cancelBtn; }

    const QString &userName() const { return name; }
    const QString &userIden() const { return iden; }
    const QString &userEmail() const { return email; }
    const QString &userEmailNormalized() const { return emailNormalized; }

signals:
    // The flow ended with an alert, was cancelled, or completed (after the announcement).
    void flowEnded();

private:
    void userInfoCallback(const QJsonValue &reply);
    void doneSigning(const QJsonValue &listing);
    void createDeviceCallback(const QJsonValue &reply);
    void signingError(const ServiceError &error);
    void doneSelecting();
    void storeThisDevice(const QString &deviceIden);
    void alert(const Alert &alert);
    void dropSignWindow();
    void cancelRequest();
    ResultCallback handlers(void (SignInWindow::*done)(const QJsonValue &));

    LumrikApplication &delegate;
    QPointer<OrvendelWorker> pushWorker;
    QPointer<RecordIterator> pushIterator;
    QPointer<SignInController> signWindow;
    QString name;
    QString iden;
    QString email;
    QString emailNormalized;
    bool running = false;

    QPushButton *signBtn;
    QPushButton *cancelBtn;
    QPushButton *copyLinkBtn;
    QProgressBar *spinner;
    QLabel *hint;
};
