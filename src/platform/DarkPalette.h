#pragma once

#include <QPalette>

// A dark palette in the Fusion style's roles, with every colour group filled: the windows are
// checked under it on machines that have no dark desktop theme.
QPalette darkPalette();
