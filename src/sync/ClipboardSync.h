#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTimer>

class Clipboard;
class NotificationHost;

// Sends text copied on this computer to the account's other devices as a clip, and writes the
// clips they send into the clipboard without sending them back. The clipboard is polled every
// 3 seconds for the life of the object.
class ClipboardSync : public QObject
{
    Q_OBJECT
public:
    // Neither is owned; both must outlive this object.
    ClipboardSync(NotificationHost *host, Clipboard *clipboard, QObject *parent = nullptr);

    void checkClipboard();
    // A "clip" ephemeral from the stream; the caller checks "universalCopyPaste".
    void receiveClip(const QJsonObject &clip);

    qint64 changeCount() const { return seenCount; }
    static constexpr int PollInterval = 3000; // ms

private:
    NotificationHost *host;
    Clipboard *clipboard;
    qint64 seenCount = 0;
    QTimer poll;
};
