#pragma once
// What a run tells its user: console lines for a caller who reads them, and the message
// dialog, which a windowless run turns into a console line. The console is the process's
// one channel to its caller; how it is used is set once, at start-up.
#include <functional>
#include <string>

#include "platform/runtime/MessageBox.hpp"

namespace app {

// A windowless run ("-silent", "-list"): from now on a dialog is a console line.
void ShowDialogsOnConsole();
// A relocated copy writes to the console of the process that it took over from.
void RelayConsole();
// "-list -json" writes one document and nothing else: from now on the lines go to Sink, which
// puts them into the document.
void CaptureConsoleLines(std::function<void(const std::wstring&)> Sink);

// True when someone reads the console lines: a command interpreter that started this run (or
// the first process of a relocated one), or a pipe or file given as standard output.
bool ConsoleListens();
void ConsoleWrite(const std::wstring& Text);
platform::TModalResult ShowDialog(const std::wstring& Title, const std::wstring& Text, platform::TMsgDlgButtons Buttons);

}  // namespace app
