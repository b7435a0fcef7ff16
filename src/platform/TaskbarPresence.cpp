#include "TaskbarPresence.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

namespace {

// Marks the windows turned into tool windows here, so that real tool windows stay as they are.
constexpr char HiddenFromTaskbar[] = "lumrikHiddenFromTaskbar";
// Windows whose own type keeps them out of the taskbar.
constexpr char KeptOut[] = "lumrikKeptOutOfTaskbar";

} // namespace

void TaskbarPresence::apply(bool inTaskbar)
{
    applied = inTaskbar;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        applyTo(window, inTaskbar);
}

void TaskbarPresence::applyTo(QWidget *window, bool inTaskbar)
{
    if (!window || !window->isWindow() || window->property(KeptOut).toBool())
        return;
    const bool hiddenHere = window->property(HiddenFromTaskbar).toBool();
    Qt::WindowType type;
    if (!inTaskbar && window->windowType() == Qt::Window)
        type = Qt::Tool;
    else if (inTaskbar && hiddenHere)
        type = Qt::Window;
    else
        return;

    // Changing the window type hides the window and may move it; put it back as it was.
    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | type);
    window->setProperty(HiddenFromTaskbar, !inTaskbar);
    if (wasVisible) {
        window->setGeometry(geometry);
        window->show();
    }
}

bool TaskbarPresence::isInTaskbar(const QWidget *window)
{
    return window && window->windowType() != Qt::Tool;
}

void TaskbarPresence::setKeptOut(QWidget *window, bool keptOut)
{
    window->setProperty(KeptOut, keptOut);
    // Its type is its own again; any mark from apply() is stale.
    window->setProperty(HiddenFromTaskbar, false);
}
