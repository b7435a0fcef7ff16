#include "DesktopClipboard.h"

#include "ClipboardLog.h"
#include "DataControlClipboard.h"
#include "SystemClipboard.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace DesktopClipboard {

namespace {

QString focusOnlyNote()
{
    return QCoreApplication::translate(
        "DesktopClipboard", "This desktop lets Lumrik see the clipboard only while its window is "
                            "active");
}

} // namespace

ClipboardAdapter adapter()
{
    static const ClipboardAdapter chosen = [] {
        const ClipboardAdapter a =
            chooseClipboardAdapter(ClipboardDesktop::current(QGuiApplication::platformName()));
        if (a == ClipboardAdapter::FocusOnly)
            qCWarning(lcClipboard).noquote()
                << focusOnlyNote() << "(no data-control protocol, no XWayland)";
        else
            qCInfo(lcClipboard).noquote() << "clipboard through" << clipboardAdapterName(a);
        return a;
    }();
    return chosen;
}

std::unique_ptr<Clipboard> create()
{
    if (adapter() == ClipboardAdapter::DataControl)
        return std::make_unique<DataControlClipboard>();
    return std::make_unique<SystemClipboard>();
}

QString limitationNote()
{
    return adapter() == ClipboardAdapter::FocusOnly ? focusOnlyNote() : QString();
}

} // namespace DesktopClipboard
