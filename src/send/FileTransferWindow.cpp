#include "FileTransferWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FileTransferWindow::FileTransferWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), fileIcon(new QLabel(this)), fieldName(new QLabel(this)),
      fieldSize(new QLabel(this)), fieldName_done(new QLabel(this)),
      fieldSize_done(new QLabel(this)), progressBar(new QProgressBar(this)),
      progressLabel(new QLabel(this)), cancelButton(new QPushButton(tr("Cancel"), this)),
      revealInFileManager(new QPushButton(tr("Show in Folder"), this))
{
    setObjectName(QStringLiteral("FileTransferWindow"));
    setWindowTitle(tr("File Transfer"));
    fileIcon->setFixedSize(32, 32);
    progressBar->setTextVisible(false);
    // File names come from the service and from friends: shown as they are, never as markup.
    fieldName->setTextFormat(Qt::PlainText);
    fieldName_done->setTextFormat(Qt::PlainText);
    fieldName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fieldName_done->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *texts = new QVBoxLayout;
    texts->addWidget(fieldName);
    texts->addWidget(fieldSize);
    texts->addWidget(fieldName_done);
    texts->addWidget(fieldSize_done);
    texts->addWidget(progressBar);
    texts->addWidget(progressLabel);

    auto *top = new QHBoxLayout;
    top->addWidget(fileIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(revealInFileManager);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    fieldName_done->hide();
    fieldSize_done->hide();
    revealInFileManager->hide();
    setMinimumWidth(360);
}

void FileTransferWindow::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        emit closeRequested();
    QWidget::closeEvent(event);
}

#include "moc_FileTransferWindow.cpp"
