#pragma once
// Real input for the window tests through xdotool, which runs beside Wine and reaches its
// windows at X screen coordinates. Tests using it run serially. The bounded pumps are in
// Waits.hpp.
//
// A click sent while other programs' windows are shown, activated and closed can vanish:
// here the window under the pointer saw the pointer arrive and then no button at all (on new
// and on warm prefixes alike; never with no other windowed program running). So the tests
// using it run alone, and a click is made only once the window is under the point and has seen
// the pointer arrive (moved there from a point beside it, so that the X server reports motion
// even when it already stood there); then the window's button release is waited for. Each
// step fails naming what did not come, with where the pointer and the foreground were.
#include <windows.h>

#include <gtest/gtest.h>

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

// Moves the pointer to Point (screen coordinates) and waits until Window receives the
// motion, moving it again while the deadline lasts.
testing::AssertionResult MovePointerTo(HWND Window, POINT Point);
// MovePointerTo, then a click there (Button 1 the left one, 3 the right one); waits until
// Window has received the button's release. The caller then waits for what the click does.
testing::AssertionResult ClickAt(HWND Window, POINT Point, int Button = 1);

}  // namespace testing_support
