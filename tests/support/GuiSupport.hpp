#pragma once
// Helpers of the window tests: a message pump with a deadline, and real input through
// xdotool, which runs beside Wine and reaches its windows at X screen coordinates.
#include <windows.h>

#include <functional>
#include <string>

namespace testing_support {

// Handles messages (and the runners' hand-overs) until Done holds or TimeoutMs pass; false,
// with a test failure naming What, when the deadline came first.
bool PumpUntil(const std::function<bool()>& Done, const std::string& What, DWORD TimeoutMs = 5000);
// Handles messages for Ms milliseconds.
void PumpFor(DWORD Ms);

// Runs a program of the Unix side (by its full path) and waits up to 10 s for it to end.
void RunUnixProgram(const std::wstring& Program, const std::wstring& Arguments);

// True when an X display is there for xdotool.
bool HaveDisplay();
// Moves the pointer to the screen point and clicks the left button (Click false: only moves).
void XdoPointer(int X, int Y, bool Click = true);
// Presses one key by its X name ("Return", "Escape", "space", "Tab").
void XdoKey(const std::string& Key);

}  // namespace testing_support
