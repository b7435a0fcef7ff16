#include "ScreenCapture.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <sys/stat.h>

namespace {

QString newCaptureFile()
{
    // No folder of ours: an empty path, which no capture can be written to.
    const QString folder = ScreenCapture::captureFolder();
    return folder.isEmpty()
               ? QString()
               : QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                       QStringLiteral(".png"));
}

} // namespace

QString ScreenCapture::captureFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = QDir::cleanPath(cache + QStringLiteral("/lumrik/captures"));
    return !cache.isEmpty() && PrivateFolder::make(folder) ? folder : QString();
}

void ScreenCapture::removeLeftovers()
{
    const QString folder = captureFolder();
    if (folder.isEmpty())
        return;
    for (const QFileInfo &file :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(file.filePath());
}

ScreenCapture::ScreenCapture(std::shared_ptr<ScreenCaptureState> state, QObject *parent)
    : QObject(parent), shared(state ? std::move(state) : std::make_shared<ScreenCaptureState>())
{}

ScreenCapture::~ScreenCapture() = default;

void ScreenCapture::captureWithArgs(CaptureMode mode)
{
    shared->reporter = this;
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
            threw(task, tr("could not write the capture to %1.").arg(url.toLocalFile()));
            return;
        }
        shared->image = captured;
        shared->output = url;
        status = 0;
    }
    if (ours)
        QFile::remove(leftover);
    if (ScreenCapture *r = reporter())
        emit r->captureEnded(status);
    if (task != shared->task.get())
        task->deleteLater();
}

void ScreenCapture::threw(ScreenGrab *task, const QString &reason)
{
    if (ScreenCapture *r = reporter())
        emit r->captureFailed(reason);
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
    ::fchmod(file.handle(), 0600); // a picture of the user's screen is for the user alone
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

#include "moc_ScreenCapture.cpp"
