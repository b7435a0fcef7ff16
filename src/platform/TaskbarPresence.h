#pragma once

class QWidget;

// Taskbar presence of the application's windows. Out of the taskbar, ordinary top-level windows
// become tool windows, which window managers and taskbars leave out of the task list; the
// application then lives in the tray only. The application object owns the one instance that
// keeps the presence applied last and hands it to whoever makes windows.
class TaskbarPresence
{
public:
    // Applies the presence to every top-level window of the application, and to the windows
    // made afterwards that follow() it.
    void apply(bool inTaskbar);
    bool inTaskbar() const { return applied; }
    // Gives a window made after apply() the presence it set (in the taskbar before any apply).
    void follow(QWidget *window) const { applyTo(window, applied); }
    // Applies it to one window; a visible window stays visible, in its place.
    static void applyTo(QWidget *window, bool inTaskbar);
    static bool isInTaskbar(const QWidget *window);
    // A window that stays out of the taskbar whatever the presence (the tray panel as a
    // popup); apply() leaves it alone while kept out.
    static void setKeptOut(QWidget *window, bool keptOut);

private:
    bool applied = true;
};
