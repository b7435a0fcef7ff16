#include "ScreenGrab.h"

#include "CaptureProcess.h"
#include "ScreenshotPortal.h"

#include <QStandardPaths>

ScreenGrab::ScreenGrab(CaptureMode m, const QString &toolOutputPath, Options o, QObject *parent)
    : QObject(parent), mode(m), toolOutput(toolOutputPath), options(std::move(o))
{
    if (!options.findExecutable)
        options.findExecutable = [](const QString &name) {
            return QStandardPaths::findExecutable(name);
        };
}

void ScreenGrab::start()
{
    running = true;
    // A command named in the settings is the user's choice: it runs instead of the portal.
    if (!options.usePortal ||
        CaptureCommand::fromSetting(options.captureCommand, toolOutput).isValid()) {
        startTool();
        return;
    }
    auto *portal = new ScreenshotPortal(options.bus, this);
    connect(portal, &ScreenshotPortal::finished, this,
            [this, portal](uint response, const QString &path) {
                portal->deleteLater();
                image = path;
                end(response == 0 && !path.isEmpty() ? 0 : 1);
            });
    connect(portal, &ScreenshotPortal::unavailable, this, [this, portal] {
        portal->deleteLater();
        startTool();
    });
    portal->take(mode != CaptureMode::Screen);
}

void ScreenGrab::startTool()
{
    CaptureCommand command = CaptureCommand::fromSetting(options.captureCommand, toolOutput);
    if (!command.isValid())
        command = CaptureCommand::commonTool(mode, toolOutput, options.findExecutable);
    if (!command.isValid()) {
        running = false;
        emit failed(tr("No screen capture tool was found. Install gnome-screenshot, "
                       "spectacle, grim or scrot, or set \"Screen capture command\" "
                       "in the General settings."));
        return;
    }
    image = toolOutput;
    auto *process = new CaptureProcess(command, this);
    connect(process, &CaptureProcess::finished, this, [this, process](int exitStatus) {
        process->deleteLater();
        end(exitStatus);
    });
    connect(process, &CaptureProcess::failedToStart, this, [this, process](const QString &reason) {
        process->deleteLater();
        running = false;
        emit failed(reason);
    });
    process->start();
}

void ScreenGrab::end(int exitStatus)
{
    running = false;
    status = exitStatus;
    emit finished(exitStatus);
}

#include "moc_ScreenGrab.cpp"
