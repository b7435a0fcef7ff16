#pragma once

#include "ResultCallback.h"
#include "TransferAlert.h"
#include "TransferProgress.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FileDownloader;
class FileTransferWindow;
class FileUploader;
class TaskbarPresence;

// One window per upload or download: icon, name, amount done with a smoothed speed, a cancel
// button while it runs and, after a download, "show in folder". It is the target of all the
// transfer's handlers and holds the transfer for its whole life.
class FileTransferController : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<double()>; // seconds, steady
    using Revealer = std::function<void(const QString &path)>;

    // The window follows the taskbar presence; none: it stays in the taskbar.
    explicit FileTransferController(const TaskbarPresence *taskbar = nullptr,
                                    QObject *parent = nullptr);
    ~FileTransferController() override;

    void setWorker(const QPointer<FileUploader> &worker);
    void setWorker(const QPointer<FileDownloader> &worker);
    void setIcon(const QIcon &icon);
    void setSize(quint64 size);
    void setName(const QString &name);
    void setShowOnFirst(bool show) { showOnFirst = show; }
    // False for transfers the user did not start: the window then shows without the focus.
    void setTakesFocus(bool takes);
    // A download waiting for its turn: the window shows at once and says so until it starts.
    void setWaiting(bool waiting);

    // The transfer's handlers, all bound to this window.
    ResultCallback resultCallback();
    ProgressHandler progressHandler();

    void progressBack(qint64 transferred, qint64 total, const QString &type);
    void pushCallback(const QJsonValue &reply);
    void pushErrorCallback(const ServiceError &error);
    void cancel();
    void openFileManager();

    void showWindow();
    FileTransferWindow *window() const { return view.get(); }

    // Replaceable collaborators (tests set a clock, record alerts and reveals).
    void setClock(Clock clock) { now = std::move(clock); }
    void setAlertPresenter(TransferAlertPresenter presenter) { alerts = std::move(presenter); }
    void setRevealer(Revealer revealer) { reveal = std::move(revealer); }

    double rate() const { return currentRate; }
    const QList<double> &rateList() const { return rates; }
    double progressValue() const { return progress; }
    const QString &label() const { return labelText; }
    const QString &fullPath() const { return savedPath; }

    // "512 B", "1.5 KB", "5120 MB": one fraction digit at most, rounded up.
    static QString humanSize(qint64 bytes);
    static double sum(const QList<double> &values);
    // A copy without the first largest (smallest) value.
    static QList<double> remove_max(const QList<double> &values);
    static QList<double> remove_min(const QList<double> &values);

signals:
    void closed();
    // A download has saved its file there.
    void downloaded(const QString &path);

private:
    void takeSpeedSample(qint64 transferred);
    void setIconFromMimeType(const QString &type);
    void showIcon();
    void showDoneView(const QString &path);
    void close();

    std::unique_ptr<FileTransferWindow> view;
    QPointer<QObject> worker;
    std::function<void()> cancelWorker;
    QString operation = QStringLiteral("transfer"); // "upload" or "download", for the log
    QIcon icon;
    quint64 size = 0;
    QString name;
    bool firstData = true;
    bool showOnFirst = false;
    bool waiting = false;
    std::optional<double> timeStamp;
    qint64 lastTransferred = 0;
    qint64 totalTransfered = 0;
    double currentRate = -1.0;
    QList<double> rates;
    QString savedPath;
    double progress = 0.0;
    QString labelText;

    Clock now;
    TransferAlertPresenter alerts;
    Revealer reveal;
};
