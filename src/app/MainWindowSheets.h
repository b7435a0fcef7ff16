#pragma once

#include <QObject>
#include <QPointer>

class AppDelegate;
class QDialog;
class SendPushWindowController;
class SignedWindowController;
class UploadWindows;

// Opens the main window's sheets (delete, add friend, add subscription, share, text message)
// and its send window: each a window-modal dialog on the main window, deleted when it closes,
// except the send window, which is kept for shared content until a new one replaces it.
class MainWindowSheets : public QObject
{
    Q_OBJECT
public:
    MainWindowSheets(AppDelegate &app, SignedWindowController &window);

private:
    static void openSheet(QDialog *sheet);

    AppDelegate &app;
    UploadWindows *uploads;
    QPointer<SendPushWindowController> sendWindow;
};
