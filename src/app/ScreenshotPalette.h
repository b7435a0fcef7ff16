#pragma once

// The dark look that scripts/screenshots asks for with LUMRIK_SCREENSHOT_PALETTE=dark, so that
// the windows can be checked under a dark desktop theme on a machine that has none. Nothing
// else sets that variable; without it the desktop's own style and palette stay.
namespace ScreenshotPalette {

// Applies the palette the environment names, if any; call once the application exists.
void applyFromEnvironment();

} // namespace ScreenshotPalette
