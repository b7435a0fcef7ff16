#pragma once

#include "CaptureMode.h"
#include "ScreenCaptureState.h"

#include <QImage>
#include <QObject>
#include <QUrl>
#include <memory>

// Takes a screen capture in one of three modes without waiting for it, turns it into a PNG
// file in a folder of ours that only the user can enter (never the shared temporary folder,
// where other local users could read it) and reports how it ended. The capture is written to
// a file and never put on the clipboard, so the user's clipboard stays as it was. Objects made
// with the same state share the last image, its file and the last run; each new capture
// replaces them, and every capture of the state reports through the object that started the
// latest one.
class ScreenCapture : public QObject
{
    Q_OBJECT
public:
    explicit ScreenCapture(std::shared_ptr<ScreenCaptureState> state = {},
                           QObject *parent = nullptr);
    ~ScreenCapture() override;

    // The object of the state whose signals report; null when it has gone.
    ScreenCapture *reporter() const { return shared->reporter; }
    // How captures run (portal, the settings' capture command, tool search).
    void setOptions(ScreenGrab::Options options) { shared->options = std::move(options); }

    void captureScreen() { captureWithArgs(CaptureMode::Screen); }
    void captureWindow() { captureWithArgs(CaptureMode::Window); }
    void captureSelection() { captureWithArgs(CaptureMode::Area); }
    void captureWithArgs(CaptureMode mode);

    // "lumrik/captures" in the user's cache folder, made 0700; empty when it cannot be private.
    static QString captureFolder();
    // Removes the captures that an earlier run left unsent.
    static void removeLeftovers();
    // Renders the image at its own size and writes it as PNG, atomically, mode 0600.
    static bool saveImage(const QImage &image, const QUrl &url);
    // Deletes the last capture's file; output() keeps naming it.
    void deleteOutput();
    // The last run's exit status, -1 while none has ended.
    int terminationStatus() const;
    QUrl output() const { return shared->output; }
    QImage image() const { return shared->image; }
    ScreenGrab *task() const { return shared->task.get(); }

    const std::shared_ptr<ScreenCaptureState> &state() const { return shared; }

signals:
    // status 0: captured; 1: failed or cancelled.
    void captureEnded(int status);
    // The capture could not run or its picture could not be kept.
    void captureFailed(const QString &reason);

private:
    void doneShot(ScreenGrab *task);
    void threw(ScreenGrab *task, const QString &reason);

    std::shared_ptr<ScreenCaptureState> shared;
};
