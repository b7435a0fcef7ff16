#pragma once

// What a screen capture takes: the whole screen, a window the user picks, or an area the user
// selects.
enum class CaptureMode { Screen, Window, Area };
