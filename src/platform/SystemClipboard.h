#pragma once

#include "Clipboard.h"

#include <QObject>
#include <QString>

class QClipboard;

// The application's QClipboard. Qt has no change count, so the changes QClipboard reports are
// counted here; our own write counts once, however the platform reports it.
class SystemClipboard : public QObject, public Clipboard
{
    Q_OBJECT
public:
    explicit SystemClipboard(QObject *parent = nullptr);

    qint64 changeCount() const override { return count; }
    // Null also for a password a password manager marked as secret: it stays on this computer.
    QString plainText() const override;
    qint64 writePlainText(const QString &text) override;
    void watchChanges(QObject *context, std::function<void()> handler) override;

    // Puts text on the clipboard for the user to paste elsewhere.
    static void copyPlainText(const QString &text);

signals:
    void counted();

private:
    void contentsChanged();

    QClipboard *clipboard;
    qint64 count = 0;
    bool writing = false;
    // Set by our write until the platform has reported it (some report it later).
    bool ownChangePending = false;
    QString ownText;
};
