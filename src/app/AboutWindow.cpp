#include "AboutWindow.h"

#include "Preferences.h"
#include "UserPictureDataTransformer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("About Lumrik"));
    auto *image = new QLabel(this);
    image->setPixmap(QPixmap::fromImage(UserPictureDataTransformer::applicationImage())
                         .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Lumrik"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(tr("Version %1 (build %2)")
                                   .arg(QCoreApplication::applicationVersion())
                                   .arg(Preferences::buildNumber()),
                               this);
    version->setAlignment(Qt::AlignCenter);
    auto *blurb = new QLabel(tr("A desktop client for Orvendel."), this);
    blurb->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(image);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(blurb);
}

#include "moc_AboutWindow.cpp"
