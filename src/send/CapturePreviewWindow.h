#pragma once

#include <QWidget>

class QLabel;

// A window that shows the last screen capture, scaled to fit.
class CapturePreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CapturePreviewWindow(QWidget *parent = nullptr);

    void showFile(const QString &path);
    bool hasImage() const;

private:
    QLabel *picture;
};
