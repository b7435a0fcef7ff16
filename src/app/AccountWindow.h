#pragma once

#include <QPointer>
#include <QWidget>

class AppDelegate;
class QLabel;
class SettingsWindowController;

// The signed-in window until the main window takes its place: the account's picture, name
// and e-mail address and the connection state.
class AccountWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AccountWindow(AppDelegate &app, QWidget *parent = nullptr);

    // Reads the account from the preferences store.
    void reload();
    void setConnected(bool connected);

    QString nameText() const;
    QString emailText() const;
    QString connectionText() const;
    // Shows the settings window, created on first use.
    void openSettings();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppDelegate &app;
    QLabel *picture;
    QLabel *name;
    QLabel *email;
    QLabel *connection;
    QPointer<SettingsWindowController> settings;
};
