#include "NotificationReplyDialog.h"

#include "DesktopNotification.h"
#include "NotificationText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NotificationReplyDialog::NotificationReplyDialog(const DesktopNotification &notification,
                                                 QWidget *parent)
    : QDialog(parent), m_lineEdit(new QLineEdit(this)), m_send(new QPushButton(this))
{
    setWindowTitle(notification.title);

    auto *layout = new QVBoxLayout(this);
    const QString text =
        NotificationText::composeBody(notification.subtitle, notification.informativeText, false);
    if (!text.isEmpty()) {
        auto *label = new QLabel(text, this);
        // Text from the service is shown as it stands, never as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_lineEdit->setPlaceholderText(notification.responsePlaceholder);
    m_lineEdit->setAccessibleName(tr("Reply"));
    layout->addWidget(m_lineEdit);

    // Return presses Send (the default button), Escape presses Cancel.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_send->setText(tr("&Send"));
    m_send->setDefault(true);
    buttons->addButton(m_send, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &NotificationReplyDialog::send);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    const auto enableSend = [this] {
        m_send->setEnabled(!m_lineEdit->text().isEmpty());
    };
    connect(m_lineEdit, &QLineEdit::textChanged, this, enableSend);
    enableSend();
    resize(360, sizeHint().height());
}

void NotificationReplyDialog::send()
{
    const QString text = m_lineEdit->text();
    if (text.isEmpty())
        return;
    emit replied(text);
    accept();
}

#include "moc_NotificationReplyDialog.cpp"
