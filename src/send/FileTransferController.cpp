#include "FileTransferController.h"

#include "ErrorText.h"

#include "FileDownloader.h"
#include "FileRevealer.h"
#include "FileTransferWindow.h"
#include "FileUploader.h"
#include "PlainMessageBox.h"
#include "SendLog.h"
#include "TaskbarPresence.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarSteps = 1000;
constexpr double kSampleInterval = 0.5; // seconds between speed samples
constexpr int kMaxSamples = 20;

double steadySeconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1e9;
}

void showMessageBox(const TransferAlert &alert)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Lumrik"), alert.messageText,
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (alert.hasInformativeText)
        box->setInformativeText(alert.informativeText);
    PlainMessageBox::makePlain(box);
    box->setWindowModality(Qt::ApplicationModal);
    box->open();
}

} // namespace

FileTransferController::FileTransferController(const TaskbarPresence *taskbar, QObject *parent)
    : QObject(parent), view(std::make_unique<FileTransferWindow>()), now(&steadySeconds),
      alerts(&showMessageBox), reveal(&FileRevealer::reveal)
{
    if (taskbar)
        taskbar->follow(view.get());
    view->progressBar->setRange(0, 0); // indeterminate until a total is known
    view->fieldSize->setText(humanSize(0));
    connect(view->cancelButton, &QPushButton::clicked, this, &FileTransferController::cancel);
    connect(view->revealInFileManager, &QPushButton::clicked, this,
            &FileTransferController::openFileManager);
    connect(view.get(), &FileTransferWindow::closeRequested, this, &FileTransferController::cancel);
}

FileTransferController::~FileTransferController()
{
    // Closing the window is the end of its transfer.
    if (worker && cancelWorker)
        cancelWorker();
}

void FileTransferController::setWorker(const QPointer<FileUploader> &uploader)
{
    worker = uploader.data();
    operation = QStringLiteral("upload");
    cancelWorker = [uploader] {
        if (uploader)
            uploader->cancel();
    };
}

void FileTransferController::setWorker(const QPointer<FileDownloader> &downloader)
{
    worker = downloader.data();
    operation = QStringLiteral("download");
    cancelWorker = [downloader] {
        if (downloader)
            downloader->cancel();
    };
}

void FileTransferController::setWaiting(bool wait)
{
    if (wait == waiting)
        return;
    waiting = wait;
    labelText = waiting ? tr("Waiting…") : QString();
    view->progressLabel->setText(labelText);
    // A still bar while nothing moves; the busy one again once the download runs.
    view->progressBar->setRange(0, waiting ? 1 : 0);
    if (waiting)
        showWindow();
}

void FileTransferController::setIcon(const QIcon &newIcon)
{
    icon = newIcon;
    showIcon();
}

void FileTransferController::setSize(quint64 bytes)
{
    size = bytes;
    view->fieldSize->setText(humanSize(qint64(size)));
}

void FileTransferController::setName(const QString &fileName)
{
    name = fileName;
    view->fieldName->setText(name);
    view->setWindowTitle(name);
}

ResultCallback FileTransferController::resultCallback()
{
    return ResultCallback(
        this, [this](const QJsonValue &reply) { pushCallback(reply); },
        [this](const ServiceError &error) { pushErrorCallback(error); });
}

ProgressHandler FileTransferController::progressHandler()
{
    QPointer<FileTransferController> self(this);
    return [self](qint64 transferred, qint64 total, const QString &type) {
        if (self)
            self->progressBack(transferred, total, type);
    };
}

void FileTransferController::setTakesFocus(bool takes)
{
    view->setAttribute(Qt::WA_ShowWithoutActivating, !takes);
}

void FileTransferController::showWindow()
{
    view->show();
    if (view->testAttribute(Qt::WA_ShowWithoutActivating))
        return;
    view->raise();
    view->activateWindow();
}

QString FileTransferController::humanSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 %2").arg(bytes).arg(tr("B", "bytes"));
    double value = double(bytes) / 1024.0;
    QString unit = tr("KB", "kilobytes");
    if (value >= 1024.0) {
        value /= 1024.0;
        unit = tr("MB", "megabytes");
    }
    // Exact for byte counts: value is a multiple of 1/1024 or 1/1048576.
    const double tenths = std::ceil(value * 10.0);
    const bool whole = std::fmod(tenths, 10.0) == 0.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("%1 %2").arg(locale.toString(tenths / 10.0, 'f', whole ? 0 : 1), unit);
}

double FileTransferController::sum(const QList<double> &values)
{
    double total = 0.0;
    for (const double v : values)
        total += v;
    return total;
}

QList<double> FileTransferController::remove_max(const QList<double> &values)
{
    QList<double> copy = values;
    if (!copy.isEmpty())
        copy.erase(std::max_element(copy.begin(), copy.end())); // the first of equal maxima
    return copy;
}

QList<double> FileTransferController::remove_min(const QList<double> &values)
{
    QList<double> copy = values;
    if (!copy.isEmpty())
        copy.erase(std::min_element(copy.begin(), copy.end()));
    return copy;
}

void FileTransferController::progressBack(qint64 transferred, qint64 total, const QString &type)
{
    if (firstData) {
        rates.clear();
        rates.reserve(10);
        firstData = false;
        if (showOnFirst)
            showWindow();
        if (total > 0)
            view->progressBar->setRange(0, kBarSteps);
        if (!type.isNull())
            setIconFromMimeType(type);
    }

    QString text = humanSize(transferred);
    if (total >= 1) {
        progress = double(transferred) / double(total);
        view->progressBar->setValue(int(std::lround(qBound(0.0, progress, 1.0) * kBarSteps)));
        text = tr("%1 of %2", "transferred of total size").arg(text, humanSize(total));
    }
    takeSpeedSample(transferred);
    if (currentRate >= 0)
        text = tr("%1 (%2/s)", "size, then the rate per second")
                   .arg(text, humanSize(qint64(currentRate)));
    labelText = text;
    view->progressLabel->setText(labelText);
    totalTransfered = transferred;
}

void FileTransferController::takeSpeedSample(qint64 transferred)
{
    const double t = now();
    if (!timeStamp) {
        timeStamp = t;
        lastTransferred = transferred;
        return;
    }
    const double dt = t - *timeStamp;
    if (dt <= kSampleInterval)
        return;
    rates.append(double(transferred - lastTransferred) / dt);
    const qsizetype n = rates.size();
    if (n < 5) {
        currentRate = sum(rates) / double(n);
    } else {
        // Two largest and two smallest samples left out against bursts and stalls.
        const QList<double> trimmed = remove_min(remove_min(remove_max(remove_max(rates))));
        currentRate = sum(trimmed) / double(trimmed.size());
    }
    if (n == kMaxSamples)
        rates.removeFirst();
    timeStamp = t;
    lastTransferred = transferred;
}

void FileTransferController::setIconFromMimeType(const QString &type)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    QIcon fromType;
    if (mime.isValid())
        fromType = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (fromType.isNull())
        fromType = QFileIconProvider().icon(QFileIconProvider::File);
    setIcon(fromType);
}

void FileTransferController::showIcon()
{
    view->fileIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

void FileTransferController::pushCallback(const QJsonValue &reply)
{
    const QJsonObject object = reply.toObject();
    if (object.contains(QLatin1String("error"))) {
        const QJsonObject error = object.value(QLatin1String("error")).toObject();
        const QString title = error.value(QLatin1String("title")).toString();
        TransferAlert alert;
        alert.messageText = title.isEmpty() ? tr("Communication failure") : title;
        if (error.contains(QLatin1String("message"))) {
            alert.informativeText =
                ErrorText::capitalised(error.value(QLatin1String("message")).toString());
            alert.hasInformativeText = true;
        }
        alerts(alert);
    }
    if (object.contains(QLatin1String("file_path"))) {
        const QString path = object.value(QLatin1String("file_path")).toString();
        showDoneView(path);
        emit downloaded(path);
        return;
    }
    close();
}

void FileTransferController::showDoneView(const QString &path)
{
    worker = nullptr;
    savedPath = path;
    view->fieldName->hide();
    view->fieldSize->hide();
    view->progressBar->hide();
    view->cancelButton->hide();
    view->fieldName_done->setText(QFileInfo(path).fileName());
    view->fieldSize_done->setText(humanSize(totalTransfered));
    view->fieldName_done->show();
    view->fieldSize_done->show();
    view->revealInFileManager->show();
}

void FileTransferController::pushErrorCallback(const ServiceError &error)
{
    qCWarning(lcSend).noquote() << "File" << operation
                                << "failed:" << serviceErrorKindName(error.kind);
    close();
    const Alert shown = ErrorText::alertFor(error);
    TransferAlert alert;
    alert.messageText = shown.messageText;
    alert.informativeText = shown.informativeText;
    alert.hasInformativeText = true;
    alerts(alert);
}

void FileTransferController::cancel()
{
    if (worker && cancelWorker)
        cancelWorker();
    worker = nullptr;
    close();
}

void FileTransferController::openFileManager()
{
    if (!savedPath.isEmpty())
        reveal(savedPath);
    close();
}

void FileTransferController::close()
{
    worker = nullptr;
    view->hide();
    emit closed();
}

#include "moc_FileTransferController.cpp"
