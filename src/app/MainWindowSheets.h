#pragma once

#include <QObject>
#include <QPointer>

class LumrikApplication;
class QDialog;
class SendPushDialog;
class MainWindow;
class UploadWindows;

// Opens the main window's sheets (delete, add friend, add subscription, share, text message)
// and its send window: each a window-modal dialog on the main window, deleted when it closes,
// except the send window, which is kept for shared content until a new one replaces it.
class MainWindowSheets : public QObject
{
    Q_OBJECT
public:
    MainWindowSheets(LumrikApplication &app, MainWindow &window);

private:
    static void openSheet(QDialog *sheet);

    LumrikApplication &app;
    UploadWindows *uploads;
    QPointer<SendPushDialog> sendWindow;
};
