#pragma once
// Real input for the window tests through xdotool, which runs beside Wine and reaches its
// windows at X screen coordinates. The bounded pumps are in Waits.hpp.
#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/Waits.hpp"

namespace testing_support {

// True when an X display is there for xdotool.
bool HaveDisplay();
// Moves the pointer to the screen point and clicks the left button (Click false: only moves).
void XdoPointer(int X, int Y, bool Click = true);
// Presses one key by its X name ("Return", "Escape", "space", "Tab").
void XdoKey(const std::string& Key);

}  // namespace testing_support
