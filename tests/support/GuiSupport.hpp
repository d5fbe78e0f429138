#pragma once
// Window tests: pixels a control paints, posted clicks, and real input through xdotool, which
// runs beside Wine and reaches its windows at X screen coordinates. The bounded pumps are in
// Waits.hpp.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/ui/WinControl.hpp"
#include "tests/support/Waits.hpp"

namespace testing_support {

// The colour at (X, Y) of a control painted off-screen as it paints itself (with its
// non-windowed children).
platform::TColor PaintedPixel(platform::TWinControl& Control, int X, int Y);
// Posts a left click at a client point of Window, without the pointer.
void PostClick(HWND Window, int X, int Y);

// True when an X display is there for xdotool.
bool HaveDisplay();
// Moves the pointer to the screen point and clicks the left button (Click false: only moves).
void XdoPointer(int X, int Y, bool Click = true);
// Presses one key by its X name ("Return", "Escape", "space", "Tab").
void XdoKey(const std::string& Key);

}  // namespace testing_support
