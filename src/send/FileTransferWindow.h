#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The transfer window's widgets: icon, name and size, progress bar and text, cancel while
// running; name, size and "show in folder" once a download is done.
class FileTransferWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FileTransferWindow(QWidget *parent = nullptr);

    QLabel *fileIcon;
    QLabel *fieldName;
    QLabel *fieldSize;
    QLabel *fieldName_done;
    QLabel *fieldSize_done;
    QProgressBar *progressBar;
    QLabel *progressLabel;
    QPushButton *cancelButton;
    QPushButton *revealInFileManager;

signals:
    // The user closed the window through the window manager.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
};
