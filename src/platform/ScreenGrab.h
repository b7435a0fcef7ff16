#pragma once

#include "CaptureCommand.h"
#include "CaptureMode.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

// One screen capture by whatever this desktop offers: the screenshot portal, else the
// capture command from the settings, else the first common tool on PATH. It ends once, with
// finished() (exit status 0: the image is at imagePath()) or failed() when nothing could run.
class ScreenGrab : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bool usePortal = true;
        // The settings' command line; "%f" stands for the output file.
        QString captureCommand;
        CaptureCommand::FindExecutable findExecutable;
    };

    // A tool writes the capture to toolOutputPath; the portal names its own file.
    ScreenGrab(CaptureMode mode, const QString &toolOutputPath, Options options,
               QObject *parent = nullptr);

    void start();

    bool isRunning() const { return running; }
    // The exit status once ended (1 for a cancelled portal request), -1 before.
    int exitStatus() const { return status; }
    QString imagePath() const { return image; }
    QString toolOutputPath() const { return toolOutput; }

signals:
    void finished(int exitStatus);
    void failed(const QString &reason);

private:
    void startTool();
    void end(int exitStatus);

    CaptureMode mode;
    QString toolOutput;
    Options options;
    QString image;
    bool running = false;
    int status = -1;
};
