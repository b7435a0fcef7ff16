#pragma once

#include <QWidget>

class QLabel;

// The signed-in account above the records list: picture, name, e-mail address and whether
// the event stream is connected.
class AccountHeader : public QWidget
{
    Q_OBJECT
public:
    explicit AccountHeader(QWidget *parent = nullptr);

    // Reads the account from the preferences store.
    void reload();
    void setConnected(bool connected);

    QString nameText() const;
    QString emailText() const;
    QString connectionText() const;

private:
    QLabel *picture;
    QLabel *name;
    QLabel *email;
    QLabel *connection;
};
