#include "NotificationReplyDialog.h"

#include "DesktopNotification.h"
#include "NotificationText.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NotificationReplyDialog::NotificationReplyDialog(const DesktopNotification &notification,
                                                 QWidget *parent)
    : QDialog(parent), m_lineEdit(new QLineEdit(this))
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
    layout->addWidget(m_lineEdit);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &NotificationReplyDialog::send);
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
