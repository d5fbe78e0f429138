#pragma once
// The platform's message box. A handler can take its place (tests, windowless runs), so
// that nothing waits for a click.
#include <functional>
#include <string>

namespace platform {

// Flags and results are those of the system's MessageBox (MB_OK, IDOK, ...).
int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);

using TMessageBoxHandler = std::function<int(const std::wstring& text, const std::wstring& caption, unsigned flags)>;
// Installs a handler for every later message box; returns the one it replaces. An empty handler restores the system's.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

}  // namespace platform
