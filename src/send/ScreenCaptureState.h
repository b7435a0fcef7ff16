#pragma once

#include "ScreenGrab.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <memory>

class ScreenCapture;

// What every capture object of one application shares: the object that started the latest
// capture (its signals report), the last image and its file, and the last run of the tool.
struct ScreenCaptureState {
    QPointer<ScreenCapture> reporter;
    QImage image;
    QUrl output;
    std::unique_ptr<ScreenGrab> task;
    ScreenGrab::Options options;
};
