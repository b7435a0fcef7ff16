#pragma once

#include <QString>

class ScreenCapture;
class ScreenGrab;

// Hears how a screen capture ended. Every operation is optional: the defaults do nothing.
class ScreenCaptureDelegate
{
public:
    virtual ~ScreenCaptureDelegate() = default;
    virtual void willBeginScreenCapture(ScreenCapture *) {}
    // status 0: captured; 1: failed or cancelled.
    virtual void didEndScreenCapture(ScreenCapture *, int) {}
    // task is the capture's run, or null when none was made.
    virtual void didThrowException(ScreenGrab *, const QString &) {}
};
