#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct DesktopNotification;

// A small window to answer a notification, for servers that cannot take a reply inline.
// Send (Return) sends the typed text; Cancel, Escape or closing the window sends nothing.
class NotificationReplyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NotificationReplyDialog(const DesktopNotification &notification,
                                     QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPushButton *sendButton() const { return m_send; }

signals:
    void replied(const QString &text);

private:
    void send();

    QLineEdit *m_lineEdit;
    QPushButton *m_send;
};
