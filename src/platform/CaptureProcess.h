#pragma once

#include "CaptureCommand.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

// Runs one capture command without waiting for it and reports its end once: the exit status
// (a crash counts as 1) or the reason it could not start.
class CaptureProcess : public QObject
{
    Q_OBJECT
public:
    explicit CaptureProcess(CaptureCommand command, QObject *parent = nullptr);
    ~CaptureProcess() override;

    void start();

signals:
    void finished(int exitStatus);
    void failedToStart(const QString &reason);

private:
    void runCapture(const QString &region);
    QProcess *newProcess();

    CaptureCommand command;
    bool done = false;
};
