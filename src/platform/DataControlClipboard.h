#pragma once

#include "Clipboard.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

// The Wayland clipboard through the data-control protocol, which needs no window focus, by way
// of wl-clipboard: `wl-paste --watch` reports every new selection that offers text, `wl-copy`
// sets one. The watcher blocks on the compositor's socket, so nothing wakes up while nothing
// is copied; when it dies it is started again after a growing pause, six times in a row at most.
class DataControlClipboard : public QObject, public Clipboard
{
    Q_OBJECT
public:
    explicit DataControlClipboard(QObject *parent = nullptr);
    ~DataControlClipboard() override;

    qint64 changeCount() const override { return count; }
    // The text of the latest selection reported; null before the first one.
    QString plainText() const override { return text; }
    qint64 writePlainText(const QString &text) override;
    void watchChanges(QObject *context, std::function<void()> handler) override;

    // Whether the watcher runs and has reported the selection it found at its start.
    bool isWatching() const { return watching; }

signals:
    void counted();
    void watchingChanged(bool watching);

private:
    void start();
    void startWatcher(bool initialReportExpected);
    void readReports();
    void report(const QString &reported);
    void startCopy(const QString &newText);
    void watcherEnded();
    void setWatching(bool now);

    QProcess lister;
    QProcess watcher;
    QTimer restart;
    QElapsedTimer running; // since the watcher started
    QByteArray partial;
    qint64 count = 0;
    QString text;
    bool watching = false;
    bool skipNextReport = false; // the selection the watcher finds at its start is no change
    int failures = 0;            // in a row
    static constexpr int MaxFailures = 6;
    // Our writes the watcher has not reported back yet, oldest first.
    static constexpr int MaxOwnWrites = 8;
    QStringList ownWrites;
    // One wl-copy at a time, so that two writes close together take the selection in order;
    // a write made meanwhile waits, replacing any that waited before it.
    QPointer<QProcess> copying;
    std::optional<QString> waitingCopy;
};
