#include "AccountWindow.h"

#include "AppDelegate.h"
#include "Preferences.h"
#include "SettingsWindowController.h"
#include "UserPictureDataTransformer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

AccountWindow::AccountWindow(AppDelegate &delegate, QWidget *parent)
    : QWidget(parent), app(delegate), picture(new QLabel(this)), name(new QLabel(this)),
      email(new QLabel(this)), connection(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Lumrik"));
    picture->setFixedSize(64, 64);
    picture->setScaledContents(true);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    name->setFont(bold);
    name->setTextFormat(Qt::PlainText);
    email->setTextFormat(Qt::PlainText);
    connection->setTextFormat(Qt::PlainText);

    auto *text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(email);
    text->addWidget(connection);
    text->addStretch();
    auto *settingsButton = new QPushButton(QStringLiteral("Settings..."), this);
    settingsButton->setObjectName(QStringLiteral("settings"));
    connect(settingsButton, &QPushButton::clicked, this, &AccountWindow::openSettings);
    text->addWidget(settingsButton, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    resize(380, 120);
    setConnected(false);
    reload();
}

void AccountWindow::reload()
{
    Preferences prefs;
    name->setText(prefs.string(Preferences::UserName));
    email->setText(prefs.string(Preferences::UserEmail));
    picture->setPixmap(QPixmap::fromImage(
        UserPictureDataTransformer::transformedValue(prefs.data(Preferences::UserPicture))));
}

void AccountWindow::setConnected(bool connected)
{
    connection->setText(connected ? QStringLiteral("Connected") : QStringLiteral("Not connected"));
}

QString AccountWindow::nameText() const
{
    return name->text();
}

QString AccountWindow::emailText() const
{
    return email->text();
}

QString AccountWindow::connectionText() const
{
    return connection->text();
}

void AccountWindow::openSettings()
{
    if (!settings) {
        AppDelegate *delegate = &app;
        settings =
            new SettingsWindowController([delegate] { return delegate->getDownloadsFolder(); },
                                         app.alertPresenter(), app.eventHub(), this);
    }
    settings->showWindow();
}

void AccountWindow::showEvent(QShowEvent *event)
{
    reload();
    QWidget::showEvent(event);
}
