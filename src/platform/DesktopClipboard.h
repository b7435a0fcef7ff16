#pragma once

#include "ClipboardChoice.h"

#include <QString>
#include <memory>

class Clipboard;

// The clipboard adapter of the desktop Lumrik runs on, chosen once per run (the choice is
// logged then); needs the application object.
namespace DesktopClipboard {

ClipboardAdapter adapter();
std::unique_ptr<Clipboard> create();
// The one-line note beside the clipboard setting where the clipboard is seen only while a
// Lumrik window is active; empty elsewhere.
QString limitationNote();

} // namespace DesktopClipboard
