#pragma once
// Window tests: pixels a control paints, posted clicks, and real input through xdotool, which
// runs beside Wine and reaches its windows at X screen coordinates. Tests using real input run
// serially. The bounded pumps are in Waits.hpp.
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
#include <memory>
#include <string>

#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/WinControl.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/Waits.hpp"

namespace testing_support {

// A control painted off-screen as it paints itself (with its non-windowed children).
std::unique_ptr<platform::TBitmap> PaintedBitmap(platform::TWinControl& Control);
// The colour at (X, Y) of PaintedBitmap.
platform::TColor PaintedPixel(platform::TWinControl& Control, int X, int Y);
// The pixels of Color inside R of a canvas, and whether there is any.
int CountPixels(platform::TCanvas& Canvas, const platform::TRect& R, platform::TColor Color);
bool AnyPixel(platform::TCanvas& Canvas, const platform::TRect& R, platform::TColor Color);
// Posts a mouse move and a left click at a client point of Window, without the pointer.
void PostClick(HWND Window, int X, int Y);
// Starts a program of the Unix side (by its full path); it may still run when this returns.
void RunUnixProgram(const std::wstring& Program, const std::wstring& Arguments);

// The colour of a screen pixel as the display shows it (read from the screen's device context).
platform::TColor ScreenPixel(int X, int Y);

// While alive, a compositing manager (xcompmgr) runs on the display, so that a window's constant
// alpha shows on the screen as Windows' desktop window manager shows it: without one the X
// server draws a translucent window opaque. For tests that no other test's window runs beside.
class Compositor {
 public:
  Compositor();
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  bool Running() const { return !FPid.empty(); }

 private:
  std::wstring FPid;
};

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
