#include "RequestSheet.h"

#include "Alert.h"
#include "AlertPresenter.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

RequestSheet::RequestSheet(AlertPresenter *alerts, QWidget *parent)
    : QDialog(parent), alerts(alerts), m_title(new QLabel(this)), m_description(new QLabel(this)),
      m_body(new QVBoxLayout), m_busy(new QProgressBar(this)),
      m_cancel(new QPushButton(tr("Cancel"), this)), m_action(new QPushButton(this))
{
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    for (QLabel *label : {m_title, m_description}) {
        // Names in these texts come from the service: never rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    m_description->hide();

    // An indeterminate bar; it keeps its place when hidden so that the buttons stay put.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(72, 8);
    m_busy->setAccessibleName(tr("Working"));
    QSizePolicy keepPlace = m_busy->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_busy->setSizePolicy(keepPlace);
    m_busy->hide();

    m_cancel->setAccessibleName(m_cancel->text());
    m_cancel->setAutoDefault(false);
    m_action->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_busy);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_action);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addLayout(m_body);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}

bool RequestSheet::isBusy() const
{
    return !m_busy->isHidden();
}

void RequestSheet::reject()
{
    cancel();
}

void RequestSheet::setActionText(const QString &text)
{
    m_action->setText(text);
    m_action->setAccessibleName(text);
}

void RequestSheet::setBusy(bool busy)
{
    if (busy == isBusy())
        return;
    m_busy->setVisible(busy);
    // The bar is easy to miss: screen readers are told that the sheet is waiting, and when
    // it no longer is.
    setAccessibleDescription(busy ? tr("Working") : QString());
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void RequestSheet::refreshAction()
{
    m_action->setEnabled(canAct());
}

void RequestSheet::cancel()
{
    cancelRequest();
    closeSheet();
}

void RequestSheet::sendRequest(const Request &request, SuccessHandler replied)
{
    m_request = request(ResultCallback(
        this,
        [this, replied = std::move(replied)](const QJsonValue &reply) {
            const bool failed = Alert::isErrorEnvelope(reply);
            requestEnded(failed);
            if (failed)
                showFailure(reply);
            else if (replied)
                replied(reply);
        },
        [this](const ServiceError &error) {
            requestEnded(true);
            showError(error);
        }));
    setBusy(true);
    refreshAction();
}

void RequestSheet::requestEnded(bool failed)
{
    m_request.clear();
    setBusy(false);
    if (failed && closesOnFailure)
        closeSheet();
    else
        refreshAction();
}

void RequestSheet::cancelRequest()
{
    if (m_request)
        m_request->cancel();
    m_request.clear();
    setBusy(false);
}

void RequestSheet::closeSheet()
{
    QDialog::done(QDialog::Rejected);
}

void RequestSheet::showEvent(QShowEvent *event)
{
    if (!focusOrdered) {
        focusOrdered = true;
        orderFocus();
    }
    QDialog::showEvent(event);
}

// The buttons are made before the sheet's own controls; Tab should reach them last. The
// first control that takes input has the focus, else the main button.
void RequestSheet::orderFocus()
{
    QList<QWidget *> chain;
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        const bool proxyOfParent = w->parentWidget() && w->parentWidget()->focusProxy() == w;
        if (w != m_cancel && w != m_action && !proxyOfParent && isAncestorOf(w) &&
            (w->focusPolicy() & Qt::TabFocus) && !w->isHidden())
            chain.append(w);
    }
    QWidget *first = m_action;
    for (QWidget *w : std::as_const(chain)) {
        if (w->isEnabled()) {
            first = w;
            break;
        }
    }
    chain << m_cancel << m_action;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    first->setFocus();
}

QWidget *RequestSheet::alertParent()
{
    return isVisible() ? this : parentWidget();
}

void RequestSheet::showFailure(const QJsonValue &envelope)
{
    if (alerts)
        alerts->showAlert(Alert::failure(envelope), alertParent());
}

void RequestSheet::showError(const ServiceError &error)
{
    if (alerts)
        alerts->showAlert(Alert::fromError(error), alertParent());
}

#include "moc_RequestSheet.cpp"
