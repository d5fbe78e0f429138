#pragma once
// What a run tells its user: console lines for a caller who reads them, and the message
// dialog, which a windowless run turns into a console line.
#include <string>

#include "platform/runtime/MessageBox.hpp"

namespace app {

extern bool SilentRun;  // "-silent" or "-list" given: no window, dialogs become console lines

// True when someone reads the console lines: a command interpreter that started this run (or
// the first process of a relocated one), or a pipe or file given as standard output.
bool ConsoleListens();
void ConsoleWrite(const std::wstring& Text);
platform::TModalResult ShowDialog(const std::wstring& Title, const std::wstring& Text, platform::TMsgDlgButtons Buttons);

}  // namespace app
