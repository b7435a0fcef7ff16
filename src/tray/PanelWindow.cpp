#include "PanelWindow.h"

#include "TaskbarPresence.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>

PanelWindow::PanelWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panelWindow"));
    setAccessibleName(QStringLiteral("Lumrik"));
    setPopup(true);
    // Escape closes the panel from any of its fields.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &PanelWindow::escapePressed);
}

void PanelWindow::setPopup(bool value)
{
    popup = value;
    const bool shown = isVisible();
    // A tool window stays off the taskbar and floats above the others like a menu; as an
    // ordinary window it has a title of its own among the others.
    TaskbarPresence::setKeptOut(this, value);
    setWindowFlags(value ? Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         : Qt::Window);
    setWindowTitle(value ? QStringLiteral("Lumrik") : tr("Send a push — Lumrik"));
    setAttribute(Qt::WA_TranslucentBackground, value);
    if (shown)
        show();
}

void PanelWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        emit focusLost();
}

void PanelWindow::closeEvent(QCloseEvent *event)
{
    // The controller hides the window itself once the panel state has changed.
    event->ignore();
    emit closing();
}

void PanelWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    emit resized();
}

void PanelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

#include "moc_PanelWindow.cpp"
