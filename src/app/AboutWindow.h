#pragma once

#include <QWidget>

// The about window: the application's name, picture and build number.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);
};
