#include "SignInWindow.h"

#include "Alert.h"
#include "AlertPresenter.h"
#include "AppLog.h"
#include "ComputerIdentity.h"
#include "CredentialStore.h"
#include "DeviceMatcher.h"
#include "EventHub.h"
#include "LumrikApplication.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "ServiceConfig.h"
#include "SignInController.h"
#include "SystemClipboard.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString stringMember(const QJsonObject &object, const char *member)
{
    const QJsonValue value = object.value(QLatin1String(member));
    return value.isString() ? value.toString() : QString();
}

} // namespace

SignInWindow::SignInWindow(LumrikApplication &delegate, QWidget *parent)
    : QWidget(parent), delegate(delegate),
      signBtn(new QPushButton(tr("&Sign in with Orvendel"), this)),
      cancelBtn(new QPushButton(tr("Cancel"), this)),
      copyLinkBtn(new QPushButton(tr("&Copy sign-in link"), this)), spinner(new QProgressBar(this)),
      hint(new QLabel(this))
{
    auto *title = new QLabel(tr("Welcome to Lumrik"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setText(tr("Sign in to see your pushes and to send pushes and files "
                     "to your devices and friends."));
    spinner->setRange(0, 0); // busy indicator
    spinner->setTextVisible(false);
    spinner->setMaximumHeight(8);
    spinner->setAccessibleName(tr("Signing in"));

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addWidget(spinner);
    layout->addWidget(signBtn, 0, Qt::AlignCenter);
    layout->addWidget(cancelBtn, 0, Qt::AlignCenter);
    layout->addWidget(copyLinkBtn, 0, Qt::AlignCenter);
    layout->addStretch();

    connect(signBtn, &QPushButton::clicked, this, &SignInWindow::activateSheet);
    connect(cancelBtn, &QPushButton::clicked, this, &SignInWindow::cancelSign);
    connect(copyLinkBtn, &QPushButton::clicked, this,
            [this] { SystemClipboard::copyPlainText(beginAuthorization().toString()); });
    copyLinkBtn->hide();
    setSigningIn(false);
}

bool SignInWindow::authorizing() const
{
    return !signWindow.isNull();
}

SignInWindow::~SignInWindow()
{
    cancelRequest();
}

QUrl SignInWindow::beginAuthorization()
{
    if (!signWindow) {
        signWindow = new SignInController(delegate.urlOpener(), delegate.serviceConfig(), this);
        connect(signWindow, &SignInController::expired, this, [this] {
            dropSignWindow();
            hint->setText(tr("The sign-in was not finished in time. Sign in again."));
        });
    }
    copyLinkBtn->show();
    hint->setText(tr("Continue in your browser, then come back here."));
    return signWindow->pageUrl();
}

bool SignInWindow::awaitsCallback(bool hasState, const QString &state) const
{
    return signWindow && hasState && state == signWindow->state();
}

void SignInWindow::activateSheet()
{
    beginAuthorization();
    const bool opened = signWindow->setup();
    // The link stays at hand for when the browser did not open or was closed.
    copyLinkBtn->show();
    hint->setText(opened ? tr("Continue in your browser, then come back here.")
                         : tr("No browser could be opened. Copy the sign-in link "
                              "and open it in your browser."));
}

void SignInWindow::dropSignWindow()
{
    if (signWindow)
        signWindow->deleteLater();
    signWindow = nullptr;
    copyLinkBtn->hide();
}

void SignInWindow::cancelRequest()
{
    if (pushWorker)
        pushWorker->cancel();
    if (pushIterator)
        pushIterator->cancel();
    pushWorker = nullptr;
    pushIterator = nullptr;
}

void SignInWindow::cancelSign()
{
    dropSignWindow();
    setSigningIn(false);
    cancelRequest();
    emit flowEnded();
}

void SignInWindow::setSigningIn(bool signing)
{
    running = signing;
    spinner->setVisible(signing);
    signBtn->setVisible(!signing);
    cancelBtn->setVisible(signing);
}

ResultCallback SignInWindow::handlers(void (SignInWindow::*done)(const QJsonValue &))
{
    return ResultCallback(
        this, [this, done](const QJsonValue &reply) { (this->*done)(reply); },
        [this](const ServiceError &error) { signingError(error); });
}

void SignInWindow::signWithKey(const QString &token)
{
    dropSignWindow();
    // Only one request of the flow is ever in flight.
    cancelRequest();
    setSigningIn(true);
    hint->setText(tr("Signing in…"));
    delegate.setPushAPI(delegate.newPushAPI(token));
    pushWorker = delegate.pushAPI()->getUserInfo(handlers(&SignInWindow::userInfoCallback));
}

void SignInWindow::userInfoCallback(const QJsonValue &reply)
{
    pushWorker = nullptr;
    if (Alert::isErrorEnvelope(reply)) {
        setSigningIn(false);
        alert(Alert::failure(reply));
        return;
    }
    const QJsonObject user = reply.toObject();
    name = stringMember(user, "name");
    iden = stringMember(user, "iden");
    email = stringMember(user, "email");
    emailNormalized = stringMember(user, "email_normalized");
    OrvendelAPI *api = delegate.pushAPI();
    if (!api) {
        setSigningIn(false);
        return;
    }
    pushIterator = api->getDevicesListing(handlers(&SignInWindow::doneSigning));
}

void SignInWindow::doneSigning(const QJsonValue &listing)
{
    pushIterator = nullptr;
    setSigningIn(false);
    if (Alert::isErrorEnvelope(listing)) {
        alert(Alert::failure(listing));
        return;
    }
    const ComputerIdentity identity = delegate.computerIdentity();
    const QString match = DeviceMatcher::matchingIden(
        listing.toObject().value(QLatin1String("devices")), identity.macAddress);
    if (!match.isNull()) {
        storeThisDevice(match);
        doneSelecting();
        return;
    }
    OrvendelAPI *api = delegate.pushAPI();
    if (!api)
        return;
    setSigningIn(true);
    pushWorker = api->createDevice(ComputerIdentity::nicknameFor(identity.hostName),
                                   ComputerIdentity::fingerprintFor(identity.macAddress),
                                   identity.manufacturer, identity.model,
                                   handlers(&SignInWindow::createDeviceCallback));
}

void SignInWindow::createDeviceCallback(const QJsonValue &reply)
{
    pushWorker = nullptr;
    setSigningIn(false);
    if (Alert::isErrorEnvelope(reply)) {
        alert(Alert::failure(reply));
        return;
    }
    const QJsonObject device = reply.toObject();
    const QString deviceIden = stringMember(device, "iden");
    const QString nickname = stringMember(device, "nickname");
    if (deviceIden.isEmpty() || nickname.isEmpty()) {
        alert(Alert::make(Alert::Style::Critical, tr("Communication failure"),
                          tr("Unexpected response from server.")));
        return;
    }
    storeThisDevice(deviceIden);
    doneSelecting();
}

void SignInWindow::storeThisDevice(const QString &deviceIden)
{
    Preferences &prefs = delegate.preferences();
    prefs.setThisDevice(deviceIden);
    prefs.sync();
}

void SignInWindow::signingError(const ServiceError &error)
{
    pushWorker = nullptr;
    pushIterator = nullptr;
    setSigningIn(false);
    alert(Alert::fromError(error));
}

void SignInWindow::doneSelecting()
{
    OrvendelAPI *api = delegate.pushAPI();
    if (!api)
        return;
    const QPointer<SignInWindow> self(this);
    const QString userName = name, userIden = iden, userEmail = email,
                  userEmailNormalized = emailNormalized;
    Preferences *prefs = &delegate.preferences();
    // The sign-in is announced once the token is in the credential store (or, without a
    // secret service, kept for this run).
    delegate.credentialStore()->writeToken(api->apiKey(), [=](bool) {
        prefs->setUserName(userName);
        prefs->setValue(Preferences::UserIden, userIden);
        prefs->setValue(Preferences::UserEmail, userEmail);
        prefs->setValue(Preferences::UserEmailNormalized, userEmailNormalized);
        prefs->sync();
        qCInfo(lcApp) << "signed in";
        emit delegate.eventHub()->NotificationUserSignin();
        if (self) {
            self->hint->setText(QString());
            emit self->flowEnded();
        }
    });
}

void SignInWindow::signDenied()
{
    dropSignWindow();
    alert(Alert::make(Alert::Style::Critical, tr("Could not sign in"),
                      tr("Access was denied to your account. Please, try again.")));
}

void SignInWindow::alert(const Alert &a)
{
    hint->setText(QString());
    if (AlertPresenter *presenter = delegate.alertPresenter())
        presenter->showAlert(a, window());
    emit flowEnded();
}

#include "moc_SignInWindow.cpp"
