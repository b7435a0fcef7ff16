#pragma once

#include <QWidget>

class Preferences;
class QLabel;

// The signed-in account above the records list: picture, name, e-mail address and whether
// the event stream is connected.
class AccountHeader : public QWidget
{
    Q_OBJECT
public:
    // The preferences outlive the header.
    explicit AccountHeader(const Preferences &preferences, QWidget *parent = nullptr);

    // Reads the account from the preferences.
    void reload();
    void setConnected(bool connected);

    QString nameText() const;
    QString emailText() const;
    QString connectionText() const;

private:
    const Preferences &prefs;
    QLabel *picture;
    QLabel *name;
    QLabel *email;
    QLabel *connection;
};
