#include "ScreenCapture.h"

#include "ScreenCaptureDelegate.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <QUuid>

namespace {

QString newCaptureFile()
{
    return QDir(QDir::tempPath())
        .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
}

} // namespace

ScreenCapture::ScreenCapture(std::shared_ptr<ScreenCaptureState> state, QObject *parent)
    : QObject(parent), shared(state ? std::move(state) : std::make_shared<ScreenCaptureState>())
{}

ScreenCapture::~ScreenCapture() = default;

void ScreenCapture::setDelegate(ScreenCaptureDelegate *newDelegate)
{
    shared->delegate = newDelegate;
    shared->delegateObject = dynamic_cast<QObject *>(newDelegate);
}

ScreenCaptureDelegate *ScreenCapture::delegate() const
{
    return shared->delegateObject ? shared->delegate : nullptr;
}

void ScreenCapture::captureWithArgs(CaptureMode mode)
{
    if (ScreenCaptureDelegate *d = delegate())
        d->willBeginScreenCapture(this);
    // An earlier run still going keeps running on its own and is handled when it ends.
    if (shared->task && shared->task->isRunning())
        shared->task.release()->setParent(this);
    shared->task = std::make_unique<ScreenGrab>(mode, newCaptureFile(), shared->options);
    ScreenGrab *task = shared->task.get();
    connect(task, &ScreenGrab::finished, this, [this, task] { doneShot(task); });
    connect(task, &ScreenGrab::failed, this,
            [this, task](const QString &reason) { threw(task, reason); });
    task->start();
}

void ScreenCapture::doneShot(ScreenGrab *task)
{
    QImage captured;
    if (task->exitStatus() == 0 && !task->imagePath().isEmpty())
        captured.load(task->imagePath());
    // A tool may leave a partial file behind; the portal's file belongs to the user.
    const QString leftover = task->toolOutputPath();
    const bool ours = task->imagePath() == leftover;

    int status = 1;
    if (!captured.isNull()) {
        const QUrl url = QUrl::fromLocalFile(newCaptureFile());
        if (!saveImage(captured, url)) {
            if (ours)
                QFile::remove(leftover);
            threw(task,
                  QStringLiteral("could not write the capture to %1.").arg(url.toLocalFile()));
            return;
        }
        shared->image = captured;
        shared->output = url;
        status = 0;
    }
    if (ours)
        QFile::remove(leftover);
    if (ScreenCaptureDelegate *d = delegate())
        d->didEndScreenCapture(this, status);
    if (task != shared->task.get())
        task->deleteLater();
}

void ScreenCapture::threw(ScreenGrab *task, const QString &reason)
{
    if (ScreenCaptureDelegate *d = delegate())
        d->didThrowException(task, reason);
    if (task != shared->task.get())
        task->deleteLater();
}

bool ScreenCapture::saveImage(const QImage &image, const QUrl &url)
{
    if (image.isNull() || !url.isLocalFile())
        return false;
    QSaveFile file(url.toLocalFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ScreenCapture::deleteOutput()
{
    if (shared->output.isLocalFile())
        QFile::remove(shared->output.toLocalFile());
}

int ScreenCapture::terminationStatus() const
{
    return shared->task ? shared->task->exitStatus() : -1;
}
