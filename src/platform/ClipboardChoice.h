#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Which clipboard adapter can follow the clipboard while no Lumrik window has the focus.
enum class ClipboardAdapter {
    QtClipboard, // QClipboard: X11 (XFixes events need no focus) and offscreen
    DataControl, // the Wayland data-control protocol, through wl-clipboard
    XWayland,    // QClipboard on the X11 selection that the compositor bridges
    FocusOnly,   // QClipboard, which sees the clipboard only while a window is active
};

// What the desktop offers for following the clipboard.
struct ClipboardDesktop {
    QString qtPlatform;         // the platform plug-in Qt runs (or will run) on
    QStringList waylandGlobals; // interfaces the compositor offers
    bool hasDisplay = false;    // an X server (XWayland) is reachable through DISPLAY
    bool hasWlClipboard = false;

    // The desktop Lumrik runs on, for Qt's platform plug-in `qtPlatform`. Asks the compositor
    // for its interfaces when that plug-in is Wayland.
    static ClipboardDesktop current(const QString &qtPlatform);
};

ClipboardAdapter chooseClipboardAdapter(const ClipboardDesktop &desktop);

// The platform plug-in to start Qt on before the application object exists: "xcb" on a Wayland
// desktop whose only clipboard without focus is the X11 selection, empty to leave Qt's choice
// alone (also whenever the user picked one through QT_QPA_PLATFORM).
QByteArray clipboardPlatformOverride();

// A short description of the adapter for the log.
QString clipboardAdapterName(ClipboardAdapter adapter);
