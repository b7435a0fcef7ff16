#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTimer>

class Clipboard;
class Preferences;
class SessionState;

// Sends text copied on this computer to the account's other devices as a clip, and writes the
// clips they send into the clipboard without sending them back. A change of the clipboard arms
// one check 3 seconds later, which sends the text copied last: at most one clip every 3 seconds,
// and no wake-ups while nothing is copied.
class ClipboardSync : public QObject
{
    Q_OBJECT
public:
    // None is owned; each must outlive this object. Without a session nothing is sent.
    ClipboardSync(Preferences &preferences, const SessionState *session, Clipboard *clipboard,
                  QObject *parent = nullptr);

    void checkClipboard();
    // A "clip" ephemeral from the stream; the caller checks "universalCopyPaste".
    void receiveClip(const QJsonObject &clip);

    qint64 changeCount() const { return seenCount; }
    // Whether a change waits for its check.
    bool isCheckPending() const { return pending.isActive(); }
    static constexpr int CheckDelay = 3000; // ms
    // The wait before a check; tests shorten it so that they do not wait in real time.
    void setCheckDelay(int milliseconds) { pending.setInterval(milliseconds); }

private:
    void clipboardChanged();

    Preferences &prefs;
    const SessionState *session;
    Clipboard *clipboard;
    qint64 seenCount = 0;
    QTimer pending;
};
