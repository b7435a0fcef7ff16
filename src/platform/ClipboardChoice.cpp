#include "ClipboardChoice.h"

#include "WaylandGlobals.h"

#include <QStandardPaths>

ClipboardDesktop ClipboardDesktop::current(const QString &qtPlatform)
{
    ClipboardDesktop desktop;
    desktop.qtPlatform = qtPlatform;
    if (qtPlatform.startsWith(QLatin1String("wayland")))
        desktop.waylandGlobals = WaylandGlobals::offered();
    desktop.hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    desktop.hasWlClipboard =
        !QStandardPaths::findExecutable(QStringLiteral("wl-paste")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("wl-copy")).isEmpty();
    return desktop;
}

ClipboardAdapter chooseClipboardAdapter(const ClipboardDesktop &desktop)
{
    if (!desktop.qtPlatform.startsWith(QLatin1String("wayland")))
        return ClipboardAdapter::QtClipboard;
    const bool dataControl =
        desktop.waylandGlobals.contains(QLatin1String("ext_data_control_manager_v1")) ||
        desktop.waylandGlobals.contains(QLatin1String("zwlr_data_control_manager_v1"));
    if (dataControl && desktop.hasWlClipboard)
        return ClipboardAdapter::DataControl;
    if (desktop.hasDisplay)
        return ClipboardAdapter::XWayland;
    return ClipboardAdapter::FocusOnly;
}

QByteArray clipboardPlatformOverride()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QByteArray();
    // Qt picks Wayland on a Wayland session when left alone.
    if (chooseClipboardAdapter(ClipboardDesktop::current(QStringLiteral("wayland"))) ==
        ClipboardAdapter::XWayland)
        return QByteArrayLiteral("xcb");
    return QByteArray();
}

QString clipboardAdapterName(ClipboardAdapter adapter)
{
    switch (adapter) {
    case ClipboardAdapter::QtClipboard:
        return QStringLiteral("the application clipboard");
    case ClipboardAdapter::DataControl:
        return QStringLiteral("Wayland data control through wl-clipboard");
    case ClipboardAdapter::XWayland:
        return QStringLiteral("the X11 selection through XWayland");
    case ClipboardAdapter::FocusOnly:
        return QStringLiteral("the application clipboard, only while a window is active");
    }
    return QString();
}
