#pragma once
// The real pointer under Xvfb, driven with xdotool (which runs beside Wine: Wine's screen
// coordinates are the X screen's). Tests using it run serially.
//
// A click is made only once the window under the point has seen the pointer arrive: the
// pointer is moved there first (from a point beside it, so that the X server reports motion
// even when it already stood there) and the click waits for the window's WM_MOUSEMOVE. A
// window just shown is not yet taking input when its X window is still being mapped (slowest
// on a new prefix, while the desktop process starts), and a click sent then went to the
// root window and was lost.
#include <windows.h>

#include <gtest/gtest.h>

namespace testing_support {

// Moves the pointer to Point (screen coordinates) and waits until Window receives the
// motion, moving it again while the deadline lasts.
testing::AssertionResult MovePointerTo(HWND Window, POINT Point);
// MovePointerTo, then a left click there; waits until Window has received the button's
// release. The caller then waits for what the click does.
testing::AssertionResult ClickAt(HWND Window, POINT Point);

}  // namespace testing_support
