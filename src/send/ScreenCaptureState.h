#pragma once

#include "ScreenGrab.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <memory>

class ScreenCaptureDelegate;

// What every capture object of one application shares: the one delegate that hears about
// captures, the last image and its file, and the last run of the capture tool.
struct ScreenCaptureState {
    QPointer<QObject> delegateObject; // guards `delegate`
    ScreenCaptureDelegate *delegate = nullptr;
    QImage image;
    QUrl output;
    std::unique_ptr<ScreenGrab> task;
    ScreenGrab::Options options;
};
