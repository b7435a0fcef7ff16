#include "CapturePreviewWindow.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

CapturePreviewWindow::CapturePreviewWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), picture(new QLabel(this))
{
    setWindowTitle(tr("Screen capture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(tr("Screen capture"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(picture);
}

void CapturePreviewWindow::showFile(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        picture->setPixmap(QPixmap());
        picture->setText(tr("The capture file is gone."));
        return;
    }
    // At most two thirds of the screen, never larger than the capture itself.
    QSize limit(800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        limit = screen->availableSize() * 2 / 3;
    const QPixmap pixmap = QPixmap::fromImage(image);
    picture->setPixmap(image.width() > limit.width() || image.height() > limit.height()
                           ? pixmap.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : pixmap);
    adjustSize();
}

bool CapturePreviewWindow::hasImage() const
{
    return !picture->pixmap().isNull();
}

#include "moc_CapturePreviewWindow.cpp"
